/*
 * Keeps the play state of sources and passes sound on to an output, if one is set. Sources report
 * each change through changed(), while one-shots go through the audio system. Without an output
 * the state still changes, silently.
 */
#include "engine/audio.hpp"

#include "engine/game_object.hpp"
#include "engine/world.hpp"

namespace engine {

void audio_system::play_clip_at_point(const clip_ref& clip, vec3 position, float volume) {
    if (!clip) {
        return;
    }
    // Recorded even when no output is set.
    if (recording_) {
        one_shots_.push_back({clip->name, volume, position});
    }
    if (output_ != nullptr) {
        output_->one_shot(*clip, volume, position);
    }
}

void audio_source::play() {
    playing_ = true;
    paused_ = false;
    changed();
}

// Pausing an idle source does not mark it paused, so playing_ and paused_ are never both true.
void audio_source::pause() {
    if (playing_) {
        paused_ = true;
    }
    playing_ = false;
    changed();
}

void audio_source::stop() {
    playing_ = false;
    paused_ = false;
    changed();
}

void audio_source::play_one_shot(const clip_ref& one, float volume_scale) {
    if (!one) {
        return;
    }
    world().audio().play_clip_at_point(one, object().position(), volume * volume_scale);
}

void audio_source::set_volume(float v) {
    volume = v;
    changed();
}

void audio_source::set_pitch(float p) {
    pitch = p;
    changed();
}

// Runs at each enabling, so such a source starts again after being disabled.
void audio_source::on_enable() {
    if (play_on_awake) {
        play();
    }
}

// Leaves paused_ as it was, unlike stop().
void audio_source::on_disable() {
    playing_ = false;
    changed();
}

void audio_source::on_destroy() {
    if (audio_output* out = world().audio().output()) {
        out->source_removed(*this);
    }
}

void audio_source::changed() {
    if (audio_output* out = world().audio().output()) {
        out->source_changed(*this);
    }
}

} // namespace engine
