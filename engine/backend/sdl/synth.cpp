/*
 * Computes each sound sample by sample from sines, filtered noise and decaying envelopes, with no
 * sound files involved. Each generator fills a silent buffer from blank, taking t as the time in
 * seconds of sample i, so pitches and lengths hold at any rate. synthesise_sounds runs them all
 * and files the results by name; is_synthesised answers for the same names without making
 * anything.
 */
#include "engine/backend/sdl/synth.hpp"

#include "geometry/constants.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace engine::sdl {

namespace {

constexpr double two_pi = geometry::two_pi<double>;

// A xorshift generator giving values between -1 and 1, both excluded. The state must not be zero,
// as it would then stay zero; from any other value it never gets there. The fixed seed makes every
// run produce the same samples.
struct noise {
    std::uint32_t state = 0x12345678u;
    double next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<double>(state) / 2147483648.0 - 1.0;
    }
};

// Silence of the given length, any part of a sample cut off: 2 seconds at 44100 give 88200 zeros.
std::vector<float> blank(int rate, double seconds) {
    return std::vector<float>(static_cast<std::size_t>(seconds * rate));
}

// Equal temperament: 12 semitones double the pitch, so 3 gives about 523 Hz and -12 gives 220 Hz.
double note_hz(int semitones_from_a4) {
    return 440.0 * std::pow(2.0, semitones_from_a4 / 12.0);
}

// A beep with a quick attack and an exponential tail.
sound beep(int rate, double hz, double seconds, double decay, double level) {
    sound s{blank(rate, seconds), rate, false};
    // Rising from zero over 4 ms keeps the start from clicking.
    constexpr double attack = 0.004;
    for (std::size_t i = 0; i < s.samples.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double env = std::min(1.0, t / attack) * std::exp(-t * decay);
        // The octave above adds some brightness. The two sines together stay within 1.3, so a
        // level of 0.5 peaks below 0.65.
        const double tone = std::sin(two_pi * hz * t) + 0.3 * std::sin(two_pi * 2 * hz * t);
        s.samples[i] = static_cast<float>(level * env * tone);
    }
    return s;
}

sound click(int rate) {
    // At the end exp(-140 * 0.04), about 0.004, is left of the tone, so stopping there is not
    // heard as a cut.
    sound s = beep(rate, 1800, 0.04, 140, 0.5);
    noise n;
    for (std::size_t i = 0; i < s.samples.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // The noise decays about twice as fast as the tone, so it colours only the first moments.
        s.samples[i] += static_cast<float>(0.15 * n.next() * std::exp(-t * 300));
    }
    return s;
}

// Two seconds of a rough hum at 55 Hz: whole cycles of every partial, so it loops.
sound engine_loop(int rate) {
    constexpr double seconds = 2;
    sound s{blank(rate, seconds), rate, true};
    constexpr double base = 55;
    for (std::size_t i = 0; i < s.samples.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        double v = 0;
        for (int h = 1; h <= 8; ++h) {
            // Partials weaken as 1/h and the even ones further: the second gets 0.3, the third
            // 0.33.
            v += std::sin(two_pi * base * h * t) / h * (h % 2 == 0 ? 0.6 : 1.0);
        }
        // 27.5 Hz makes 55 whole cycles in two seconds, but would end on a half cycle in one, so
        // the length can't simply be halved. The throb runs at the same pitch and moves the
        // loudness between 0.5 and 1.
        v += 0.5 * std::sin(two_pi * base / 2 * t);
        const double throb = 0.75 + 0.25 * std::sin(two_pi * base / 2 * t);
        s.samples[i] = static_cast<float>(0.28 * v * throb);
    }
    return s;
}

// Band-limited hiss and a wavering squeal: the sound of sliding tyres.
sound skid_loop(int rate) {
    sound s{blank(rate, 1.0), rate, true};
    noise n;
    double low = 0;
    double band = 0;
    constexpr double squeal_hz = 1250;
    for (std::size_t i = 0; i < s.samples.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // Two smoothing filters in a row; their difference, used below, leaves out the lowest and
        // the highest parts of the noise. The factors apply per sample, so the hiss changes colour
        // with the rate.
        low += 0.35 * (n.next() - low);
        band += 0.5 * (low - band);
        // After one second the wobble has made 6 whole turns and the two squeal tones 1250 and
        // 1875 cycles, so the squeal ends where it began. New frequencies must keep this.
        const double wobble = 1 + 0.02 * std::sin(two_pi * 6 * t);
        const double squeal = std::sin(two_pi * squeal_hz * t * wobble) +
                              0.4 * std::sin(two_pi * squeal_hz * 1.5 * t);
        s.samples[i] = static_cast<float>(0.25 * (low - band) + 0.22 * squeal);
    }
    return s;
}

sound crash(int rate) {
    sound s{blank(rate, 0.9), rate, false};
    noise n;
    double low = 0;
    for (std::size_t i = 0; i < s.samples.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        low += 0.2 * (n.next() - low);
        // The low thump fades twice as fast as the crunch, which is left to form the tail.
        const double thump = std::sin(two_pi * 60 * t) * std::exp(-t * 12);
        const double crunch = (0.7 * low + 0.3 * n.next()) * std::exp(-t * 6);
        s.samples[i] = static_cast<float>(0.8 * (0.6 * thump + crunch));
    }
    return s;
}

sound brake(int rate) {
    sound s{blank(rate, 0.45), rate, false};
    noise n;
    double low = 0;
    for (std::size_t i = 0; i < s.samples.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        low += 0.5 * (n.next() - low);
        // Swells over 30 ms, then fades; what is left at 0.45 s is about 4 percent.
        const double env = std::min(1.0, t / 0.03) * std::exp(-t * 7);
        s.samples[i] = static_cast<float>(0.3 * env * (n.next() - low));
    }
    return s;
}

// Eight seconds at 120 beats a minute: C, G, A minor, F, with a bass line and an arpeggio.
sound music_loop(int rate) {
    constexpr double seconds = 8;
    constexpr double beat = 0.5;
    sound s{blank(rate, seconds), rate, true};
    // Chord roots in semitones from A4, and their thirds and fifths.
    constexpr std::array<std::array<int, 3>, 4> chords{{
        {-9, -5, -2}, // C E G
        {-2, 2, 5},   // G B D
        {0, 3, 7},    // A C E
        {-4, 0, 3},   // F A C
    }};
    for (std::size_t i = 0; i < s.samples.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // A bar is four beats, 2 seconds: t = 5 falls in bar 2, A minor. The remainder keeps the
        // index inside the table.
        const int bar = static_cast<int>(t / (4 * beat)) % 4;
        const auto& chord = chords[static_cast<std::size_t>(bar)];
        const double in_beat = std::fmod(t, beat);
        // Counts quarter seconds, so it runs from 0 to 7 once in each bar.
        const int step = static_cast<int>(t / (beat / 2)) % 8;
        double pad = 0;
        for (int semis : chord) {
            // The pad sounds an octave below the table's notes.
            const double hz = note_hz(semis - 12);
            // A triangle wave: soft, with a few odd harmonics.
            pad += 2 / geometry::pi<double> * std::asin(std::sin(two_pi * hz * t));
        }
        // Starts afresh on each beat, like a plucked string. The bass is two octaves below the
        // root, about 65 Hz for C.
        const double bass_env = std::exp(-in_beat * 5);
        const double bass = std::sin(two_pi * note_hz(chord[0] - 24) * t) * bass_env;
        // Steps 0 to 3 play root, third, fifth, root; steps 4 to 7 go on with third, fifth, root,
        // third an octave higher.
        const int arp_note = chord[static_cast<std::size_t>(step % 3)] + (step >= 4 ? 12 : 0);
        const double arp_env = std::exp(-std::fmod(t, beat / 2) * 14);
        const double arp = std::sin(two_pi * note_hz(arp_note) * t) * arp_env;
        // At their peaks the three pad notes, bass and arpeggio add up to 0.58, well inside full
        // scale.
        s.samples[i] = static_cast<float>(0.07 * pad + 0.25 * bass + 0.12 * arp);
    }
    // Ease the edges of the loop so the seam does not click.
    constexpr std::size_t edge = 256;
    for (std::size_t i = 0; i < edge && i < s.samples.size(); ++i) {
        // The first and last samples become zero, and both ends reach full level within 256
        // samples, about 6 ms at 44100.
        const float k = static_cast<float>(i) / edge;
        s.samples[i] *= k;
        s.samples[s.samples.size() - 1 - i] *= k;
    }
    return s;
}

} // namespace

bool is_synthesised(const std::string& name) {
    // Must match the keys filled in by synthesise_sounds; a sound added there needs its name here
    // too.
    static const std::array<const char*, 8> names = {"click", "countdown", "start", "engine",
                                                     "skid",  "crash",     "brake", "music"};
    return std::any_of(names.begin(), names.end(), [&](const char* n) { return name == n; });
}

std::map<std::string, sound> synthesise_sounds(int rate) {
    std::map<std::string, sound> all;
    all["click"] = click(rate);
    all["countdown"] = beep(rate, note_hz(3), 0.3, 9, 0.45);
    // An octave above the countdown beep and longer, with a slower decay.
    all["start"] = beep(rate, note_hz(15), 0.7, 4, 0.5);
    all["engine"] = engine_loop(rate);
    all["skid"] = skid_loop(rate);
    all["crash"] = crash(rate);
    all["brake"] = brake(rate);
    all["music"] = music_loop(rate);
    return all;
}

} // namespace engine::sdl
