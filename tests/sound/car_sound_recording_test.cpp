#include "content/art/game_sounds.hpp"
#include "content/level_run.hpp"
#include "content/loading/car_catalog.hpp"
#include "engine/backend/sdl/sound_recording.hpp"
#include "engine/game_object.hpp"
#include "engine/physics/colliders.hpp"
#include "engine/rigid_body.hpp"
#include "game/sound/play_sound.hpp"
#include "sound/wav_measures.hpp"
#include "support/scratch_dir.hpp"
#include "vehicle/flat_track.hpp"
#include "vehicle/vehicle_controller.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <numeric>
#include <vector>

// The car's sound as a player hears it: the mixer's output of a run recorded into a WAV file,
// read back and measured a tenth of a second at a time against what the car did.
namespace {

constexpr double engine_base_hz = 55; // the engine loop's fundamental at pitch 1
// The skid's steady tone, and how far beside it the noise under it is measured.
constexpr double squeal_hz = 1875;
constexpr double beside_hz = 30;

// What the car asked of its sounds on a frame.
struct frame_log {
    int gear = 0;
    double engine_pitch = 0;
    double skid_volume = 0;    // 0 while the skid is not playing
    double slip = 0;           // the larger rear sideways slip
    std::size_t sound_end = 0; // sample frames recorded by the end of the frame
};

// One tenth of a second of the recording and the frames that made it.
struct window {
    double start = 0; // seconds
    int gear = 0;
    double lowest_pitch = 0; // asked of the engine over the window
    double highest_pitch = 0;
    double lowest_skid = 0;
    double highest_skid = 0;
    double slip = 0;   // mean
    double pitch = 0;  // measured
    double squeal = 0; // measured: the tone above the noise beside it
};

const engine::audio_source* sound_of(const engine::game_object& car, const char* clip) {
    for (const auto* s : car.get_all<engine::audio_source>()) {
        if (s->clip && s->clip->name == clip) {
            return s;
        }
    }
    return nullptr;
}

std::vector<window> measure(const sound_test::wav_sound& wav, const std::vector<frame_log>& log) {
    constexpr std::size_t decimation = 8; // the engine's first harmonics stay far below
    const std::vector<float> low = sound_test::decimated(wav.mono, decimation);
    const double low_rate = static_cast<double>(wav.rate) / decimation;
    const std::size_t size = static_cast<std::size_t>(wav.rate) / 10;
    std::vector<window> out;
    std::size_t first = 0;
    for (std::size_t from = 0; from + size <= wav.mono.size(); from += size) {
        window w;
        w.start = static_cast<double>(from) / wav.rate;
        std::size_t last = first;
        while (last + 1 < log.size() && log[last].sound_end < from + size) {
            ++last;
        }
        if (last >= log.size()) {
            break;
        }
        w.gear = log[last].gear;
        w.lowest_pitch = w.highest_pitch = log[last].engine_pitch;
        w.lowest_skid = w.highest_skid = log[last].skid_volume;
        double slip = 0;
        for (std::size_t i = first; i <= last; ++i) {
            const double pitch = log[i].engine_pitch;
            const double skid = log[i].skid_volume;
            w.lowest_pitch = std::min(w.lowest_pitch, pitch);
            w.highest_pitch = std::max(w.highest_pitch, pitch);
            w.lowest_skid = std::min(w.lowest_skid, skid);
            w.highest_skid = std::max(w.highest_skid, skid);
            slip += log[i].slip;
        }
        w.slip = slip / static_cast<double>(last - first + 1);
        w.pitch = sound_test::pitch_of(low, from / decimation, size / decimation, low_rate,
                                       engine_base_hz, 0.5, 2.3);
        const auto at = [&](double hz) {
            return sound_test::amplitude_at(wav.mono, from, size, hz, wav.rate);
        };
        const double noise = (at(squeal_hz - beside_hz) + at(squeal_hz + beside_hz)) / 2;
        w.squeal = std::max(0.0, at(squeal_hz) - noise);
        out.push_back(w);
        first = last + 1;
    }
    return out;
}

// Runs the frames, recording each, and measures what was written and read back.
std::vector<window> recorded(engine::sdl::sound_recording& recording,
                             const engine::game_object& car, int frames,
                             const std::function<void(int)>& frame,
                             const std::filesystem::path& file) {
    const auto* engine_sound = sound_of(car, "engine");
    const auto* skid_sound = sound_of(car, "skid");
    const auto* controller = car.get<vehicle::vehicle_controller>();
    EXPECT_TRUE(engine_sound != nullptr && skid_sound != nullptr && controller != nullptr);
    if (engine_sound == nullptr || skid_sound == nullptr || controller == nullptr) {
        return {};
    }
    std::vector<frame_log> log;
    for (int i = 0; i < frames; ++i) {
        frame(i);
        recording.after_frame();
        const float slip =
            std::max(std::abs(controller->slip(vehicle::wheel::rear_left).sideways_slip),
                     std::abs(controller->slip(vehicle::wheel::rear_right).sideways_slip));
        log.push_back({controller->current_gear(), static_cast<double>(engine_sound->pitch),
                       skid_sound->is_playing() ? static_cast<double>(skid_sound->volume) : 0.0,
                       static_cast<double>(slip), recording.samples().size() / 2});
    }
    recording.write(file);
    const sound_test::wav_sound wav = sound_test::read_wav(file);
    EXPECT_EQ(wav.rate, recording.rate());
    return measure(wav, log);
}

// 42 s of Level0, a lap, driven by the autopilot, the game's music off so that the car is heard
// alone (its bass would sit among the engine's harmonics).
const std::vector<window>& level0_lap() {
    static const std::vector<window> windows = [] {
        content::test::level_run run("car_sound_lap");
        engine::sdl::sound_recording recording(run.world());
        run.start_level("Level0");
        velmaro::PlaySound::instance.require().PauseBgMusic();
        constexpr int lap_frames = 2500;
        return recorded(
            recording, *run.level().current_car.get(), lap_frames, [&](int) { run.frame(); },
            run.data_dir() / "lap.wav");
    }();
    return windows;
}

// The pitch asked of the engine is steady over the window (no shift inside it).
bool steady(const window& w) {
    constexpr double steady_share = 1.02;
    return w.gear > 0 && w.highest_pitch < w.lowest_pitch * steady_share;
}

TEST(CarSound, RecordedEnginePitchFollowsTheRevsRisingThroughEachGearAndDroppingAtEachShift) {
    const std::vector<window>& lap = level0_lap();
    ASSERT_GT(lap.size(), 300u);
    int steady_windows = 0;
    int off_pitch = 0;
    for (const window& w : lap) {
        if (steady(w)) {
            ++steady_windows;
            const double asked = (w.lowest_pitch + w.highest_pitch) / 2;
            off_pitch += std::abs(w.pitch / asked - 1) > 0.03 ? 1 : 0;
        }
    }
    EXPECT_GT(steady_windows, 300);
    EXPECT_LE(off_pitch, steady_windows / 50) << "heard within 3% of the revs' pitch";

    // Each upshift: the pitch has risen through the gear since it was engaged and drops at the
    // shift.
    std::vector<std::size_t> shifts;
    for (std::size_t i = 1; i + 1 < lap.size(); ++i) {
        if (lap[i].gear > lap[i - 1].gear && lap[i - 1].gear > 0) {
            shifts.push_back(i);
        }
    }
    ASSERT_GE(shifts.size(), 3u) << "first to fourth gear in the lap";
    std::size_t engaged = 0;
    for (const std::size_t at : shifts) {
        SCOPED_TRACE(::testing::Message() << "shift at " << lap[at].start << " s");
        const double before = lap[at - 1].pitch;
        const double after = lap[at + 1].pitch;
        if (engaged > 0) {
            EXPECT_GT(before, lap[engaged + 1].pitch * 1.15) << "risen through the gear";
        }
        EXPECT_LT(after, before * 0.9);
        engaged = at;
    }
}

TEST(CarSound, RecordedScreechIsHeardThroughEveryDriftOfTheLapAndNotWithout) {
    const std::vector<window>& lap = level0_lap();
    std::vector<double> per_volume; // the tone's amplitude for each unit of skid volume
    double loudest_quiet = 0;
    for (const window& w : lap) {
        if (w.lowest_skid > 0) {
            per_volume.push_back(w.squeal / ((w.lowest_skid + w.highest_skid) / 2));
        } else if (w.highest_skid == 0) {
            loudest_quiet = std::max(loudest_quiet, w.squeal);
        }
    }
    ASSERT_GT(per_volume.size(), 50u) << "the lap drifts";
    std::sort(per_volume.begin(), per_volume.end());
    const double median = per_volume[per_volume.size() / 2];
    const double quietest = per_volume[per_volume.size() / 10];
    // The loop's own wavering squeal crosses the tone now and then.
    EXPECT_GT(quietest, median * 0.6) << "nine drifting windows in ten as loud as their volume";
    constexpr double floor_volume = 0.3; // the screech at the drift's threshold
    EXPECT_LT(loudest_quiet, median * floor_volume * 0.2) << "no screech without a drift";
}

} // namespace

// On open ground, with the engine off so that nothing else sounds.
namespace {

using vehicle_test::flat_track;

double correlation(const std::vector<double>& a, const std::vector<double>& b) {
    const auto n = static_cast<double>(a.size());
    const double mean_a = std::accumulate(a.begin(), a.end(), 0.0) / n;
    const double mean_b = std::accumulate(b.begin(), b.end(), 0.0) / n;
    double ab = 0;
    double aa = 0;
    double bb = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        ab += (a[i] - mean_a) * (b[i] - mean_b);
        aa += (a[i] - mean_a) * (a[i] - mean_a);
        bb += (b[i] - mean_b) * (b[i] - mean_b);
    }
    return ab / std::sqrt(aa * bb);
}

// A handbrake slide from 40 km/h that grows and dies away: the screech's tone rises and falls
// with the slip, is heard from the slide's first moment and is silent below the drift.
TEST(CarSound, RecordedScreechRisesAndFallsWithTheSlip) {
    flat_track t(content::load_cars(content::cars_file()).front());
    content::register_sounds(t.w.audio().clips());
    engine::sdl::sound_recording recording(t.w);
    t.controller->set_speed(40);
    constexpr int handbrake_steps = 25;
    const std::vector<window> slide = recorded(
        recording, *t.car, 150,
        [&](int i) {
            t.driver->next = {0, 1, 0, i < handbrake_steps ? 1.0f : 0.0f};
            t.step();
        },
        test_support::scratch_dir() / "slide.wav");
    std::vector<double> slips;
    std::vector<double> squeals;
    for (const window& w : slide) {
        if (w.highest_skid == 0) {
            EXPECT_EQ(w.squeal, 0) << w.start << " s: silent below the drift";
        } else if (w.lowest_skid > 0) {
            slips.push_back(w.slip);
            squeals.push_back(w.squeal);
        }
    }
    ASSERT_GE(slips.size(), 4u);
    EXPECT_GT(correlation(slips, squeals), 0.9);
    const double loudest = *std::max_element(squeals.begin(), squeals.end());
    EXPECT_GT(*std::min_element(squeals.begin(), squeals.end()), loudest * 0.45)
        << "heard from the drift's first moment";
}

struct touch_log : engine::component {
    int steps = 0;
    int hit_step = -1; // the physics step of the first hit
    void fixed_update() override { ++steps; }
    void on_collision_enter(const engine::collision&) override {
        if (hit_step < 0) {
            hit_step = steps;
        }
    }
};

// Head-on hits at three speeds, one at an angle whose approach along the wall's normal is the
// second's, and a graze: the thump's amplitude is proportional to the approach speed along the
// normal, and the graze is silent.
TEST(CarSound, RecordedThudIsAsLoudAsTheApproachSpeedAlongTheWallsNormal) {
    struct hit_case {
        float kmh;
        float degrees_to_the_wall;
    };
    const hit_case cases[] = {{10, 90}, {20, 90}, {30, 90}, {40, 30}, {40, 2}};
    constexpr double thump_hz = 60;
    constexpr int steps = 400;
    double per_mps = 0; // the thump's amplitude for each m/s of the first hit
    for (const hit_case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.kmh << " km/h at " << c.degrees_to_the_wall);
        flat_track t(vehicle_test::test_car(), {}, -c.degrees_to_the_wall);
        content::register_sounds(t.w.audio().clips());
        engine::sdl::sound_recording recording(t.w);
        auto& wall = t.w.create("wall");
        wall.add<engine::chain_collider>(std::vector<engine::vec2>{{3, -50}, {3, 400}}, false);
        auto& touches = t.car->add<touch_log>();
        const float a = c.degrees_to_the_wall * engine::degrees_to_radians;
        const float speed = c.kmh / 3.6f;
        t.car->get<engine::rigid_body>()->set_velocity(engine::vec2{std::sin(a), std::cos(a)} *
                                                       speed);
        std::vector<std::size_t> step_ends{0};
        for (int i = 0; i < steps; ++i) {
            t.step();
            recording.after_frame();
            step_ends.push_back(recording.samples().size() / 2);
        }
        const auto file = test_support::scratch_dir() / "thud.wav";
        recording.write(file);
        const sound_test::wav_sound wav = sound_test::read_wav(file);
        ASSERT_GE(touches.hit_step, 1);
        const auto approach = static_cast<double>(speed * std::sin(a));
        const std::size_t from = step_ends[static_cast<std::size_t>(touches.hit_step - 1)];
        const std::size_t tenth = static_cast<std::size_t>(wav.rate) / 10;
        const double thump =
            sound_test::amplitude_at(wav.mono, from, 2 * tenth, thump_hz, wav.rate);
        if (approach < 0.5) {
            EXPECT_EQ(sound_test::rms(wav.mono, 0, wav.mono.size()), 0) << "a graze is silent";
            continue;
        }
        EXPECT_EQ(sound_test::rms(wav.mono, from - tenth, tenth), 0) << "silent until the hit";
        if (per_mps == 0) {
            per_mps = thump / approach;
        }
        EXPECT_NEAR(thump / approach, per_mps, per_mps * 0.05);
    }
}

} // namespace
