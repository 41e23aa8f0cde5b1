/*
 * Turns a replay into a little-endian byte stream and back: mark, version, header fields, claimed
 * result, input runs, and last a 64-bit FNV-1a hash of all the bytes before it. The writer appends
 * to one growing buffer, while the reader walks a span by offset and throws replay_error naming
 * the field and where it stands. Decoding checks the hash first, then reads the fields in exactly
 * the order they were written, so a change to one side needs the same change on the other. The
 * limits are enforced on decoding only.
 */
#include "game/replay/replay_codec.hpp"

#include "engine/bit_cast.hpp"
#include "engine/frame_timing.hpp"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace velmaro {

namespace {

constexpr std::array<std::uint8_t, 4> magic{'V', 'R', 'P', 'L'};
constexpr std::size_t most_text_bytes = 64;
// Applies to keys, named presses and pointer presses separately, so one frame may hold up to 48 in
// all.
constexpr std::size_t most_presses_per_frame = 16;
constexpr std::uint8_t flag_autopilot = 1;
constexpr std::uint8_t flag_presses = 2;
constexpr std::uint8_t flag_keyboard_driver = 4; // from version 2 on
constexpr std::uint8_t flag_reactive_driver = 8; // from version 3 on, its delay follows
// The identity field names the simulation from version 4 on, the build before.
constexpr std::uint16_t first_simulation_identity_version = 4;
// Each version accepts only the flags it knew: the masks are 3, 7 and 15. A new flag needs a new
// version and its own mask, or older files would be read by the wrong rules.
constexpr std::uint8_t version_1_flags = flag_autopilot | flag_presses;
constexpr std::uint8_t version_2_flags = version_1_flags | flag_keyboard_driver;
constexpr std::uint8_t known_flags = version_2_flags | flag_reactive_driver;
// The reactive driver's delay a file may hold, in seconds.
constexpr float most_reaction_seconds = 1.0f;
// Has to grow with replay_objective, since a byte at or above it is refused.
constexpr std::uint8_t objective_count = 2;
constexpr std::uint8_t key_count = static_cast<std::uint8_t>(engine::last_key) + 1;
constexpr std::size_t checksum_bytes = 8;
// What a real run cannot exceed, checked before anything drives a file again: a player
// presses a few times a second at the most, and input that changes every frame costs 21
// bytes a frame; the allowances cover a short run's taps and the header.
constexpr std::uint64_t most_presses_per_second = 10;
constexpr std::uint64_t press_allowance = 100;
// The 21 bytes are 4 for the run length, 1 for the flags and 16 for the four axes; a reaction
// delay makes it 25, still under this limit.
constexpr std::uint64_t most_bytes_per_frame = 32;
constexpr std::uint64_t byte_allowance = 4096;
// A level loads at normal speed or in the result's slow motion, never paused or faster.
constexpr float most_start_time_scale = 1;
// The clock of a game left running for a year; a run's clock cannot be later.
constexpr double most_start_seconds = 366.0 * 24 * 60 * 60;
constexpr std::uint64_t fnv_offset = 14695981039346656037ULL;
constexpr std::uint64_t fnv_prime = 1099511628211ULL;

class writer {
public:
    void u8(std::uint8_t v) { bytes.push_back(v); }
    void u16(std::uint16_t v) { little(v, 2); }
    void u32(std::uint32_t v) { little(v, 4); }
    void u64(std::uint64_t v) { little(v, 8); }
    void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
    void f32(float v) { u32(engine::bit_cast<std::uint32_t>(v)); }
    void f64(double v) { u64(engine::bit_cast<std::uint64_t>(v)); }
    void count(std::size_t v) { u32(static_cast<std::uint32_t>(v)); }
    void text(const std::string& s) {
        count(s.size());
        bytes.insert(bytes.end(), s.begin(), s.end());
    }

    // Public so that the encoder can hash what has been written so far and then move the buffer
    // out.
    std::vector<std::uint8_t> bytes;

private:
    // Puts the lowest byte first whatever the machine's own byte order: 0x1234 in two bytes
    // becomes 34 12.
    void little(std::uint64_t v, int n) {
        for (int i = 0; i < n; ++i) {
            bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        }
    }
};

// Does not own the bytes, so they must outlive it. The offset only moves forward and never passes
// the end, because each read calls need first.
class reader {
public:
    explicit reader(std::span<const std::uint8_t> b) : bytes_(b) {}

    std::uint8_t u8(const char* field) { return static_cast<std::uint8_t>(little(field, 1)); }
    std::uint16_t u16(const char* field) { return static_cast<std::uint16_t>(little(field, 2)); }
    std::uint32_t u32(const char* field) { return static_cast<std::uint32_t>(little(field, 4)); }
    std::uint64_t u64(const char* field) { return little(field, 8); }
    std::int32_t i32(const char* field) { return static_cast<std::int32_t>(u32(field)); }
    float f32(const char* field) {
        // Taken before the read moves the offset on, so that the message points at the start of
        // the field.
        const std::size_t at = at_;
        const float v = engine::bit_cast<float>(u32(field));
        if (!std::isfinite(v)) {
            fail(field, at, "is not a finite number");
        }
        return v;
    }
    double f64(const char* field) {
        const std::size_t at = at_;
        const double v = engine::bit_cast<double>(u64(field));
        // Stricter than f32 because the doubles in this format are clock times, which cannot be
        // negative.
        if (!std::isfinite(v) || v < 0) {
            fail(field, at, "is not a finite number of seconds");
        }
        return v;
    }
    // Refuses a count above most before the caller loops or reads by it.
    std::uint32_t count(const char* field, std::size_t most) {
        const std::size_t at = at_;
        const std::uint32_t n = u32(field);
        if (n > most) {
            fail(field, at, std::to_string(n) + " is more than " + std::to_string(most));
        }
        return n;
    }
    std::string text(const char* field) {
        const std::uint32_t n = count(field, most_text_bytes);
        need(field, n);
        std::string s(reinterpret_cast<const char*>(bytes_.data() + at_), n);
        at_ += n;
        return s;
    }
    std::size_t offset() const { return at_; }
    // Static, so that checks made outside the class can report an offset they noted earlier, even
    // before a reader over the body exists.
    [[noreturn]] static void fail(const char* field, std::size_t at, const std::string& why) {
        throw replay_error(std::string(field) + " at offset " + std::to_string(at) + ": " + why);
    }

private:
    void need(const char* field, std::size_t n) const {
        // Subtracts instead of adding n to the offset: the offset is never past the end, so this
        // cannot wrap.
        if (bytes_.size() - at_ < n) {
            fail(field, at_,
                 "the file is truncated (" + std::to_string(bytes_.size() - at_) + " bytes left, " +
                     std::to_string(n) + " needed)");
        }
    }
    std::uint64_t little(const char* field, int n) {
        need(field, static_cast<std::size_t>(n));
        std::uint64_t v = 0;
        for (int i = 0; i < n; ++i) {
            // Widened to 64 bits before the shift, since shifting a promoted int by up to 56 bits
            // would be undefined.
            v |= std::uint64_t{bytes_[at_ + static_cast<std::size_t>(i)]} << (8 * i);
        }
        at_ += static_cast<std::size_t>(n);
        return v;
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

// The flags byte tells the reader which optional parts follow: the reaction delay, then the three
// press lists. Autopilot with one key down gives 1 | 2 = 3. A frame without presses stops after
// the axes and the delay, which saves the three counts.
void write_input(writer& w, const engine::frame_input& in) {
    const bool presses =
        !in.keys_down.empty() || !in.pointer_presses.empty() || !in.named_presses.empty();
    w.u8(static_cast<std::uint8_t>((in.autopilot ? flag_autopilot : 0) |
                                   (presses ? flag_presses : 0) |
                                   (in.keyboard_driver ? flag_keyboard_driver : 0) |
                                   (in.reactive_seconds > 0 ? flag_reactive_driver : 0)));
    w.f32(in.axes.throttle);
    w.f32(in.axes.steer);
    w.f32(in.axes.brake);
    w.f32(in.axes.handbrake);
    // Must stay the same condition as the one that sets flag_reactive_driver, or the reader would
    // take these four bytes for something else.
    if (in.reactive_seconds > 0) {
        w.f32(in.reactive_seconds);
    }
    if (!presses) {
        return;
    }
    w.count(in.keys_down.size());
    for (engine::key k : in.keys_down) {
        w.u8(static_cast<std::uint8_t>(k));
    }
    w.count(in.named_presses.size());
    for (const std::string& name : in.named_presses) {
        w.text(name);
    }
    w.count(in.pointer_presses.size());
    for (engine::vec2 p : in.pointer_presses) {
        w.f32(p.x);
        w.f32(p.y);
    }
}

// For messages: %g keeps a small value readable, where std::to_string would print 1e-09 as
// 0.000000.
std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof(text), "%g", v);
    return text;
}

std::uint64_t presses_of(const engine::frame_input& in) {
    return in.keys_down.size() + in.named_presses.size() + in.pointer_presses.size();
}

// Mirrors write_input; known is the mask of flags the file's version allows.
engine::frame_input read_input(reader& r, std::uint8_t known) {
    engine::frame_input in;
    const std::size_t at = r.offset();
    const std::uint8_t flags = r.u8("input flags");
    // An unknown flag could mean extra bytes follow, so the rest could not be read reliably. In
    // version 1, flags 5 leave bit 4 outside the mask 3 and are refused.
    if ((flags & ~known) != 0) {
        reader::fail("input flags", at, "unknown flags " + std::to_string(flags));
    }
    in.autopilot = (flags & flag_autopilot) != 0;
    in.keyboard_driver = (flags & flag_keyboard_driver) != 0;
    in.axes.throttle = r.f32("throttle");
    in.axes.steer = r.f32("steer");
    in.axes.brake = r.f32("brake");
    in.axes.handbrake = r.f32("handbrake");
    if ((flags & flag_reactive_driver) != 0) {
        const std::size_t delay_at = r.offset();
        in.reactive_seconds = r.f32("reaction seconds");
        // Zero is refused too, since the writer sets the flag only for a delay above zero.
        if (!(in.reactive_seconds > 0 && in.reactive_seconds <= most_reaction_seconds)) {
            reader::fail("reaction seconds", delay_at,
                         std::to_string(in.reactive_seconds) + " is not in (0, 1]");
        }
    }
    if ((flags & flag_presses) == 0) {
        return in;
    }
    const std::uint32_t keys = r.count("key count", most_presses_per_frame);
    for (std::uint32_t i = 0; i < keys; ++i) {
        const std::size_t key_at = r.offset();
        const std::uint8_t k = r.u8("key");
        // Checked before the cast, so that no value beyond last_key becomes an engine::key.
        if (k >= key_count) {
            reader::fail("key", key_at, "unknown key " + std::to_string(k));
        }
        in.keys_down.push_back(static_cast<engine::key>(k));
    }
    const std::uint32_t names = r.count("button press count", most_presses_per_frame);
    for (std::uint32_t i = 0; i < names; ++i) {
        in.named_presses.push_back(r.text("button name"));
    }
    const std::uint32_t points = r.count("pointer press count", most_presses_per_frame);
    for (std::uint32_t i = 0; i < points; ++i) {
        const float x = r.f32("pointer x");
        in.pointer_presses.push_back({x, r.f32("pointer y")});
    }
    // The writer sets the flag only when there is a press, so a frame without any has just one
    // valid form. The sum is at most 48 and cannot overflow.
    if (keys + names + points == 0) {
        reader::fail("input flags", at, "says presses follow, and none do");
    }
    return in;
}

} // namespace

// FNV-1a: xor each byte in, then multiply, with the product wrapping modulo 2^64. Empty input
// gives fnv_offset. Files store the result as their checksum, so changing this function makes
// existing ones unreadable.
std::uint64_t fingerprint_of(std::span<const std::uint8_t> bytes) {
    std::uint64_t h = fnv_offset;
    for (std::uint8_t b : bytes) {
        h = (h ^ b) * fnv_prime;
    }
    return h;
}

namespace {

// Everything before the objective.
void write_clock_and_before(writer& w, const replay& r) {
    // Replaces whatever the buffer held, so this has to be the first thing written.
    w.bytes.assign(magic.begin(), magic.end());
    w.u16(replay_format_version);
    w.text(r.simulation);
    w.text(r.level);
    w.u64(r.seed);
    w.i32(r.car);
    w.i32(r.upgrade);
    w.u64(r.track_fingerprint);
    w.f32(r.frame_seconds);
    w.f64(r.start_time);
    w.f64(r.start_accumulator);
    w.f32(r.start_time_scale);
}

} // namespace

// Measured by writing the prefix, because the two texts vary in length. The fixed parts take 62
// bytes, so texts of 10 and 5 bytes put the objective at offset 77.
std::size_t replay_objective_offset(const replay& r) {
    writer w;
    write_clock_and_before(w, r);
    return w.bytes.size();
}

// Writes the current version only; older ones are just read. The too_long mark is not stored, so a
// decoded replay has it false.
std::vector<std::uint8_t> encode_replay(const replay& r) {
    writer w;
    write_clock_and_before(w, r);
    w.u8(static_cast<std::uint8_t>(r.objective));
    w.i32(r.total);
    w.u32(r.frames);
    w.count(r.runs.size());
    for (const input_run& run : r.runs) {
        w.u32(run.frames);
        write_input(w, run.input);
    }
    // The hash is computed before u64 appends it, so it covers everything but itself. Nothing may
    // be written after it.
    w.u64(fingerprint_of(w.bytes));
    // A member of a local is not moved implicitly; without std::move the buffer would be copied.
    return std::move(w.bytes);
}

replay decode_replay(std::span<const std::uint8_t> bytes) {
    // The size goes first because std::equal reads four bytes from the input without knowing where
    // it ends.
    if (bytes.size() < magic.size() || !std::equal(magic.begin(), magic.end(), bytes.begin())) {
        throw replay_error("not a replay file (it does not begin with \"VRPL\")");
    }
    // Below 8 bytes the subtraction that follows would wrap around.
    if (bytes.size() < magic.size() + checksum_bytes) {
        reader::fail("checksum", bytes.size(), "the file is truncated");
    }
    const auto body = bytes.first(bytes.size() - checksum_bytes);
    reader tail(bytes.last(checksum_bytes));
    if (tail.u64("checksum") != fingerprint_of(body)) {
        reader::fail("checksum", body.size(),
                     "does not match the content: the file is damaged or truncated");
    }
    reader r(body);
    // Already compared above; read again only to step over it.
    r.u32("mark");
    const std::size_t version_at = r.offset();
    const std::uint16_t version = r.u16("format version");
    if (version < oldest_replay_format_version || version > replay_format_version) {
        reader::fail("format version", version_at,
                     std::to_string(version) + " is not " +
                         std::to_string(oldest_replay_format_version) + " to " +
                         std::to_string(replay_format_version));
    }
    const std::uint8_t known = version == 1   ? version_1_flags
                               : version == 2 ? version_2_flags
                                              : known_flags;
    replay out;
    // The field has the same form in every version; only its name in error messages changes. The
    // replay does not keep the version, so a caller cannot tell from it which kind of identity it
    // holds.
    out.simulation = r.text(version < first_simulation_identity_version ? "build identity"
                                                                        : "simulation identity");
    out.level = r.text("level");
    out.seed = r.u64("seed");
    out.car = r.i32("car");
    out.upgrade = r.i32("upgrade");
    out.track_fingerprint = r.u64("track fingerprint");
    const std::size_t dt_at = r.offset();
    out.frame_seconds = r.f32("frame seconds");
    // Must be above zero and at most one, since the press limit below is worked out from it.
    if (!(out.frame_seconds > 0 && out.frame_seconds <= 1)) {
        reader::fail("frame seconds", dt_at,
                     number(static_cast<double>(out.frame_seconds)) + " is not in (0, 1]");
    }
    const std::size_t time_at = r.offset();
    out.start_time = r.f64("start time");
    if (out.start_time > most_start_seconds) {
        reader::fail("start time", time_at,
                     number(out.start_time) + " is later than a year of play");
    }
    const std::size_t accumulator_at = r.offset();
    out.start_accumulator = r.f64("start accumulator");
    if (out.start_accumulator >= static_cast<double>(engine::fixed_step_seconds)) {
        reader::fail("start accumulator", accumulator_at,
                     number(out.start_accumulator) + " is not less than the fixed step");
    }
    const std::size_t scale_at = r.offset();
    out.start_time_scale = r.f32("start time scale");
    if (!(out.start_time_scale > 0 && out.start_time_scale <= most_start_time_scale)) {
        reader::fail("start time scale", scale_at,
                     number(static_cast<double>(out.start_time_scale)) + " is not in (0, 1]");
    }
    const std::size_t objective_at = r.offset();
    const std::uint8_t objective = r.u8("objective");
    if (objective >= objective_count) {
        reader::fail("objective", objective_at, "unknown objective " + std::to_string(objective));
    }
    out.objective = static_cast<replay_objective>(objective);
    out.total = r.i32("total");
    const std::size_t frames_at = r.offset();
    out.frames = r.count("frames", most_replay_frames);
    // Counts the whole file with its checksum, and comes before the runs are read. A claim of 100
    // frames allows 4096 + 3200 = 7296 bytes.
    if (bytes.size() > byte_allowance + most_bytes_per_frame * out.frames) {
        reader::fail("frames", frames_at,
                     std::to_string(bytes.size()) + " bytes for " + std::to_string(out.frames) +
                         " frames is more than " + std::to_string(most_bytes_per_frame) +
                         " a frame");
    }
    // Presses come once a frame for each frame of their run.
    const double run_seconds =
        static_cast<double>(out.frames) * static_cast<double>(out.frame_seconds);
    // Grows with the length of the run: 3840 frames of 1/64 s last 60 s and allow 100 + 600 = 700
    // presses.
    const auto most_presses =
        press_allowance + static_cast<std::uint64_t>(run_seconds * most_presses_per_second);
    std::uint64_t presses = 0;
    // A run holds at least one frame, so there cannot be more runs than frames; this also bounds
    // the reserve below.
    const std::uint32_t runs = r.count("run count", out.frames);
    std::uint64_t summed = 0;
    out.runs.reserve(runs);
    for (std::uint32_t i = 0; i < runs; ++i) {
        const std::size_t run_at = r.offset();
        const std::uint32_t n = r.u32("run length");
        if (n == 0) {
            reader::fail("run length", run_at, "a run of no frames");
        }
        // Summed in 64 bits, so a huge run length cannot wrap around and slip under the claimed
        // frames.
        summed += n;
        if (summed > out.frames) {
            reader::fail("run length", run_at,
                         "the runs hold more than the " + std::to_string(out.frames) + " frames");
        }
        out.runs.push_back({n, read_input(r, known)});
        // A press in a run counts once for each of its frames: two keys over 50 frames add 100.
        // Checking after each run stops at the first one over the limit.
        presses += presses_of(out.runs.back().input) * n;
        if (presses > most_presses) {
            reader::fail("run length", run_at,
                         "more than " + std::to_string(most_presses) + " presses in " +
                             number(run_seconds) + " s of run");
        }
    }
    // The loop refuses too many frames; this catches runs that add up to fewer than claimed.
    if (summed != out.frames) {
        reader::fail("frames", frames_at,
                     std::to_string(out.frames) + " claimed, the runs hold " +
                         std::to_string(summed));
    }
    // The checksum covers extra bytes as well, so it would not reveal them; the body has to end
    // exactly with the last run.
    if (r.offset() != body.size()) {
        reader::fail("end", r.offset(), "unexpected bytes after the last run");
    }
    return out;
}

} // namespace velmaro
