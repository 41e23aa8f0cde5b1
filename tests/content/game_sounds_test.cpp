/*
 * Checks the game's clip recipes from both ends: what they produce, and whether the names used in
 * play have one. The first test registers the recipes in a bare registry, makes them all at one
 * low rate and measures the samples. The second starts a level, gathers the clip names its audio
 * sources and the PlaySound instance hold, and asks the world's own registry for each.
 */
#include "content/art/game_sounds.hpp"
#include "content/level_run.hpp"
#include "engine/audio.hpp"
#include "game/sound/play_sound.hpp"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace content {
namespace {

constexpr int rate = 8000; // low, to keep the test quick; the recipes scale with it

TEST(GameSounds, EachIsMadeAtTheAskedRateWithinFullScaleAndLoopsWhereMeantTo) {
    engine::clip_registry clips;
    register_sounds(clips);
    struct expected {
        const char* name;
        double seconds;
        bool loops;
    };
    const expected table[] = {
        {"brake", 0.45, false}, {"click", 0.04, false}, {"countdown", 0.3, false},
        {"crash", 0.9, false},  {"engine", 2, true},    {"music", 8, true},
        {"skid", 1, true},      {"start", 0.7, false},
    };
    const auto made = clips.make_all(rate);
    // With the sizes equal and each distinct name of the table found below, the made set can hold
    // no extra clip.
    ASSERT_EQ(made.size(), std::size(table));
    for (const expected& e : table) {
        SCOPED_TRACE(e.name);
        const auto it = made.find(e.name);
        ASSERT_NE(it, made.end());
        const engine::sound& s = it->second;
        EXPECT_EQ(s.rate, rate);
        EXPECT_EQ(s.loops, e.loops);
        // Seconds times rate gives the length, so brake is 0.45 * 8000 = 3600 samples.
        EXPECT_EQ(s.samples.size(), static_cast<std::size_t>(e.seconds * rate));
        const auto peak =
            std::max_element(s.samples.begin(), s.samples.end(),
                             [](float a, float b) { return std::fabs(a) < std::fabs(b); });
        // max_element returns end for an empty range, so this must stop the test before peak is
        // dereferenced.
        ASSERT_NE(peak, s.samples.end());
        EXPECT_GT(std::fabs(*peak), 0.01f) << "not silent";
        EXPECT_LE(std::fabs(*peak), 1.0f);
    }
}

// A clip whose name has no recipe plays as silence: every clip a level's objects name is one the
// game registers.
TEST(GameSounds, EveryClipALevelNamesIsRegistered) {
    test::level_run run("game_sounds");
    run.start_level("Level3");
    std::set<std::string> named;
    for (const auto* source : run.world().find_components<engine::audio_source>()) {
        if (source->clip) {
            named.insert(source->clip->name);
        }
    }
    const velmaro::PlaySound& player = velmaro::PlaySound::instance.require();
    for (const auto& clip : {player.buttonClickSound, player.countDownClip, player.LetsGoClip}) {
        ASSERT_TRUE(clip);
        named.insert(clip->name);
    }
    EXPECT_GE(named.size(), 7u) << "music, the three effects and the car's sounds";
    for (const std::string& name : named) {
        EXPECT_TRUE(run.world().audio().clips().contains(name)) << name;
    }
}

} // namespace
} // namespace content
