#pragma once

#include "engine/backend/sdl/mixer.hpp"

#include <filesystem>
#include <vector>

namespace engine {
class world;
}

namespace engine::sdl {

// The sound of a run without an audio device: the world's sounds go to a mixer of its own,
// which mixes each frame's share of samples, as the device would have played them, into
// memory; the whole recording is then written as a WAV file.
class sound_recording {
public:
    explicit sound_recording(world& w);
    ~sound_recording();
    sound_recording(const sound_recording&) = delete;
    sound_recording& operator=(const sound_recording&) = delete;

    // Mixes the samples of the frame just run (its unscaled length).
    void after_frame();
    // Interleaved stereo at rate().
    const std::vector<float>& samples() const { return samples_; }
    int rate() const { return mixer::default_rate; }
    // 16-bit stereo PCM; throws naming the file when it cannot be written.
    void write(const std::filesystem::path& file) const;

private:
    world* world_;
    mixer mixer_;
    double owed_frames_ = 0; // fraction of a sample frame carried to the next frame
    std::vector<float> samples_;
};

} // namespace engine::sdl
