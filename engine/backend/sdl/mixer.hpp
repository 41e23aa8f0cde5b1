#pragma once

#include "engine/audio.hpp"
#include "engine/host.hpp"
#include "engine/log.hpp"

#include <SDL.h>
#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace engine::sdl {

// What the main thread tells the audio thread about a source.
struct voice_command {
    enum class kind { update, remove, one_shot };
    kind what = kind::update;
    const void* source = nullptr;
    std::string clip;
    bool playing = false;
    bool paused = false;
    bool loop = false;
    float volume = 1;
    float pitch = 1;
};

// A sound being played: the mixing state of one source or one-shot.
struct voice {
    std::string clip_name;
    const sound* clip = nullptr;
    double position = 0;
    bool playing = false;
    bool paused = false;
    bool loop = false;
    float volume = 1;
    float pitch = 1;
};

// Mixes the registered clips in SDL's audio callback, following the engine's audio sources
// (play, pause, stop, loop, volume, pitch), one-shots and the listener volume. Commands cross
// to the audio thread through a short mutex-guarded queue. The device is opened, and the clips are
// made on a thread of their own, once the first frame is on the screen, so that the start waits
// for neither; sounds asked for before then start when the device and they are ready. Without an
// audio device it stays silent after one log line, and makes no clips.
class mixer : public audio_output {
public:
    static constexpr int default_rate = 44100;

    // Plays the sounds registered in clips, which outlive the mixer, once open_device() has
    // opened the device; tests call mix themselves.
    mixer(engine::log& log, const clip_registry& clips);
    ~mixer() override;
    mixer(const mixer&) = delete;
    mixer& operator=(const mixer&) = delete;

    // Opens the audio device (once), which plays what the mixer was told so far; false, and the
    // mixer silent from then on, when there is none.
    bool open_device();
    bool running() const { return device_ != 0; }
    void set_listener_volume(float v) { listener_volume_.store(v); }
    // Starts making the clips (once): the window calls it after its first frame.
    void start_making_clips();
    // Starts making the clips and waits until they are made (tests).
    void wait_until_ready();

    void one_shot(const audio_clip& clip, float volume, vec3 position) override;
    void source_changed(const audio_source& source) override;
    void source_removed(const audio_source& source) override;

    // Mixes frames of interleaved stereo into out: the callback's work, public for tests.
    void mix(float* out, int frames);

private:
    static void callback(void* self, Uint8* stream, int bytes);
    bool known(const std::string& name);
    void push(voice_command c);
    void apply(voice_command& c);
    const sound* resolve(const std::string& name) const;

    engine::log* log_;
    const clip_registry* clips_;
    // Kept up after a failed open too, until the mixer goes: shutting SDL's audio down waits for
    // its device watcher (a tenth of a second), which would hold up the first frame.
    bool audio_initialised_ = false;
    SDL_AudioDeviceID device_ = 0;
    int rate_ = default_rate;
    std::map<std::string, sound, std::less<>>
        sounds_; // written once by the maker thread, then read-only
    std::atomic<bool> ready_{false};
    bool clips_started_ = false;
    bool device_asked_ = false;
    bool silent_ = false; // an open device was asked for and none opened
    host::side_job maker_;
    std::set<std::string> unknown_logged_;
    std::atomic<float> listener_volume_{1};

    std::mutex queue_lock_;
    std::vector<voice_command> queue_;
    std::vector<voice_command> taken_; // audio thread only
    std::map<const void*, voice> sources_;
    std::vector<voice> one_shots_;
};

} // namespace engine::sdl
