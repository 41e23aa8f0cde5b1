#pragma once

#include "engine/component.hpp"
#include "engine/handle.hpp"

namespace velmaro {

// Two on/off values kept in the preferences under "SFX" and "BackgroundSound". Nothing else
// in the game reads them: the audio follows the progress store's switches.
class MyAudioSettings : public engine::component {
public:
    static int background;
    static int soundEffects;

    // Each stores the flipped value under its key, flushes and returns what is now stored;
    // the static itself keeps its value. With no settings object alive there are no
    // preferences to reach: nothing is stored and the static's value is returned.
    static int ToggleSaveSoundEffectsSettings();
    static int ToggleSaveBackgroundSoundSettings();

    void awake() override;

private:
    friend class game_statics;
    static engine::handle<MyAudioSettings> live_;
};

} // namespace velmaro
