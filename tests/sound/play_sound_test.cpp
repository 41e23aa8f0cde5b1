/*
 * Checks when the scene's sound player lets music, effects and one-shot clips be heard, given the
 * sound and music switches in the progress store. The fixture builds a world whose audio records
 * one-shots, puts a store in the static Data_Utility::instance and registers a scene that
 * load_scene builds afresh. Tests set the switches, load the scene, call the player, then look at
 * the sources' playing state or at the recorded one-shots. Switches meant to act during loading
 * have to be set before load_scene.
 */
#include "engine/world.hpp"
#include "game/progress/data_utility.hpp"
#include "game/sound/play_sound.hpp"
#include "support/scratch_dir.hpp"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using velmaro::Data_Utility;
using velmaro::PlaySound;

namespace {

constexpr int on = 1;
constexpr int off = 0;
const engine::vec3 camera_position{3, 4, -10};

// Each call makes a new clip object, so the tests recognise a clip by its name, not by its
// pointer.
engine::clip_ref clip(const std::string& name) {
    return std::make_shared<engine::audio_clip>(engine::audio_clip{name, 1});
}

// Records, in its first frame, whether the scene's music was playing.
class music_probe : public engine::component {
public:
    engine::handle<engine::audio_source> music;
    // Tells a probe that found the music silent from one that never ran, since
    // playing_in_first_frame is false in both cases.
    bool seen = false;
    bool playing_in_first_frame = false;

    void update() override {
        if (!seen) {
            seen = true;
            playing_in_first_frame = music->is_playing();
        }
    }
};

// A scene with a sound player, its camera, two music and two effect sources that play on
// awake, the way a menu or level scene holds them. The progress store's switches are set
// directly on a store object that never starts.
class SoundPlayer : public ::testing::Test {
protected:
    void SetUp() override {
        // The echo is off, but the log still counts errors, which DestroyedSourcesAreSkipped
        // relies on.
        world_ = std::make_unique<engine::world>(
            engine::world_config{.data_dir = test_support::scratch_dir(), .echo_log = false});
        world_->audio().set_recording(true);
        auto& holder = world_->create("Progress");
        // The store has to outlive load_scene_now, which replaces the scene's objects. Its holder
        // is inactive, so the store does not start and the instance is set by hand below.
        holder.keep_across_scene_loads();
        holder.set_active(false);
        store_ = &holder.add<Data_Utility>();
        Data_Utility::instance = store_;
        // The builder runs again on each load and points music_, effects_, probe_ and player_ at
        // the new scene's objects.
        world_->scenes().add("Scene", [this](engine::world& w) { build_scene(w); });
    }

    // The instances are static and would otherwise carry over into the next test. They are reset
    // here while world_, which owns both objects, still exists.
    void TearDown() override {
        Data_Utility::instance.reset();
        PlaySound::instance.reset();
    }

    void set_switches(int sound, int music) {
        store_->sound = sound;
        store_->music = music;
    }

    engine::audio_source& source(engine::world& w, const std::string& name,
                                 const std::string& clip_name) {
        auto& s = w.create(name).add<engine::audio_source>();
        s.clip = clip(clip_name);
        s.play_on_awake = true;
        s.loop = true;
        return s;
    }

    void build_scene(engine::world& w) {
        auto& camera = w.create("MainCamera");
        camera.set_position(camera_position);
        auto& player = w.create("SoundPlayer").add<PlaySound>();
        // Sources built after the player start playing after its creation steps ran.
        music_ = {&source(w, "Music", "music"), &source(w, "Music2", "music2")};
        effects_ = {&source(w, "Engine", "engine"), &source(w, "Crowd", "crowd")};
        player.awakeAudioSources = {music_[0], music_[1]};
        // The empty slot sits between two real sources, so a check that stopped at it would leave
        // Crowd unchanged and one that used it would fail.
        player.awakeSoundSources = {effects_[0], nullptr, effects_[1]};
        player.buttonClickSound = clip("click");
        player.countDownClip = clip("countdown");
        player.LetsGoClip = clip("letsgo");
        player.main_camera = &camera;
        auto& probe = w.create("Probe").add<music_probe>();
        probe.music = music_[0];
        probe_ = &probe;
        player_ = &player;
    }

    void load_scene() {
        world_->load_scene_now("Scene");
        // The load alone does not give the components a frame; this one lets the probe take its
        // reading.
        world_->run_frame();
    }

    std::vector<engine::one_shot_record>& one_shots() { return world_->audio().one_shots(); }

    bool all_playing(const std::vector<engine::audio_source*>& sources) const {
        for (auto* s : sources) {
            if (!s->is_playing()) {
                return false;
            }
        }
        return true;
    }
    bool none_playing(const std::vector<engine::audio_source*>& sources) const {
        for (auto* s : sources) {
            if (s->is_playing()) {
                return false;
            }
        }
        return true;
    }

    // Owns the objects the raw pointers below refer to. Those pointers are good until their object
    // is destroyed or the next load_scene, so a test that must look at an old object afterwards
    // keeps an engine::handle.
    std::unique_ptr<engine::world> world_;
    Data_Utility* store_ = nullptr;
    PlaySound* player_ = nullptr;
    music_probe* probe_ = nullptr;
    std::vector<engine::audio_source*> music_;
    std::vector<engine::audio_source*> effects_;
};

} // namespace

TEST_F(SoundPlayer, CreationRegistersTheInstanceAndOpensTheListener) {
    set_switches(on, on);
    // Starting from 0 shows that the 1 read below was set while the scene loaded.
    world_->audio().set_listener_volume(0);
    load_scene();
    EXPECT_EQ(PlaySound::instance.get(), player_);
    EXPECT_EQ(world_->audio().listener_volume(), 1.0f);
    EXPECT_TRUE(all_playing(music_));
    EXPECT_TRUE(all_playing(effects_));
}

TEST_F(SoundPlayer, OneShotsFollowTheSoundSwitch) {
    load_scene();
    struct one_shot_case {
        const char* clip;
        std::function<void(PlaySound&)> play;
    };
    const std::vector<one_shot_case> cases = {
        {"click", [](PlaySound& p) { p.PlayButtonSound(); }},
        {"countdown", [](PlaySound& p) { p.PlaycountDownClipound(); }},
        {"letsgo", [](PlaySound& p) { p.PlayLetsGoSound(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clip);
        // Switched off in the menu (or any value but 1): the click that follows is silent.
        for (int sound : {off, 2, -1}) {
            // Music stays on, so the silence can come only from the sound switch.
            set_switches(sound, on);
            one_shots().clear();
            c.play(*player_);
            EXPECT_TRUE(one_shots().empty()) << "sound " << sound;
        }
        set_switches(on, on);
        one_shots().clear();
        c.play(*player_);
        ASSERT_EQ(one_shots().size(), 1u);
        EXPECT_EQ(one_shots()[0].clip, c.clip);
        EXPECT_EQ(one_shots()[0].volume, 1.0f);
        EXPECT_EQ(one_shots()[0].position, camera_position);
    }
}

TEST_F(SoundPlayer, OneShotsNeedAClipACameraAndAStore) {
    set_switches(on, on);
    load_scene();
    // One thing is taken away at a time: the click loses its clip while the camera is there, then
    // the countdown keeps its clip but loses the camera.
    player_->buttonClickSound = nullptr;
    player_->PlayButtonSound();
    player_->main_camera.reset();
    player_->PlaycountDownClipound();
    EXPECT_TRUE(one_shots().empty());

    player_->PlayClipAtPoint(clip("horn"), {1, 2, 0}, 0.5f);
    ASSERT_EQ(one_shots().size(), 1u) << "at a point, the camera is not needed";
    EXPECT_EQ(one_shots()[0].volume, 0.5f);
    EXPECT_EQ(one_shots()[0].position, (engine::vec3{1, 2, 0}));
    // Neither a null clip nor a sound switch set to off adds a record, so the count stays at the 1
    // from the horn above.
    player_->PlayClipAtPoint(nullptr, {}, 1);
    set_switches(off, on);
    player_->PlayClipAtPoint(clip("horn"), {}, 1);
    EXPECT_EQ(one_shots().size(), 1u);
}

TEST_F(SoundPlayer, MusicOffLeavesTheMusicPausedFromTheFirstFrame) {
    set_switches(on, off);
    load_scene();
    // The music sources play on awake and are created after the player, so pausing them too early
    // would have no effect and too late would be caught by the probe. Without this line a probe
    // that never ran would pass the next check.
    ASSERT_TRUE(probe_->seen);
    EXPECT_FALSE(probe_->playing_in_first_frame);
    EXPECT_TRUE(none_playing(music_));
    EXPECT_TRUE(all_playing(effects_)) << "the effects follow the sound switch";
}

TEST_F(SoundPlayer, SwitchesTakeEffectAtOnceThroughTheChecks) {
    set_switches(on, on);
    load_scene();
    // Changing the store does not touch the sources: the music still plays after soundCheck with
    // its switch off, until BgMusicCheck reads it.
    set_switches(off, off);
    player_->soundCheck();
    EXPECT_TRUE(none_playing(effects_));
    EXPECT_TRUE(all_playing(music_)) << "soundCheck leaves the music alone";
    player_->BgMusicCheck();
    EXPECT_TRUE(none_playing(music_));
    // Paused rather than stopped, so that a later BgMusicCheck can resume it.
    EXPECT_TRUE(music_[0]->is_paused());

    set_switches(on, on);
    player_->soundCheck();
    player_->BgMusicCheck();
    EXPECT_TRUE(all_playing(effects_));
    EXPECT_TRUE(all_playing(music_));
}

TEST_F(SoundPlayer, PauseBgMusicPausesEvenWithMusicOnAndBgMusicCheckResumes) {
    set_switches(on, on);
    load_scene();
    player_->PauseBgMusic();
    EXPECT_TRUE(none_playing(music_));
    EXPECT_TRUE(all_playing(effects_));
    // The pause is not remembered against the switch: music is still on in the store, so the check
    // starts it again.
    player_->BgMusicCheck();
    EXPECT_TRUE(all_playing(music_));
}

TEST_F(SoundPlayer, DestroyedSourcesAreSkipped) {
    set_switches(on, on);
    load_scene();
    effects_[0]->object().destroy();
    // The frame lets the destruction take effect. From here effects_[0] must not be used, while
    // the player's own list still has an entry for it.
    world_->run_frame();
    set_switches(off, on);
    player_->soundCheck();
    // Crowd comes last in the list, after the destroyed source and the empty slot, so its silence
    // shows that the loop got past both.
    EXPECT_FALSE(effects_[1]->is_playing());
    EXPECT_EQ(world_->log().count_errors(), 0);
}

TEST_F(SoundPlayer, PlayEffect) {
    set_switches(on, on);
    load_scene();
    auto& src = world_->create("Horn").add<engine::audio_source>();
    src.clip = clip("own");
    src.volume = 0.5f;

    // Loop: starts the source itself, with no clip needed.
    PlaySound::PlayEffect(&src, nullptr, 0.3f, true);
    EXPECT_TRUE(src.is_playing());
    EXPECT_TRUE(one_shots().empty());

    // Once: the given clip, else the source's own, over whatever plays.
    PlaySound::PlayEffect(&src, clip("given"), 0.8f, false);
    PlaySound::PlayOneShot(&src, nullptr, 1.0f, false);
    ASSERT_EQ(one_shots().size(), 2u);
    EXPECT_EQ(one_shots()[0].clip, "given");
    // The source's own volume scales the one asked for: 0.5 * 0.8 = 0.4.
    EXPECT_FLOAT_EQ(one_shots()[0].volume, 0.4f);
    EXPECT_EQ(one_shots()[1].clip, "own");
    // The looping playback started above goes on under the two one-shots.
    EXPECT_TRUE(src.is_playing());

    src.clip = nullptr;
    // With no clip given and none on the source there is nothing to play, and a null source is
    // ignored, so the count stays at 2.
    PlaySound::PlayEffect(&src, nullptr, 1.0f, false);
    PlaySound::PlayEffect(nullptr, clip("given"), 1.0f, false);
    EXPECT_EQ(one_shots().size(), 2u);

    set_switches(off, on);
    // Stopped first, so that a loop started in spite of the switch would show as playing.
    src.stop();
    PlaySound::PlayEffect(&src, nullptr, 1.0f, true);
    PlaySound::PlayOneShot(&src, clip("given"), 1.0f, false);
    EXPECT_FALSE(src.is_playing());
    EXPECT_EQ(one_shots().size(), 2u);
}

TEST_F(SoundPlayer, WithoutAStoreNothingPlaysAndSourcesStayAsTheyAre) {
    // SetUp registered a store, so it is taken away before the player is created.
    Data_Utility::instance.reset();
    load_scene();
    EXPECT_TRUE(all_playing(music_));
    EXPECT_TRUE(all_playing(effects_));
    player_->PlayButtonSound();
    // With no switches to read, the checks neither pause nor resume anything.
    player_->soundCheck();
    player_->BgMusicCheck();
    PlaySound::PlayEffect(music_[0], clip("x"), 1, false);
    EXPECT_TRUE(one_shots().empty());
    EXPECT_TRUE(all_playing(effects_));
    player_->PauseBgMusic();
    EXPECT_TRUE(none_playing(music_)) << "pausing needs no switch";
}

TEST_F(SoundPlayer, TheFreeClickGoesToTheCurrentScenesPlayer) {
    set_switches(on, on);
    velmaro::play_button_sound();
    EXPECT_TRUE(one_shots().empty()) << "no player yet";
    load_scene();
    velmaro::play_button_sound();
    EXPECT_EQ(one_shots().size(), 1u);

    // A scene load replaces the player; the old one is gone with its scene.
    engine::handle<PlaySound> first = player_;
    load_scene();
    EXPECT_FALSE(first);
    EXPECT_EQ(PlaySound::instance.get(), player_);
    velmaro::play_button_sound();
    // The records are kept across the load, so the second click brings the count from 1 to 2.
    EXPECT_EQ(one_shots().size(), 2u);

    // Once the player is destroyed the free function finds none and does nothing, as before the
    // first load.
    player_->object().destroy();
    world_->run_frame();
    velmaro::play_button_sound();
    EXPECT_EQ(one_shots().size(), 2u);
}
