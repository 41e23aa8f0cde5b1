/*
 * Checks how the two audio settings pass between preferences on disk and the static values. Adding
 * the component creates or loads them, and the toggles write a flipped value without changing the
 * statics. Each test has its own directory, and stored() reads it through a second world.
 */
#include "engine/world.hpp"
#include "game/menu/my_audio_settings.hpp"
#include "support/scratch_dir.hpp"

#include <gtest/gtest.h>

using velmaro::MyAudioSettings;

namespace {

class AudioSettings : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = test_support::scratch_dir();
        // Statics outlive a test, so both are put back to 1 here.
        MyAudioSettings::soundEffects = 1;
        MyAudioSettings::background = 1;
    }

    // What a later run reads from disk.
    static int stored(const std::filesystem::path& dir, const char* key) {
        // Only values already written to disk are seen here, and -1 tells a missing key from a
        // stored 0 or 1.
        engine::world later({.data_dir = dir, .echo_log = false});
        return later.preferences().get_int(key, -1);
    }

    std::filesystem::path dir_;
};

} // namespace

TEST_F(AudioSettings, FirstStartCreatesBothKeysWithOneOnDisk) {
    engine::world w({.data_dir = dir_, .echo_log = false});
    ASSERT_FALSE(w.preferences().has_key("SFX"));
    // Starting from 0 proves that the 1s below come from adding the component.
    MyAudioSettings::soundEffects = 0;
    MyAudioSettings::background = 0;
    w.create("Settings").add<MyAudioSettings>();
    EXPECT_EQ(MyAudioSettings::soundEffects, 1);
    EXPECT_EQ(MyAudioSettings::background, 1);
    EXPECT_EQ(stored(dir_, "SFX"), 1);
    EXPECT_EQ(stored(dir_, "BackgroundSound"), 1);
    EXPECT_EQ(w.audio().listener_volume(), 1.0f);
}

TEST_F(AudioSettings, StoredValuesAreLoadedAsTheyAre) {
    {
        engine::world w({.data_dir = dir_, .echo_log = false});
        w.preferences().set_int("SFX", 0);
        w.preferences().set_int("BackgroundSound", 0);
        // Written out before the scope ends, so the next world finds both zeros.
        w.preferences().flush();
    }
    engine::world w({.data_dir = dir_, .echo_log = false});
    w.create("Settings").add<MyAudioSettings>();
    EXPECT_EQ(MyAudioSettings::soundEffects, 0);
    EXPECT_EQ(MyAudioSettings::background, 0);
}

TEST_F(AudioSettings, TogglesStoreTheFlippedValueButLeaveTheStatics) {
    engine::world w({.data_dir = dir_, .echo_log = false});
    w.create("Settings").add<MyAudioSettings>();
    EXPECT_EQ(MyAudioSettings::ToggleSaveSoundEffectsSettings(), 0);
    // The flip is worked out from the static, which stays 1, so a second call gives 0 again.
    EXPECT_EQ(MyAudioSettings::ToggleSaveSoundEffectsSettings(), 0) << "same value twice";
    EXPECT_EQ(MyAudioSettings::soundEffects, 1);
    EXPECT_EQ(stored(dir_, "SFX"), 0);

    MyAudioSettings::background = 0;
    EXPECT_EQ(MyAudioSettings::ToggleSaveBackgroundSoundSettings(), 1);
    EXPECT_EQ(MyAudioSettings::background, 0);
    EXPECT_EQ(stored(dir_, "BackgroundSound"), 1);
}

TEST_F(AudioSettings, WithoutASettingsObjectTogglesStoreNothing) {
    {
        engine::world w({.data_dir = dir_, .echo_log = false});
        w.create("Settings").add<MyAudioSettings>();
    }
    // With the world gone the toggle returns the static's 1 unflipped.
    EXPECT_EQ(MyAudioSettings::ToggleSaveSoundEffectsSettings(), 1);
    EXPECT_EQ(stored(dir_, "SFX"), 1);
}
