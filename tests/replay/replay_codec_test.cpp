/*
 * Checks how a replay is recorded, written to bytes, read back and refused. Replays are built
 * through record(), which joins equal neighbouring frames into runs; tests then change either the
 * replay before encoding or the bytes after it, and match the decoder's message through refusal().
 * A checksum in the last eight bytes covers everything before it, so an edit meant to reach a
 * later check must be followed by reseal(). The closing test covers which of two runs is the
 * better.
 */
#include "engine/bit_cast.hpp"
#include "game/replay/replay_codec.hpp"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace velmaro {
namespace {

// 103 frames in three runs: 100 of steady driving, one tap, two of autopilot. Tests below rely on
// these counts and on the order of the runs.
replay sample() {
    replay r;
    r.simulation = "velmaro-sim-0123456789abcdef";
    r.level = "Level0";
    // Needs more than 32 bits, so a narrower field would lose its upper half.
    r.seed = 0x1234567890abcdefULL;
    r.car = 2;
    r.upgrade = 1;
    r.track_fingerprint = 42;
    r.frame_seconds = 1.0f / 60.0f;
    r.total = 2150;
    engine::frame_input drive;
    drive.axes = {1, -0.25f, 0, 0};
    engine::frame_input tap;
    // Carries a named press, a key and a pointer press, so each kind goes through the codec.
    tap.named_presses = {"Tap_ToContinue"};
    tap.keys_down = {engine::key::back};
    tap.pointer_presses = {{960, 540}};
    for (int i = 0; i < 100; ++i) {
        r.record(drive);
    }
    r.record(tap);
    engine::frame_input pilot;
    pilot.autopilot = true;
    r.record(pilot);
    r.record(pilot);
    return r;
}

// The sample with a stretch driven by the keyboard-limited driver at its end.
replay with_keyboard_driver() {
    // Adds a fourth run of two frames that differs from the default input in the keyboard flag
    // alone.
    replay r = sample();
    engine::frame_input keys;
    keys.keyboard_driver = true;
    r.record(keys);
    r.record(keys);
    return r;
}

// Two reaction times of the reactive driver after the sample: each a run of its own.
replay with_reactive_driver() {
    // Adds one quick frame and two slow ones, making five runs. The slow run has to stay last: a
    // test below finds its reaction time by counting back from the end of the file.
    replay r = sample();
    engine::frame_input quick;
    quick.reactive_seconds = 0.15f;
    engine::frame_input slow;
    slow.reactive_seconds = 0.25f;
    r.record(quick);
    r.record(slow);
    r.record(slow);
    return r;
}

// Gives the decoder's message, or "accepted". Only replay_error is caught, so any other exception
// fails the test. The bytes are encoded before the call, outside the try, which means a refusal
// seen here comes from decoding.
std::string refusal(const std::vector<std::uint8_t>& bytes) {
    try {
        decode_replay(bytes);
    } catch (const replay_error& e) {
        return e.what();
    }
    return "accepted";
}

// Rewrites the trailing checksum so only the edited field is wrong.
void reseal(std::vector<std::uint8_t>& bytes) {
    // The sum covers all but the last eight bytes and is stored there with its lowest byte first.
    // The file must be at least eight bytes long.
    const std::uint64_t sum =
        fingerprint_of(std::span(bytes).first(bytes.size() - sizeof(std::uint64_t)));
    for (std::size_t i = 0; i < sizeof(std::uint64_t); ++i) {
        bytes[bytes.size() - sizeof(std::uint64_t) + i] = static_cast<std::uint8_t>(sum >> (8 * i));
    }
}

// 100 + 1 + 2 = 103: the total counts frames, not runs.
TEST(ReplayCodec, RecordingJoinsEqualFramesIntoRuns) {
    const replay r = sample();
    ASSERT_EQ(r.runs.size(), 3u);
    EXPECT_EQ(r.runs[0].frames, 100u);
    EXPECT_EQ(r.runs[1].frames, 1u);
    EXPECT_EQ(r.runs[2].frames, 2u);
    EXPECT_EQ(r.frames, 103u);
}

// A run longer than a replay may hold keeps no input past the limit (it grew by a run a
// frame for as long as the level went on) and says it is too long; one frame short is not.
TEST(ReplayCodec, RecordingStopsAtTheFramesAReplayHolds) {
    // Alternating left and right means no two neighbouring frames are equal, so every frame
    // becomes a run of its own and the number of runs must equal the number of frames kept.
    engine::frame_input left;
    left.axes.steer = -1;
    engine::frame_input right;
    right.axes.steer = 1;
    // The limit itself still fits. Only a frame beyond it sets too_long, and in the last case the
    // 1000 extra frames are dropped.
    const struct {
        std::uint32_t recorded;
        std::uint32_t kept;
        bool too_long;
    } cases[] = {
        {most_replay_frames - 1, most_replay_frames - 1, false},
        {most_replay_frames, most_replay_frames, false},
        {most_replay_frames + 1000, most_replay_frames, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.recorded);
        replay r;
        for (std::uint32_t i = 0; i < c.recorded; ++i) {
            r.record(i % 2 == 0 ? left : right);
        }
        EXPECT_EQ(r.frames, c.kept);
        EXPECT_EQ(r.runs.size(), c.kept);
        EXPECT_EQ(r.too_long, c.too_long);
    }
}

// Compares field by field, so that a failure names what was lost on the way.
TEST(ReplayCodec, RoundTripKeepsEveryField) {
    const replay r = sample();
    const replay back = decode_replay(encode_replay(r));
    EXPECT_EQ(back.simulation, r.simulation);
    EXPECT_EQ(back.level, r.level);
    EXPECT_EQ(back.seed, r.seed);
    EXPECT_EQ(back.car, r.car);
    EXPECT_EQ(back.upgrade, r.upgrade);
    EXPECT_EQ(back.track_fingerprint, r.track_fingerprint);
    EXPECT_EQ(back.frame_seconds, r.frame_seconds);
    EXPECT_EQ(back.objective, r.objective);
    EXPECT_EQ(back.total, r.total);
    EXPECT_EQ(back.frames, r.frames);
    ASSERT_EQ(back.runs.size(), r.runs.size());
    for (std::size_t i = 0; i < r.runs.size(); ++i) {
        EXPECT_EQ(back.runs[i].frames, r.runs[i].frames);
        EXPECT_TRUE(same_input(back.runs[i].input, r.runs[i].input)) << "run " << i;
    }
    // Encoding the decoded replay must give the same bytes, which also takes in what is not
    // compared by name above.
    EXPECT_EQ(encode_replay(back), encode_replay(r));
}

TEST(ReplayCodec, TheKeyboardDriverIsARunOfItsOwn) {
    const replay r = with_keyboard_driver();
    ASSERT_EQ(r.runs.size(), 4u);
    // The autopilot's run and the keyboard's hold the same axes; the driver alone must keep them
    // from being joined.
    EXPECT_FALSE(same_input(r.runs[2].input, r.runs[3].input));
    const replay back = decode_replay(encode_replay(r));
    ASSERT_EQ(back.runs.size(), 4u);
    EXPECT_TRUE(back.runs[3].input.keyboard_driver);
    EXPECT_FALSE(back.runs[3].input.autopilot);
    // The flag must not spread to the run before it.
    EXPECT_FALSE(back.runs[2].input.keyboard_driver);
    EXPECT_EQ(back.runs[3].frames, 2u);
}

// Run 2 is the autopilot's, with no reaction time; runs 3 and 4 differ in nothing but theirs. The
// times are compared exactly, as their bits are stored and not a rounded text.
TEST(ReplayCodec, TheReactiveDriverKeepsItsReactionTime) {
    const replay r = with_reactive_driver();
    ASSERT_EQ(r.runs.size(), 5u);
    const replay back = decode_replay(encode_replay(r));
    ASSERT_EQ(back.runs.size(), 5u);
    EXPECT_EQ(back.runs[2].input.reactive_seconds, 0.0f);
    EXPECT_EQ(back.runs[3].input.reactive_seconds, 0.15f);
    EXPECT_EQ(back.runs[4].input.reactive_seconds, 0.25f);
    EXPECT_EQ(back.runs[4].frames, 2u);
    EXPECT_FALSE(back.runs[4].input.keyboard_driver);
    EXPECT_EQ(encode_replay(back), encode_replay(r));
}

// The reaction time follows the reactive driver's flag: the last run's, in the last bytes
// before the checksum.
TEST(ReplayCodec, AReactionTimeOutOfRangeIsRefusedWhereItLies) {
    // Zero, which is no reaction time at all although the flag is set, then a negative value and
    // one above the range.
    const float bad[] = {0.0f, -0.2f, 1.5f};
    for (float seconds : bad) {
        SCOPED_TRACE(seconds);
        auto bytes = encode_replay(with_reactive_driver());
        // Twelve bytes from the end, eight of checksum and four of float: in a file of 200 bytes
        // it would be 188.
        const std::size_t at = bytes.size() - sizeof(std::uint64_t) - sizeof(float);
        const auto raw = engine::bit_cast<std::uint32_t>(seconds);
        for (std::size_t i = 0; i < sizeof(float); ++i) {
            bytes[at + i] = static_cast<std::uint8_t>(raw >> (8 * i));
        }
        // With a stale checksum the file would be refused as damaged, and the range check would go
        // untested.
        reseal(bytes);
        const std::string why = refusal(bytes);
        EXPECT_NE(why.find("reaction seconds at offset " + std::to_string(at)), std::string::npos)
            << why;
    }
}

// The same bytes under an older layout: version 1 had no keyboard driver, version 2 no
// reactive one, and versions 1 to 3 named the build where 4 names the simulation.
std::vector<std::uint8_t> as_version(std::vector<std::uint8_t> bytes, std::uint8_t version) {
    // The version takes two bytes, low byte first. Only the label changes, so the result is a
    // proper old file just when the replay uses nothing newer than that version. The vector is a
    // copy, and the caller's bytes stay as they were.
    bytes[4] = version;
    bytes[5] = 0;
    reseal(bytes);
    return bytes;
}
TEST(ReplayCodec, OlderVersionsAreReadTheirIdentityAsItStands) {
    replay r = with_keyboard_driver();
    // An identity in the form of a build's name. It has to come back letter for letter, neither
    // translated nor refused by the decoder.
    r.simulation = "velmaro 0.1.0 0123456789ab";
    const replay old = decode_replay(as_version(encode_replay(r), 3));
    EXPECT_EQ(old.simulation, r.simulation);
    EXPECT_EQ(old.total, r.total);
    ASSERT_EQ(old.runs.size(), r.runs.size());
    EXPECT_TRUE(old.runs[3].input.keyboard_driver);
    // Uses the plain sample, because version 1 cannot hold the keyboard run.
    EXPECT_EQ(decode_replay(as_version(encode_replay(sample()), 1)).simulation,
              sample().simulation);
}

TEST(ReplayCodec, Version1FilesAreStillReadWithoutTheKeyboardFlag) {
    const replay old = decode_replay(as_version(encode_replay(sample()), 1));
    const replay r = sample();
    ASSERT_EQ(old.runs.size(), r.runs.size());
    for (std::size_t i = 0; i < r.runs.size(); ++i) {
        EXPECT_TRUE(same_input(old.runs[i].input, r.runs[i].input)) << "run " << i;
    }
    // The same flag that version 4 accepts has to be refused under version 1, not skipped:
    // dropping it would replay those frames without their driver.
    const std::string why = refusal(as_version(encode_replay(with_keyboard_driver()), 1));
    EXPECT_NE(why.find("input flags at offset"), std::string::npos) << why;
    EXPECT_NE(why.find("unknown flags 4"), std::string::npos) << why;
}

TEST(ReplayCodec, Version2FilesAreStillReadWithoutTheReactiveDriver) {
    // Version 2 knows the keyboard's flag, 4, but not the reactive driver's, 8, so each side of
    // that border is tried.
    const replay old = decode_replay(as_version(encode_replay(with_keyboard_driver()), 2));
    ASSERT_EQ(old.runs.size(), 4u);
    EXPECT_TRUE(old.runs[3].input.keyboard_driver);
    const std::string why = refusal(as_version(encode_replay(with_reactive_driver()), 2));
    EXPECT_NE(why.find("unknown flags 8"), std::string::npos) << why;
}

TEST(ReplayCodec, EveryTruncationIsRefusedWithAReason) {
    const auto bytes = encode_replay(sample());
    // Tries every length from the empty file to one byte short. Any exception other than
    // replay_error, such as one from reading past the end, would fail the test.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        const std::string why = refusal({bytes.begin(), bytes.begin() + static_cast<long>(n)});
        EXPECT_NE(why, "accepted") << n << " bytes";
        // rfind from position 0 asks whether the message starts with the prefix.
        EXPECT_EQ(why.rfind("replay: ", 0), 0u) << why;
    }
}

TEST(ReplayCodec, AFlippedByteIsDamage) {
    auto bytes = encode_replay(sample());
    // One bit is changed and the checksum is left alone, so the mismatch between them is what the
    // decoder has to notice.
    bytes[30] ^= 0x01;
    EXPECT_NE(refusal(bytes).find("damaged"), std::string::npos) << refusal(bytes);
}

TEST(ReplayCodec, ForeignAndMalformedFilesNameTheirFault) {
    const auto good = encode_replay(sample());
    struct edit_case {
        const char* name;
        std::size_t offset;
        std::uint8_t value;
        const char* expected;
    };
    // Offsets in the sample: mark 0..3, version 4..5, identity length 6..9.
    const edit_case cases[] = {
        {"foreign mark", 0, 'P', "not a replay file"},
        {"newer version", 4, 5, "format version at offset 4: 5 is not 1 to 4"},
        {"identity too long", 8, 1, "simulation identity at offset 6"},
    };
    for (const auto& c : cases) {
        auto bytes = good;
        bytes[c.offset] = c.value;
        // The new checksum leaves the edited field as the only thing wrong.
        reseal(bytes);
        EXPECT_NE(refusal(bytes).find(c.expected), std::string::npos)
            << c.name << ": " << refusal(bytes);
    }
    // Refused as it is: an empty file is too short to be resealed.
    EXPECT_NE(refusal({}).find("not a replay file"), std::string::npos);
}

// Writes v little-endian over bytes[at...] and reseals.
template <class T> void overwrite(std::vector<std::uint8_t>& bytes, std::size_t at, T v) {
    // memcpy fills the first bytes of raw, which are the low ones on a little-endian machine, and
    // the loop writes them out from the low end: four for a float, eight for a double. T must not
    // be wider than raw.
    std::uint64_t raw = 0;
    std::memcpy(&raw, &v, sizeof(T));
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        bytes[at + i] = static_cast<std::uint8_t>(raw >> (8 * i));
    }
    reseal(bytes);
}

TEST(ReplayCodec, HeaderValuesNoRunCouldHaveAreRefusedNamingTheField) {
    const replay r = sample();
    // The clock and the time scale stand right before the objective.
    const std::size_t scale_at = replay_objective_offset(r) - 4;
    // Counts back over a float and two doubles. If the objective stood at 100, the scale would be
    // at 96, the accumulator at 88 and the time at 80. A field added among them moves these
    // offsets.
    const std::size_t accumulator_at = scale_at - 8;
    const std::size_t time_at = accumulator_at - 8;
    struct header_case {
        const char* name;
        std::size_t at;
        double value;
        // Tells the width to write: eight bytes written over the four-byte scale would run on into
        // the objective.
        bool is_f32;
        std::string expected;
    };
    // Both ends are tried: a scale of 0 lies outside the range and 2 above it, and an accumulator
    // equal to the fixed step of 0.02 is refused just as 0.5 is.
    const header_case cases[] = {
        {"paused at the load", scale_at, 0.0, true,
         "start time scale at offset " + std::to_string(scale_at) + ": 0 is not in (0, 1]"},
        {"twice as fast", scale_at, 2.0, true, "start time scale at offset"},
        {"a clock of 1e300 s", time_at, 1e300, false,
         "start time at offset " + std::to_string(time_at) + ": 1e+300 is later than"},
        {"half a second not yet stepped", accumulator_at, 0.5, false,
         "start accumulator at offset " + std::to_string(accumulator_at) +
             ": 0.5 is not less than the fixed step"},
        {"a whole fixed step not yet stepped", accumulator_at, 0.02, false,
         "start accumulator at offset"},
    };
    for (const auto& c : cases) {
        auto bytes = encode_replay(r);
        if (c.is_f32) {
            overwrite(bytes, c.at, static_cast<float>(c.value));
        } else {
            overwrite(bytes, c.at, c.value);
        }
        EXPECT_NE(refusal(bytes).find(c.expected), std::string::npos)
            << c.name << ": " << refusal(bytes);
    }
    // The values a level loads with: the result's slow motion, a step all but due.
    replay slow = r;
    // Just inside the limits: 0.0199 is less than the step of 0.02, and the clock stands at 30
    // days, 2592000 seconds.
    slow.start_time_scale = 0.2f;
    slow.start_accumulator = 0.0199;
    slow.start_time = 3600.0 * 24 * 30;
    EXPECT_EQ(refusal(encode_replay(slow)), "accepted");
}

TEST(ReplayCodec, BytesAfterTheRunsAreRefused) {
    auto bytes = encode_replay(sample());
    // Where the checksum started before the insertion, and so where the first surplus byte lies
    // afterwards.
    const std::size_t end = bytes.size() - sizeof(std::uint64_t);
    bytes.insert(bytes.end() - sizeof(std::uint64_t), {0, 0, 0, 0});
    reseal(bytes);
    EXPECT_NE(refusal(bytes).find("end at offset " + std::to_string(end)), std::string::npos)
        << refusal(bytes);
    auto after_checksum = encode_replay(sample());
    // A byte behind the checksum shifts what is read as the last eight bytes. Only the refusal is
    // asked for here, not its wording.
    after_checksum.push_back(0);
    EXPECT_NE(refusal(after_checksum), "accepted");
}

// An hour of frames, each frame's input different from the last.
replay hour_of_changing_input() {
    replay r = sample();
    // The runs and the frame count are cleared together, since the decoder refuses a file where
    // they disagree.
    r.runs.clear();
    r.frames = 0;
    engine::frame_input in;
    for (std::uint32_t i = 0; i < most_replay_frames; ++i) {
        // Steer goes 0, 1, 0, 1, so no frame joins the one before it.
        in.axes.steer = static_cast<float>(i % 2);
        r.record(in);
    }
    return r;
}

TEST(ReplayCodec, FilesHeavierThanAnyRealRunAreRefusedBeforeTheyAreDrivenAgain) {
    // A real run at its heaviest: input changing every frame for an hour, and taps.
    replay real = hour_of_changing_input();
    // Each run here is a single frame, so a step of 3600 gives one tap a minute at 60 frames a
    // second. Editing the runs directly is sound for the same reason: one press stays one press.
    for (std::size_t i = 0; i < real.runs.size(); i += 3600) {
        real.runs[i].input.named_presses = {"Tap_ToContinue"};
    }
    EXPECT_EQ(refusal(encode_replay(real)), "accepted");

    // Every frame carrying the most presses a frame may hold.
    replay heavy = sample();
    heavy.runs.clear();
    heavy.frames = 0;
    engine::frame_input stuffed;
    // Sixteen keys, sixteen names of 64 letters and sixteen pointer presses in one frame.
    stuffed.keys_down.assign(16, engine::key::back);
    stuffed.named_presses.assign(16, std::string(64, 'x'));
    stuffed.pointer_presses.assign(16, {1, 1});
    for (int i = 0; i < 600; ++i) {
        // Changing the steer keeps the 600 frames apart, so the whole load is written out for each
        // of them.
        stuffed.axes.steer = static_cast<float>(i % 2);
        heavy.record(stuffed);
    }
    EXPECT_NE(refusal(encode_replay(heavy)).find("is more than 32 a frame"), std::string::npos)
        << refusal(encode_replay(heavy));

    // Small, but a press every frame for a minute: a run of one input repeats its presses.
    replay pressing = sample();
    pressing.runs.clear();
    pressing.frames = 0;
    engine::frame_input tap;
    tap.keys_down = {engine::key::back};
    // The 3600 equal frames join into one run, which makes a tiny file, yet driving it would press
    // the key 3600 times in 60 seconds. The limit therefore has to count presses times frames, not
    // bytes.
    for (int i = 0; i < 3600; ++i) {
        pressing.record(tap);
    }
    ASSERT_EQ(pressing.runs.size(), 1u);
    EXPECT_NE(refusal(encode_replay(pressing)).find("more than 700 presses in 60 s of run"),
              std::string::npos)
        << refusal(encode_replay(pressing));
}

TEST(ReplayCodec, RunsMustAddUpToTheFrames) {
    replay r = sample();
    // The runs hold 103 frames. Claiming 50 makes them run over, claiming 200 makes them fall
    // short, and the two are reported differently.
    r.frames = 50;
    EXPECT_NE(refusal(encode_replay(r)).find("more than the 50 frames"), std::string::npos)
        << refusal(encode_replay(r));
    r.frames = 200;
    EXPECT_NE(refusal(encode_replay(r)).find("200 claimed, the runs hold 103"), std::string::npos)
        << refusal(encode_replay(r));
}

TEST(ReplayCodec, NonFiniteAxesAreRefused) {
    replay r = sample();
    // The NaN is written out as it stands, under a valid checksum, so the decoder's own check of
    // the axis is what has to stop it.
    r.runs[0].input.axes.steer = std::numeric_limits<float>::quiet_NaN();
    EXPECT_NE(refusal(encode_replay(r)).find("steer at offset"), std::string::npos)
        << refusal(encode_replay(r));
}

TEST(ReplayCodec, BestRunByTheObjective) {
    replay a = sample();
    replay b = sample();
    // By default the higher total wins, and only if strictly higher: a run does not beat its
    // equal.
    b.total = a.total + 1;
    EXPECT_TRUE(b.beats(a));
    EXPECT_FALSE(a.beats(a));
    a.objective = b.objective = replay_objective::time;
    // Makes b one frame longer, 104 against 103. It still has the higher total, so a winning shows
    // that the time objective looks at the frames instead.
    b.record({});
    EXPECT_TRUE(a.beats(b));
    EXPECT_FALSE(b.beats(a));
}

} // namespace
} // namespace velmaro
