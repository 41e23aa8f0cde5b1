/*
 * Keeps two on/off values in the preferences and flips them on request. awake records the
 * component as the live one and loads both values into the statics; the static toggles have no
 * component of their own, so they reach the preferences through that live object.
 */
#include "game/menu/my_audio_settings.hpp"

#include "engine/world_services.hpp"

#include <string>

namespace velmaro {

namespace {

constexpr const char* sound_effects_key = "SFX";
constexpr const char* background_key = "BackgroundSound";
constexpr int switch_on = 1;
// Silent while the settings load, so no sound starts half configured.
constexpr float muted_listener_volume = 0.0f;
constexpr float full_listener_volume = 1.0f;

// A missing key is created as 1 and flushed at once, so a first run starts with the value on and
// already stored.
int load_or_create(engine::preferences& prefs, const std::string& key) {
    if (!prefs.has_key(key)) {
        prefs.set_int(key, switch_on);
        prefs.flush();
    }
    return prefs.get_int(key);
}

int toggle(MyAudioSettings* live, const std::string& key, int current) {
    if (live == nullptr) {
        return current;
    }
    engine::preferences& prefs = live->services().preferences();
    // The flip is computed from the caller's static: 1 stores 0, and 0 stores 1.
    prefs.set_int(key, switch_on - current);
    prefs.flush();
    return prefs.get_int(key);
}

} // namespace

int MyAudioSettings::background = switch_on;
int MyAudioSettings::soundEffects = switch_on;
engine::handle<MyAudioSettings> MyAudioSettings::live_;

void MyAudioSettings::awake() {
    live_ = this;
    engine::audio_system& audio = services().audio();
    audio.set_listener_volume(muted_listener_volume);
    engine::preferences& prefs = services().preferences();
    soundEffects = load_or_create(prefs, sound_effects_key);
    background = load_or_create(prefs, background_key);
    // Full volume returns whatever the two values are; they do not scale the listener.
    audio.set_listener_volume(full_listener_volume);
}

int MyAudioSettings::ToggleSaveSoundEffectsSettings() {
    return toggle(live_.get(), sound_effects_key, soundEffects);
}

int MyAudioSettings::ToggleSaveBackgroundSoundSettings() {
    return toggle(live_.get(), background_key, background);
}

} // namespace velmaro
