#pragma once

#include "content/ghost/replay_world.hpp"
#include "engine/component.hpp"
#include "engine/handle.hpp"
#include "engine/ui.hpp"
#include "game/leaderboard/online_scores.hpp"
#include "game/level_play/level_enums.hpp"
#include "game/level_select/level_screen.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace content {

// RACE THE RECORD on the level card, while online scores are on: it asks for the level the card
// shows its top run, downloads it, checks it here (it must decode, be that run, and score what it
// claims when this build drives it again) and loads the level with it as the ghost. What goes
// wrong is said on the card's status line and nothing is raced. Sits on the level select panel.
class record_race : public engine::component {
public:
    engine::handle<velmaro::Level_Screen> screen;
    engine::handle<engine::game_object> button;
    engine::handle<engine::text> status;
    // Each level's kind, by level number: what the leaderboard's value means.
    std::vector<velmaro::LevelType> level_types;
    game_setup setup = nullptr;

    void Race_Record();
    bool busy() const { return asked_level_.has_value(); }

    // Shows the button only while online scores are on; a turn to another level forgets what
    // was asked for the one before.
    void update() override;

private:
    void got_top(const velmaro::leaderboard_view& view, int asked);
    void got_run(std::optional<std::vector<std::uint8_t>> bytes);
    void say(const std::string& what);
    void fail(const std::string& why);
    void forget();
    void check();

    int asked_ = 0;
    unsigned long long said_at_frame_ = 0;
    std::optional<int> asked_level_;
    std::string holder_;
    std::int64_t claimed_value_ = 0;
    // A download waiting for its check, which runs in the frame after the one that says so.
    std::optional<std::vector<std::uint8_t>> to_check_;
};

// The button and the status line under the card's play button, with the component on panel.
record_race& build_record_race(engine::world& w, engine::game_object& panel,
                               velmaro::Level_Screen& screen, game_setup setup,
                               std::vector<velmaro::LevelType> level_types);

} // namespace content
