#include "content/art/game_sounds.hpp"

#include "geometry/constants.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace content {

namespace {

using engine::sound;

constexpr double two_pi = geometry::two_pi<double>;

struct noise {
    std::uint32_t state = 0x12345678u;
    double next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<double>(state) / 2147483648.0 - 1.0;
    }
};

// A one-pole low-pass filter: each input moves the output by `share` of the gap.
struct smoother {
    double share;
    double value = 0;
    double operator()(double in) {
        value += share * (in - value);
        return value;
    }
};

// `seconds` of sound whose sample at time t is wave(t), made in order of time.
template <class Wave> sound made(int rate, double seconds, bool loops, Wave wave) {
    sound s{std::vector<float>(static_cast<std::size_t>(seconds * rate)), rate, loops};
    for (std::size_t i = 0; i < s.samples.size(); ++i) {
        s.samples[i] = static_cast<float>(wave(static_cast<double>(i) / rate));
    }
    return s;
}

double note_hz(int semitones_from_a4) {
    return 440.0 * std::pow(2.0, semitones_from_a4 / 12.0);
}

// A beep with a quick attack and an exponential tail.
sound beep(int rate, double hz, double seconds, double decay, double level) {
    constexpr double attack = 0.004;
    return made(rate, seconds, false, [&](double t) {
        const double env = std::min(1.0, t / attack) * std::exp(-t * decay);
        const double tone = std::sin(two_pi * hz * t) + 0.3 * std::sin(two_pi * 2 * hz * t);
        return level * env * tone;
    });
}

sound click(int rate) {
    sound s = beep(rate, 1800, 0.04, 140, 0.5);
    noise n;
    for (std::size_t i = 0; i < s.samples.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        s.samples[i] += static_cast<float>(0.15 * n.next() * std::exp(-t * 300));
    }
    return s;
}

// Two seconds of a rough hum at 55 Hz: whole cycles of every partial, so it loops.
sound engine_loop(int rate) {
    constexpr double base = 55;
    return made(rate, 2, true, [&](double t) {
        double v = 0;
        for (int h = 1; h <= 8; ++h) {
            v += std::sin(two_pi * base * h * t) / h * (h % 2 == 0 ? 0.6 : 1.0);
        }
        v += 0.5 * std::sin(two_pi * base / 2 * t);
        const double throb = 0.75 + 0.25 * std::sin(two_pi * base / 2 * t);
        return 0.28 * v * throb;
    });
}

// Band-limited hiss and a wavering squeal: the sound of sliding tyres.
sound skid_loop(int rate) {
    noise n;
    smoother low{0.35};
    smoother band{0.5};
    constexpr double squeal_hz = 1250;
    return made(rate, 1.0, true, [&](double t) {
        const double hiss = low(n.next());
        const double wobble = 1 + 0.02 * std::sin(two_pi * 6 * t);
        const double squeal = std::sin(two_pi * squeal_hz * t * wobble) +
                              0.4 * std::sin(two_pi * squeal_hz * 1.5 * t);
        return 0.25 * (hiss - band(hiss)) + 0.22 * squeal;
    });
}

sound crash(int rate) {
    noise n;
    smoother low{0.2};
    return made(rate, 0.9, false, [&](double t) {
        const double rumble = low(n.next());
        const double thump = std::sin(two_pi * 60 * t) * std::exp(-t * 12);
        const double crunch = (0.7 * rumble + 0.3 * n.next()) * std::exp(-t * 6);
        return 0.8 * (0.6 * thump + crunch);
    });
}

sound brake(int rate) {
    noise n;
    smoother low{0.5};
    return made(rate, 0.45, false, [&](double t) {
        const double rumble = low(n.next());
        const double env = std::min(1.0, t / 0.03) * std::exp(-t * 7);
        return 0.3 * env * (n.next() - rumble);
    });
}

// Eight seconds at 120 beats a minute: C, G, A minor, F, with a bass line and an arpeggio.
sound music_loop(int rate) {
    constexpr double beat = 0.5;
    // Chord roots in semitones from A4, and their thirds and fifths.
    constexpr std::array<std::array<int, 3>, 4> chords{{
        {-9, -5, -2}, // C E G
        {-2, 2, 5},   // G B D
        {0, 3, 7},    // A C E
        {-4, 0, 3},   // F A C
    }};
    sound s = made(rate, 8, true, [&](double t) {
        const int bar = static_cast<int>(t / (4 * beat)) % 4;
        const auto& chord = chords[static_cast<std::size_t>(bar)];
        const double in_beat = std::fmod(t, beat);
        const int step = static_cast<int>(t / (beat / 2)) % 8;
        double pad = 0;
        for (int semis : chord) {
            const double hz = note_hz(semis - 12);
            // A triangle wave: soft, with a few odd harmonics.
            pad += 2 / geometry::pi<double> * std::asin(std::sin(two_pi * hz * t));
        }
        const double bass_env = std::exp(-in_beat * 5);
        const double bass = std::sin(two_pi * note_hz(chord[0] - 24) * t) * bass_env;
        const int arp_note = chord[static_cast<std::size_t>(step % 3)] + (step >= 4 ? 12 : 0);
        const double arp_env = std::exp(-std::fmod(t, beat / 2) * 14);
        const double arp = std::sin(two_pi * note_hz(arp_note) * t) * arp_env;
        return 0.07 * pad + 0.25 * bass + 0.12 * arp;
    });
    // Ease the edges of the loop so the seam does not click.
    constexpr std::size_t edge = 256;
    for (std::size_t i = 0; i < edge && i < s.samples.size(); ++i) {
        const float k = static_cast<float>(i) / edge;
        s.samples[i] *= k;
        s.samples[s.samples.size() - 1 - i] *= k;
    }
    return s;
}

} // namespace

void register_sounds(engine::clip_registry& clips) {
    clips.add("click", click);
    clips.add("countdown", [](int rate) { return beep(rate, note_hz(3), 0.3, 9, 0.45); });
    clips.add("start", [](int rate) { return beep(rate, note_hz(15), 0.7, 4, 0.5); });
    clips.add("engine", engine_loop);
    clips.add("skid", skid_loop);
    clips.add("crash", crash);
    clips.add("brake", brake);
    clips.add("music", music_loop);
}

} // namespace content
