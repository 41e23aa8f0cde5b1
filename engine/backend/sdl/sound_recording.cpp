/*
 * Records a run's sound without an audio device. The constructor makes the recording's mixer the
 * world's audio output. Each after_frame() call then mixes as many samples as the frame was long
 * and appends them to samples_, which write() turns into a WAV file at the end. The world must
 * outlive the recording, whose destructor still uses it.
 */
#include "engine/backend/sdl/sound_recording.hpp"

#include "engine/world.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>

namespace engine::sdl {

namespace {

constexpr int channels = 2;
constexpr int bits = 16;
constexpr float full_scale = 32767.0f;
constexpr std::uint32_t header_bytes = 36; // of the RIFF chunk before the data

void put(std::ofstream& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.put(static_cast<char>((v >> (8 * i)) & 0xffu));
    }
}

} // namespace

sound_recording::sound_recording(world& w) : world_(&w), mixer_(w.log(), w.audio().clips()) {
    mixer_.wait_until_ready();
    w.audio().set_output(&mixer_);
}

// The body runs before mixer_ is destroyed, so the world is never left pointing at a dead mixer.
sound_recording::~sound_recording() {
    world_->audio().set_output(nullptr);
}

void sound_recording::after_frame() {
    mixer_.set_listener_volume(world_->audio().listener_volume());
    owed_frames_ += static_cast<double>(world_->unscaled_delta_time()) * rate();
    // Only whole sample frames are mixed and the fraction is carried, so rounding never adds up to
    // drift. At 44100 a second, a frame of 1/144 s owes 306.25: 306 are mixed and 0.25 waits for
    // the next call.
    const auto frames = static_cast<int>(owed_frames_);
    owed_frames_ -= frames;
    if (frames <= 0) {
        return;
    }
    const std::size_t start = samples_.size();
    samples_.resize(start + static_cast<std::size_t>(frames * channels));
    // The pointer is taken after the resize, which may move the storage.
    mixer_.mix(samples_.data() + start, frames);
}

void sound_recording::write(const std::filesystem::path& file) const {
    std::ofstream out(file, std::ios::binary);
    if (!out) {
        throw std::runtime_error("cannot write the sound file " + file.string());
    }
    const auto data_bytes = static_cast<std::uint32_t>(samples_.size() * (bits / 8));
    const auto rate_u = static_cast<std::uint32_t>(rate());
    out << "RIFF";
    put(out, header_bytes + data_bytes, 4);
    out << "WAVEfmt ";
    put(out, 16, 4); // the format chunk's size
    put(out, 1, 2);  // integer PCM
    put(out, channels, 2);
    put(out, rate_u, 4);
    put(out, rate_u * channels * (bits / 8), 4);
    put(out, channels * (bits / 8), 2);
    put(out, bits, 2);
    out << "data";
    put(out, data_bytes, 4);
    for (const float x : samples_) {
        const auto v =
            static_cast<std::int16_t>(std::lround(std::clamp(x, -1.0f, 1.0f) * full_scale));
        put(out, static_cast<std::uint16_t>(v), 2);
    }
    // Stream errors stick, so this one check also catches a failed write further up.
    if (!out.flush()) {
        throw std::runtime_error("cannot write the sound file " + file.string());
    }
}

} // namespace engine::sdl
