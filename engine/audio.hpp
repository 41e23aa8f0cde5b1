#pragma once

#include "engine/clip_registry.hpp"
#include "engine/component.hpp"
#include "engine/math.hpp"

#include <memory>
#include <string>
#include <vector>

namespace engine {

// A sound by name (see clip_registry); the window's mixer plays it, headless runs stay silent.
struct audio_clip {
    std::string name;
    float length_seconds = 1;
};
using clip_ref = std::shared_ptr<const audio_clip>;

class audio_source;

// Where sound goes: nothing in headless runs, the mixer in the window.
class audio_output {
public:
    virtual ~audio_output() = default;
    virtual void one_shot(const audio_clip& clip, float volume, vec3 position) = 0;
    virtual void source_changed(const audio_source& source) = 0;
    virtual void source_removed(const audio_source& source) = 0;
};

struct one_shot_record {
    std::string clip;
    float volume;
    vec3 position;
};

// The audio model: the listener's master volume, one-shot clips at a point, and the recipes of
// the sounds the clips name.
class audio_system {
public:
    clip_registry& clips() { return clips_; }
    const clip_registry& clips() const { return clips_; }
    float listener_volume() const { return listener_volume_; }
    void set_listener_volume(float v) { listener_volume_ = v; }
    void play_clip_at_point(const clip_ref& clip, vec3 position, float volume);

    void set_output(audio_output* out) { output_ = out; }
    audio_output* output() const { return output_; }
    // One-shots of the run so far, for tests; cleared by the caller.
    std::vector<one_shot_record>& one_shots() { return one_shots_; }
    void set_recording(bool on) { recording_ = on; }

private:
    clip_registry clips_;
    float listener_volume_ = 1;
    audio_output* output_ = nullptr;
    bool recording_ = false;
    std::vector<one_shot_record> one_shots_;
};

class audio_source : public component {
public:
    clip_ref clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool play_on_awake = false;

    void play();
    void pause();
    void stop();
    bool is_playing() const { return playing_; }
    bool is_paused() const { return paused_; }
    // Plays a clip once over whatever the source plays.
    void play_one_shot(const clip_ref& one, float volume_scale);

    void set_volume(float v);
    void set_pitch(float p);

    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

private:
    void changed();

    bool playing_ = false;
    bool paused_ = false;
};

} // namespace engine
