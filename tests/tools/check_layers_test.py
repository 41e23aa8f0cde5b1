#!/usr/bin/env python3
"""The layer check: which includes it lets through and which it names."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import check_layers  # noqa: E402


class LayerRules(unittest.TestCase):
    def test_which_includes_are_refused(self):
        cases = [  # source, included, refused
            ("game/laps/lap_system.cpp", "engine/world.hpp", False),
            ("engine/world.cpp", "game/level_play/game_manager.hpp", True),
            ("vehicle/slip.cpp", "content/tracks/track.hpp", True),
            ("sdk/ads/stand_in.cpp", "game/platform/ad_network.hpp", False),
            ("game/platform/services.hpp", "sdk/stand_in.hpp", True),
            ("content/hud.cpp", "web/page_hooks.hpp", True),
            ("game/leaderboard/board.cpp", "game/replay/replay_files.hpp", False),
            ("game/replay/replay_files.cpp", "game/leaderboard/board.hpp", True),
            ("game/garage/store_manager.cpp", "game/garage/prices.hpp", False),
            ("bench/frame_bench.cpp", "tests/support/scratch_dir.hpp", True),
            ("tests/render/golden_image_test.cpp", "testbed/render_scenes.hpp", False),
            ("bench/window_bench.cpp", "testbed/render_scenes.hpp", False),
            ("testbed/fake_score_server.hpp", "game/platform/score_transport.hpp", False),
            ("testbed/fake_score_server.hpp", "content/boot.hpp", True),
            ("engine/world.cpp", "box2d/box2d.h", False),
            ("content/scenes/level_scene.cpp", "content/ghost/ghost_car.hpp", False),
            ("content/ghost/replay_world.cpp", "content/scenes/level_scene.hpp", True),
            ("content/ghost/replay_world.cpp", "content/game_registry.hpp", True),
            ("content/game_registry.cpp", "content/scenes/level_scene.hpp", False),
            ("content/tracks/track.cpp", "content/loading/data_file.hpp", False),
            ("content/loading/car_catalog.cpp", "content/tracks/track.hpp", True),
            ("content/ui/level_ui.cpp", "content/ghost/ghost_car.hpp", True),
        ]
        for source, included, refused in cases:
            self.assertEqual(check_layers.problem(source, included) is not None, refused,
                             (source, included))

    def test_a_tree_with_an_upward_include_is_named_by_file_and_line(self):
        with tempfile.TemporaryDirectory() as root:
            os.makedirs(os.path.join(root, "engine"))
            os.makedirs(os.path.join(root, "build", "engine"))
            with open(os.path.join(root, "engine", "world.cpp"), "w") as f:
                f.write('#include "engine/world.hpp"\n\n#include "game/level_play/gm.hpp"\n')
            with open(os.path.join(root, "build", "engine", "gen.cpp"), "w") as f:
                f.write('#include "game/level_play/gm.hpp"\n')  # build output is not looked at
            found = check_layers.check(root)
        self.assertEqual(len(found), 1, found)
        self.assertTrue(found[0].startswith("engine/world.cpp:3: "), found)


if __name__ == "__main__":
    unittest.main()
