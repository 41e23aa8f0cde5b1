#pragma once

#include "engine/audio.hpp"
#include "engine/component.hpp"
#include "engine/game_object.hpp"
#include "engine/handle.hpp"
#include "engine/math.hpp"

#include <vector>

namespace velmaro {

// The sound player of a scene: interface sounds, and the scene's music and effect sources
// following the progress store's sound and music switches.
class PlaySound : public engine::component {
public:
    std::vector<engine::handle<engine::audio_source>> awakeAudioSources;
    std::vector<engine::handle<engine::audio_source>> awakeSoundSources;
    engine::clip_ref buttonClickSound;
    engine::clip_ref countDownClip;
    engine::clip_ref LetsGoClip;
    engine::handle<engine::game_object> main_camera;

    static engine::handle<PlaySound> instance;

    void PlayButtonSound();
    void PlaycountDownClipound();
    void PlayLetsGoSound();
    void PlayClipAtPoint(const engine::clip_ref& clip, engine::vec3 position, float volume);
    static void PlayEffect(engine::audio_source* audioSrc, const engine::clip_ref& clip,
                           float volume, bool loop);
    static void PlayOneShot(engine::audio_source* audioSrc, const engine::clip_ref& clip,
                            float volume, bool loop);
    void soundCheck();
    void BgMusicCheck();
    void PauseBgMusic();

    void awake() override;
    void start() override;

private:
    // Plays a one-shot at the main camera, so it is heard at full loudness.
    void play_at_camera(const engine::clip_ref& clip);
};

// The click every screen plays with its button actions; silent when no sound player lives.
void play_button_sound();

} // namespace velmaro
