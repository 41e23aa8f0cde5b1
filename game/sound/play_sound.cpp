/*
 * Plays interface and effect sounds and runs or pauses the scene's sources by the progress store's
 * switches. One-shots look at the sound switch each time they are asked for. The two source lists
 * follow only when soundCheck or BgMusicCheck runs, so a changed switch needs that call to reach
 * them. awake publishes the component as the instance play_button_sound goes through.
 */
#include "game/sound/play_sound.hpp"

#include "engine/world_services.hpp"
#include "game/progress/data_utility.hpp"

namespace velmaro {

engine::handle<PlaySound> PlaySound::instance;

namespace {

constexpr int switch_on = 1;
constexpr float full_listener_volume = 1.0f;

// Until a progress store lives the switches are unknown: nothing is played and the scene's
// sources are left as they are.
const Data_Utility* store() {
    return Data_Utility::instance.get();
}

bool sound_on(const Data_Utility& s) {
    return s.sound == switch_on;
}

// A handle that yields no source is skipped, so the lists may keep entries whose source is gone.
void follow_switch(const std::vector<engine::handle<engine::audio_source>>& sources, bool on) {
    for (const auto& source : sources) {
        if (engine::audio_source* s = source.get()) {
            if (on) {
                s->play();
            } else {
                s->pause();
            }
        }
    }
}

} // namespace

void PlaySound::play_at_camera(const engine::clip_ref& clip) {
    const Data_Utility* s = store();
    if (s == nullptr || !sound_on(*s) || !clip || !main_camera) {
        return;
    }
    // The switch has just been found to equal 1, so the cast gives a volume of 1.0.
    services().audio().play_clip_at_point(clip, main_camera->position(),
                                          static_cast<float>(s->sound));
}

void PlaySound::PlayButtonSound() {
    play_at_camera(buttonClickSound);
}

void PlaySound::PlaycountDownClipound() {
    play_at_camera(countDownClip);
}

void PlaySound::PlayLetsGoSound() {
    play_at_camera(LetsGoClip);
}

void PlaySound::PlayClipAtPoint(const engine::clip_ref& clip, engine::vec3 position, float volume) {
    const Data_Utility* s = store();
    if (s == nullptr || !sound_on(*s) || !clip) {
        return;
    }
    services().audio().play_clip_at_point(clip, position, volume);
}

void PlaySound::PlayEffect(engine::audio_source* audioSrc, const engine::clip_ref& clip,
                           float volume, bool loop) {
    const Data_Utility* s = store();
    if (s == nullptr || !sound_on(*s) || audioSrc == nullptr) {
        return;
    }
    // A looping effect starts the source itself; the clip and volume passed in are ignored.
    if (loop) {
        audioSrc->play();
        return;
    }
    // Without a clip of its own the call falls back to the source's, and plays nothing when that
    // is unset too.
    const engine::clip_ref& chosen = clip ? clip : audioSrc->clip;
    if (!chosen) {
        return;
    }
    audioSrc->play_one_shot(chosen, volume);
}

void PlaySound::PlayOneShot(engine::audio_source* audioSrc, const engine::clip_ref& clip,
                            float volume, bool loop) {
    PlayEffect(audioSrc, clip, volume, loop);
}

void PlaySound::soundCheck() {
    if (const Data_Utility* s = store()) {
        follow_switch(awakeSoundSources, sound_on(*s));
    }
}

void PlaySound::BgMusicCheck() {
    if (const Data_Utility* s = store()) {
        follow_switch(awakeAudioSources, s->music == switch_on);
    }
}

void PlaySound::PauseBgMusic() {
    // Pauses without asking the store, so it works before one lives. The next BgMusicCheck plays
    // the music again if its switch is on.
    follow_switch(awakeAudioSources, false);
}

void PlaySound::awake() {
    instance = this;
    BgMusicCheck();
    soundCheck();
    services().audio().set_listener_volume(full_listener_volume);
}

void PlaySound::start() {
    // A second check, so music also follows a store that appeared only after awake.
    BgMusicCheck();
    services().audio().set_listener_volume(full_listener_volume);
}

void play_button_sound() {
    if (PlaySound* player = PlaySound::instance.get()) {
        player->PlayButtonSound();
    }
}

} // namespace velmaro
