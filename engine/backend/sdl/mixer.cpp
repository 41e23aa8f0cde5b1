/*
 * Plays sounds by passing commands from the engine's calls to the audio callback. Those calls copy
 * what they need into a queue; mix() takes the queue over, updates its voices from it, and sums
 * their samples into a float stereo buffer. A third thread makes the clips and publishes them
 * through an atomic flag, and voices look their clip up once that flag is set. Opening the device
 * before starting the clips lets a failed open skip making them.
 */
#include "engine/backend/sdl/mixer.hpp"

#include <algorithm>
#include <cmath>

namespace engine::sdl {

namespace {

constexpr Uint16 buffer_frames = 1024;
constexpr int channels = 2;
constexpr std::size_t max_one_shots = 32;
// Keeps a zero or negative pitch moving slowly forwards, so a position never drops below zero,
// where it could not index a sample.
constexpr float min_pitch = 0.01f;

// Sample at a fractional position, linearly between neighbours; wraps for loops.
float sample_at(const sound& s, double position, bool loop) {
    // Needs at least one sample, which add_voice checks. With 4 samples, position 3.25 blends
    // three quarters of sample 3 with one quarter of sample 0 in a loop, or of silence otherwise.
    const auto n = s.samples.size();
    const auto i = static_cast<std::size_t>(position);
    const float frac = static_cast<float>(position - std::floor(position));
    const float a = s.samples[i % n];
    const std::size_t j = i + 1;
    const float b = j < n ? s.samples[j] : (loop ? s.samples[0] : 0.0f);
    return a + (b - a) * frac;
}

// Adds a voice into the buffer; false once a non-looping voice has ended.
bool add_voice(voice& v, float* out, int frames, double step, float gain) {
    // A voice still waiting for its clip keeps its position and counts as playing, so a one-shot
    // requested early is not erased and later starts from its beginning.
    if (v.clip == nullptr || v.clip->samples.empty() || !v.playing || v.paused) {
        return v.playing;
    }
    const double len = static_cast<double>(v.clip->samples.size());
    // Clip samples per output frame: a 22050 Hz clip on 44100 Hz output has step 0.5, and pitch 2
    // makes that 1.
    const double advance = step * static_cast<double>(std::max(min_pitch, v.pitch));
    const float level = v.volume * gain;
    for (int f = 0; f < frames; ++f) {
        if (v.position >= len) {
            if (!v.loop) {
                v.playing = false;
                return false;
            }
            // Keeps the overshoot rather than restarting at 0, so the loop stays in time: length
            // 100 and position 100.5 continue at 0.5.
            v.position = std::fmod(v.position, len);
        }
        const float x = sample_at(*v.clip, v.position, v.loop) * level;
        out[f * channels] += x;
        out[f * channels + 1] += x;
        v.position += advance;
    }
    return true;
}

void silent(engine::log& log) {
    log.message(std::string("No audio device (") + SDL_GetError() + "): the game runs silent");
}

} // namespace

mixer::mixer(engine::log& log, const clip_registry& clips) : log_(&log), clips_(&clips) {}

bool mixer::open_device() {
    if (device_asked_) {
        return device_ != 0;
    }
    device_asked_ = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        silent(*log_);
    } else {
        audio_initialised_ = true;
        SDL_AudioSpec want{};
        want.freq = default_rate;
        want.format = AUDIO_F32SYS;
        want.channels = channels;
        want.samples = buffer_frames;
        want.callback = &mixer::callback;
        want.userdata = this;
        // Allowing no changes makes SDL convert to the hardware's format itself, so the callback
        // can rely on float stereo at default_rate.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
        if (device_ == 0) {
            silent(*log_);
        }
    }
    silent_ = device_ == 0;
    if (silent_) {
        // Nothing will ever take what was told so far.
        const std::lock_guard<std::mutex> lock(queue_lock_);
        queue_.clear();
        return false;
    }
    // SDL opens devices paused; the callback begins to run from here.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

mixer::~mixer() {
    // Closing the device comes first because it ends the callbacks, which use the voices and
    // clips. The join then waits for the maker thread, which writes to members of this object.
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
    }
    if (audio_initialised_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    maker_.join();
}

void mixer::start_making_clips() {
    if (clips_started_ || silent_) {
        return;
    }
    clips_started_ = true;
    maker_ = host::side_job([this] {
        sounds_ = clips_->make_all(rate_);
        // Pairs with the acquire load in resolve(): a thread that sees true also sees the finished
        // map, and reads it without a lock.
        ready_.store(true, std::memory_order_release);
    });
}

void mixer::wait_until_ready() {
    start_making_clips();
    maker_.join();
}

bool mixer::known(const std::string& name) {
    if (clips_->contains(name)) {
        return true;
    }
    if (unknown_logged_.insert(name).second) {
        log_->warning("No sound is made for the clip \"" + name + "\"");
    }
    return false;
}

const sound* mixer::resolve(const std::string& name) const {
    if (!ready_.load(std::memory_order_acquire)) {
        return nullptr;
    }
    const auto it = sounds_.find(name);
    return it == sounds_.end() ? nullptr : &it->second;
}

void mixer::push(voice_command c) {
    if (silent_) {
        return;
    }
    const std::lock_guard<std::mutex> lock(queue_lock_);
    queue_.push_back(std::move(c));
}

void mixer::one_shot(const audio_clip& clip, float volume, vec3 /*position*/) {
    if (!known(clip.name)) {
        return;
    }
    voice_command c;
    c.what = voice_command::kind::one_shot;
    c.clip = clip.name;
    c.volume = volume;
    push(std::move(c));
}

void mixer::source_changed(const audio_source& source) {
    // Carries a full snapshot of the source, so the audio thread uses the pointer only as a map
    // key and never reads through it. An unknown clip leaves the name empty, which plays as
    // silence.
    voice_command c;
    c.source = &source;
    if (source.clip && known(source.clip->name)) {
        c.clip = source.clip->name;
    }
    c.playing = source.is_playing();
    c.paused = source.is_paused();
    c.loop = source.loop;
    c.volume = source.volume;
    c.pitch = source.pitch;
    push(std::move(c));
}

void mixer::source_removed(const audio_source& source) {
    voice_command c;
    c.what = voice_command::kind::remove;
    c.source = &source;
    push(std::move(c));
}

void mixer::apply(voice_command& c) {
    switch (c.what) {
    case voice_command::kind::one_shot:
        // One-shots beyond the limit are dropped, which bounds the work of a callback.
        if (one_shots_.size() < max_one_shots) {
            voice v;
            v.clip_name = std::move(c.clip);
            v.playing = true;
            v.volume = c.volume;
            one_shots_.push_back(std::move(v));
        }
        return;
    case voice_command::kind::remove:
        sources_.erase(c.source);
        return;
    case voice_command::kind::update:
        break;
    }
    voice& v = sources_[c.source];
    // Play from a stop, or a new clip, starts from the beginning; play from a pause resumes.
    if (c.clip != v.clip_name || (c.playing && !v.playing && !v.paused)) {
        v.position = 0;
        // Makes mix() look the clip up again under the name set below.
        v.clip = nullptr;
    }
    v.clip_name = std::move(c.clip);
    v.playing = c.playing;
    v.paused = c.paused;
    v.loop = c.loop;
    v.volume = c.volume;
    v.pitch = c.pitch;
}

void mixer::mix(float* out, int frames) {
    {
        const std::lock_guard<std::mutex> lock(queue_lock_);
        // Swapping keeps the lock brief however many commands wait. taken_ is empty here, so the
        // queue starts afresh, and commands are applied in the order they were pushed.
        taken_.swap(queue_);
    }
    for (voice_command& c : taken_) {
        apply(c);
    }
    taken_.clear();
    std::fill(out, out + frames * channels, 0.0f);
    const float gain = std::clamp(listener_volume_.load(), 0.0f, 1.0f);
    const auto play = [&](voice& v) {
        if (v.clip == nullptr && !v.clip_name.empty()) {
            v.clip = resolve(v.clip_name);
        }
        const double step = v.clip ? static_cast<double>(v.clip->rate) / rate_ : 1;
        return add_voice(v, out, frames, step, gain);
    };
    // A finished source keeps its voice, so that a later play can restart it; finished one-shots
    // are erased below.
    for (auto& [source, v] : sources_) {
        play(v);
    }
    std::erase_if(one_shots_, [&](voice& v) { return !play(v); });
    // A soft limiter: loud moments bend instead of clipping.
    for (int i = 0; i < frames * channels; ++i) {
        // Sums of 0.1, 1 and 3 come out near 0.1, 0.76 and 0.995.
        out[i] = std::tanh(out[i]);
    }
}

void mixer::callback(void* self, Uint8* stream, int bytes) {
    auto* m = static_cast<mixer*>(self);
    // A stereo float frame takes 8 bytes, so 8192 bytes make 1024 frames.
    m->mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float) * channels));
}

} // namespace engine::sdl
