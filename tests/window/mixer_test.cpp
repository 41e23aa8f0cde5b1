/*
 * Mixes blocks of a tenth of a second from the SDL mixer into memory and judges them by loudness
 * and zero crossings. The world's audio sends play, pause, pitch and volume to the mixer once it
 * is set as output. Each measurement mixes a new block and so moves the sound on. The fixture
 * waits for the clips before a test begins; the last test builds its own mixer to see what happens
 * before they are made.
 */
#include "content/art/game_sounds.hpp"
#include "engine/backend/sdl/mixer.hpp"
#include "engine/world.hpp"
#include "support/scratch_dir.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr int block = 4410; // a tenth of a second

// The world's clips with the game's sounds in them.
const engine::clip_registry& game_clips(engine::world& w) {
    content::register_sounds(w.audio().clips());
    return w.audio().clips();
}

class Mixer : public ::testing::Test {
protected:
    engine::world w{{.data_dir = test_support::scratch_dir(), .echo_log = false}};
    engine::sdl::mixer m{w.log(), game_clips(w)};
    // Two floats for each sample frame, left and right interleaved.
    std::vector<float> out = std::vector<float>(block * 2);

    void SetUp() override {
        m.wait_until_ready();
        w.audio().set_output(&m);
    }
    // The mixer is declared after the world and so is destroyed before it; the world must let go
    // of the pointer first.
    void TearDown() override { w.audio().set_output(nullptr); }

    engine::audio_source& source(const char* clip, bool loop) {
        auto& s = w.create(clip).add<engine::audio_source>();
        s.clip = std::make_shared<engine::audio_clip>(engine::audio_clip{clip, 1});
        s.loop = loop;
        return s;
    }
    // Mean absolute level of the next block.
    float level() {
        m.mix(out.data(), block);
        float sum = 0;
        for (float x : out) {
            sum += std::fabs(x);
        }
        return sum / static_cast<float>(out.size());
    }
    // Steps by two to follow one channel only. A 100 Hz tone has ten cycles in a block and so
    // about 20 crossings; twice the pitch gives about twice as many.
    int zero_crossings() {
        m.mix(out.data(), block);
        int n = 0;
        for (std::size_t i = 2; i < out.size(); i += 2) {
            n += (out[i - 2] < 0) != (out[i] < 0) ? 1 : 0;
        }
        return n;
    }
};

TEST_F(Mixer, SourcesPlayPauseResumeAndStop) {
    auto& engine_sound = source("engine", true);
    EXPECT_EQ(level(), 0) << "silent before play";
    engine_sound.play();
    EXPECT_GT(level(), 0.01f);
    engine_sound.pause();
    EXPECT_EQ(level(), 0);
    engine_sound.play();
    EXPECT_GT(level(), 0.01f) << "a paused loop resumes";
    engine_sound.stop();
    EXPECT_EQ(level(), 0);
    engine_sound.play();
    EXPECT_GT(level(), 0.01f);
    engine_sound.object().destroy();
    // The source is gone for the mixer only after a frame has run, so the level is read after it.
    w.run_frame();
    EXPECT_EQ(level(), 0) << "a destroyed source falls silent";
}

TEST_F(Mixer, PitchFollowsTheSourceAndVolumeTheListener) {
    auto& engine_sound = source("engine", true);
    engine_sound.play();
    const int base = zero_crossings();
    engine_sound.set_pitch(2);
    const int doubled = zero_crossings();
    // The two blocks come from different parts of the loop, so a ratio between 1.65 and 2.35
    // passes.
    EXPECT_NEAR(static_cast<float>(doubled) / static_cast<float>(base), 2.0f, 0.35f);
    const float full = level();
    engine_sound.set_volume(0.25f);
    // A quarter of the volume should give about a quarter of the level; the limit of 0.4 leaves
    // room for the differences between blocks.
    EXPECT_LT(level(), full * 0.4f);
    m.set_listener_volume(0);
    EXPECT_EQ(level(), 0);
}

TEST_F(Mixer, OneShotsEndAndLoopsGoOn) {
    engine::audio_clip click{"click", 1};
    m.one_shot(click, 1, {});
    EXPECT_GT(level(), 0.001f);
    EXPECT_EQ(level(), 0) << "the click is shorter than a tenth of a second";
    auto& music = source("music", true);
    music.play();
    for (int i = 0; i < 100; ++i) { // ten seconds: past the end of the loop
        m.mix(out.data(), block);
    }
    EXPECT_GT(level(), 0.001f);
}

TEST_F(Mixer, UnknownClipIsLoggedOnceAndStaysSilent) {
    auto& odd = source("kazoo", false);
    odd.play();
    // A second call on the playing source, which must not log the missing clip again.
    odd.set_volume(0.5f);
    EXPECT_EQ(level(), 0);
    EXPECT_EQ(w.log().count("No sound is made for the clip \"kazoo\""), 1);
}

// The window starts making the clips only after its first frame: what the first scene plays as it
// loads, a loop and a one-shot, waits for them and then sounds from its start.
TEST(MixerClips, SoundsAskedForBeforeTheClipsAreMadeStartWhenTheyAre) {
    engine::world w{{.data_dir = test_support::scratch_dir(), .echo_log = false}};
    engine::sdl::mixer m{w.log(), game_clips(w)};
    w.audio().set_output(&m);
    auto& music = w.create("music").add<engine::audio_source>();
    music.clip = std::make_shared<engine::audio_clip>(engine::audio_clip{"music", 1});
    music.loop = true;
    music.play();
    m.one_shot(engine::audio_clip{"click", 1}, 1, {});
    std::vector<float> out(block * 2);
    const auto level = [&] {
        m.mix(out.data(), block);
        float sum = 0;
        for (float x : out) {
            sum += std::fabs(x);
        }
        return sum / static_cast<float>(out.size());
    };
    EXPECT_EQ(level(), 0) << "no clips yet";
    // Nothing is played again after the wait: the sound below can only come from the two requests
    // kept from before it.
    m.wait_until_ready();
    EXPECT_GT(level(), 0.001f);
    w.audio().set_output(nullptr);
}

} // namespace
