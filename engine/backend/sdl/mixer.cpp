#include "engine/backend/sdl/mixer.hpp"

#include <algorithm>
#include <cmath>

namespace engine::sdl {

namespace {

constexpr int wanted_rate = 44100;
constexpr Uint16 buffer_frames = 1024;
constexpr int channels = 2;
constexpr std::size_t max_one_shots = 32;
constexpr float min_pitch = 0.01f;

// Sample at a fractional position, linearly between neighbours; wraps for loops.
float sample_at(const sound& s, double position, bool loop) {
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
    if (v.clip == nullptr || v.clip->samples.empty() || !v.playing || v.paused) {
        return v.clip != nullptr && v.playing;
    }
    const double len = static_cast<double>(v.clip->samples.size());
    const double advance = step * double{std::max(min_pitch, v.pitch)};
    const float level = v.volume * gain;
    for (int f = 0; f < frames; ++f) {
        if (v.position >= len) {
            if (!v.loop) {
                v.playing = false;
                return false;
            }
            v.position = std::fmod(v.position, len);
        }
        const float x = sample_at(*v.clip, v.position, v.loop) * level;
        out[f * channels] += x;
        out[f * channels + 1] += x;
        v.position += advance;
    }
    return true;
}

} // namespace

mixer::mixer(engine::log& log) : log_(&log) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log.message(std::string("No audio device (") + SDL_GetError() + "): the game runs silent");
        prepare(wanted_rate);
        return;
    }
    SDL_AudioSpec want{};
    want.freq = wanted_rate;
    want.format = AUDIO_F32SYS;
    want.channels = channels;
    want.samples = buffer_frames;
    want.callback = &mixer::callback;
    want.userdata = this;
    SDL_AudioSpec got{};
    prepare(wanted_rate);
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
    if (device_ == 0) {
        log.message(std::string("No audio device (") + SDL_GetError() + "): the game runs silent");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    SDL_PauseAudioDevice(device_, 0);
}

mixer::~mixer() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void mixer::prepare(int rate) {
    rate_ = rate;
    sounds_ = synthesise_sounds(rate);
}

const sound* mixer::find(const std::string& name) {
    if (auto it = sounds_.find(name); it != sounds_.end()) {
        return &it->second;
    }
    if (unknown_logged_.insert(name).second) {
        log_->warning("No sound is made for the clip \"" + name + "\"");
    }
    return nullptr;
}

void mixer::one_shot(const audio_clip& clip, float volume, vec3 /*position*/) {
    const sound* s = find(clip.name);
    if (s == nullptr) {
        return;
    }
    voice_command c;
    c.what = voice_command::kind::one_shot;
    c.clip = s;
    c.volume = volume;
    const std::lock_guard<std::mutex> lock(queue_lock_);
    queue_.push_back(c);
}

void mixer::source_changed(const audio_source& source) {
    voice_command c;
    c.source = &source;
    c.clip = source.clip ? find(source.clip->name) : nullptr;
    c.playing = source.is_playing();
    c.paused = source.is_paused();
    c.loop = source.loop;
    c.volume = source.volume;
    c.pitch = source.pitch;
    const std::lock_guard<std::mutex> lock(queue_lock_);
    queue_.push_back(c);
}

void mixer::source_removed(const audio_source& source) {
    voice_command c;
    c.what = voice_command::kind::remove;
    c.source = &source;
    const std::lock_guard<std::mutex> lock(queue_lock_);
    queue_.push_back(c);
}

void mixer::apply(const voice_command& c) {
    switch (c.what) {
    case voice_command::kind::one_shot:
        if (one_shots_.size() < max_one_shots) {
            one_shots_.push_back({c.clip, 0, true, false, false, c.volume, 1});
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
    const bool restart = c.clip != v.clip || (c.playing && !v.playing && !v.paused);
    if (restart) {
        v.position = 0;
    }
    v.clip = c.clip;
    v.playing = c.playing;
    v.paused = c.paused;
    v.loop = c.loop;
    v.volume = c.volume;
    v.pitch = c.pitch;
}

void mixer::mix(float* out, int frames) {
    {
        const std::lock_guard<std::mutex> lock(queue_lock_);
        taken_.swap(queue_);
    }
    for (const voice_command& c : taken_) {
        apply(c);
    }
    taken_.clear();
    std::fill(out, out + frames * channels, 0.0f);
    const float gain = std::clamp(listener_volume_.load(), 0.0f, 1.0f);
    for (auto& [source, v] : sources_) {
        const double step = v.clip ? static_cast<double>(v.clip->rate) / rate_ : 1;
        add_voice(v, out, frames, step, gain);
    }
    std::erase_if(one_shots_, [&](voice& v) {
        const double step = v.clip ? static_cast<double>(v.clip->rate) / rate_ : 1;
        return !add_voice(v, out, frames, step, gain);
    });
    // A soft limiter: loud moments bend instead of clipping.
    for (int i = 0; i < frames * channels; ++i) {
        out[i] = std::tanh(out[i]);
    }
}

void mixer::callback(void* self, Uint8* stream, int bytes) {
    auto* m = static_cast<mixer*>(self);
    m->mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float) * channels));
}

} // namespace engine::sdl
