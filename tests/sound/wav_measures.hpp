#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

// Reading back a recorded WAV file and measuring its pitch and level over time.
namespace sound_test {

struct wav_sound {
    int rate = 0;
    std::vector<float> mono; // the two channels averaged
};

inline std::uint32_t le(const std::vector<unsigned char>& b, std::size_t at, int bytes) {
    if (at + static_cast<std::size_t>(bytes) > b.size()) {
        throw std::runtime_error("the WAV file ends inside its header");
    }
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        v = v << 8 | b[at + static_cast<std::size_t>(i)];
    }
    return v;
}

// 16-bit stereo PCM as the recorder writes it; anything else throws naming the file.
inline wav_sound read_wav(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<unsigned char> b{std::istreambuf_iterator<char>(in), {}};
    const auto tag = [&](std::size_t at, const char* want) {
        return b.size() >= at + 4 && std::string(b.begin() + static_cast<long>(at),
                                                 b.begin() + static_cast<long>(at) + 4) == want;
    };
    if (!tag(0, "RIFF") || !tag(8, "WAVE") || !tag(12, "fmt ") || !tag(36, "data") ||
        le(b, 20, 2) != 1 || le(b, 22, 2) != 2 || le(b, 34, 2) != 16) {
        throw std::runtime_error(file.string() + " is not 16-bit stereo PCM");
    }
    wav_sound s;
    s.rate = static_cast<int>(le(b, 24, 4));
    const std::size_t frames = le(b, 40, 4) / 4;
    if (44 + frames * 4 > b.size()) {
        throw std::runtime_error(file.string() + " has fewer samples than its header says");
    }
    s.mono.resize(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const auto left = static_cast<std::int16_t>(le(b, 44 + i * 4, 2));
        const auto right = static_cast<std::int16_t>(le(b, 46 + i * 4, 2));
        s.mono[i] = (static_cast<float>(left) + static_cast<float>(right)) / (2 * 32767.0f);
    }
    return s;
}

// Amplitude of the component at hz over n samples from start (Goertzel).
inline double amplitude_at(const std::vector<float>& x, std::size_t start, std::size_t n, double hz,
                           double rate) {
    const double k = 2 * std::cos(2 * 3.14159265358979323846 * hz / rate);
    double s1 = 0;
    double s2 = 0;
    for (std::size_t i = start; i < start + n && i < x.size(); ++i) {
        const double s0 = static_cast<double>(x[i]) + k * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - k * s1 * s2;
    return 2 * std::sqrt(std::max(0.0, power)) / static_cast<double>(n);
}

// Root of the summed power of the components from lo to hi hz, a bin apart.
inline double band_level(const std::vector<float>& x, std::size_t start, std::size_t n, double lo,
                         double hi, double rate) {
    const double bin = rate / static_cast<double>(n);
    double sum = 0;
    for (double hz = lo; hz <= hi; hz += bin) {
        const double a = amplitude_at(x, start, n, hz, rate);
        sum += a * a;
    }
    return std::sqrt(sum);
}

inline double rms(const std::vector<float>& x, std::size_t start, std::size_t n) {
    double sum = 0;
    for (std::size_t i = start; i < start + n && i < x.size(); ++i) {
        sum += static_cast<double>(x[i]) * static_cast<double>(x[i]);
    }
    return std::sqrt(sum / static_cast<double>(n));
}

// Every factor-th sample, each the mean of the factor samples it stands for: a low-pass that
// keeps what is far below rate / factor / 2.
inline std::vector<float> decimated(const std::vector<float>& x, std::size_t factor) {
    std::vector<float> out(x.size() / factor);
    for (std::size_t i = 0; i < out.size(); ++i) {
        float sum = 0;
        for (std::size_t j = 0; j < factor; ++j) {
            sum += x[i * factor + j];
        }
        out[i] = sum / static_cast<float>(factor);
    }
    return out;
}

// The pitch of a sound whose strongest component is base_hz at pitch 1: the pitch between
// lowest and highest at which that component is the strongest over the n samples from start.
inline double pitch_of(const std::vector<float>& x, std::size_t start, std::size_t n, double rate,
                       double base_hz, double lowest, double highest) {
    double best = lowest;
    // A coarse sweep, then a fine one round the best.
    for (const double step : {0.02, 0.002}) {
        const double from = step > 0.01 ? lowest : std::max(lowest, best - 0.02);
        const double to = step > 0.01 ? highest : std::min(highest, best + 0.02);
        double strongest = -1;
        for (double p = from; p <= to; p += step) {
            const double a = amplitude_at(x, start, n, base_hz * p, rate);
            if (a > strongest) {
                strongest = a;
                best = p;
            }
        }
    }
    return best;
}

} // namespace sound_test
