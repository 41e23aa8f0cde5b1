#pragma once

#include "flat_track.hpp"
#include "vehicle/delayed_view.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

// A slide thrown on open ground and what a driver makes of it. The entry is fixed: full steer
// into a left-hander for half a second off the throttle, then a handbrake tap with the steer
// held. After the tap either no key is pressed, or a keyboard rule acts on what it saw a
// reaction time before: full counter-steer while the slide is wider than 10 degrees, let go
// under 5, and a little throttle otherwise.
namespace vehicle_test {

constexpr float catch_turn_in_seconds = 0.5f;
constexpr float catch_window_seconds = 4.0f; // after the tap
constexpr float caught_angle = 10;           // degrees
constexpr float caught_seconds = 0.5f;       // held under the angle
constexpr float spun_angle = 90;
constexpr float counter_on_angle = 10;
constexpr float counter_off_angle = 5;
constexpr float catch_throttle = 0.3f;
constexpr float scoring_seconds = 0.5f; // of unbroken drift

// Acts on the car as it was a reaction time before; nullopt drives no key at all.
struct reactive_rule {
    explicit reactive_rule(float delay) : view(delay) {}
    vehicle::driver_inputs drive(const vehicle::vehicle_controller& car) {
        const float slide = view.see(car).slide_angle();
        if (std::abs(slide) > counter_on_angle) {
            countering = true;
        } else if (std::abs(slide) < counter_off_angle) {
            countering = false;
        }
        vehicle::driver_inputs keys;
        if (countering) {
            keys.steer = slide > 0 ? 1.0f : -1.0f; // nose left of the travel: steer right
        } else {
            keys.throttle = catch_throttle;
        }
        return keys;
    }
    vehicle::delayed_view view;
    bool countering = false;
};

// How a car is set up for a tier: steering and assist as the garage fits them.
using car_setup = std::function<void(vehicle::vehicle_controller&)>;

struct catch_case {
    float kmh;
    float tap_seconds;
    std::optional<float> delay; // none: hands off
    bool steer_held = false;    // hands off but for the steer, held into the bend
};

struct catch_result {
    bool recovered = false;
    float peak_angle = 0;       // degrees, the widest slide after the tap began
    float longest_drift = 0;    // seconds of unbroken drift steps
    int swings_after_catch = 0; // slides past 10 degrees after the first catch
    bool spun = false;
    bool scored() const { return longest_drift >= scoring_seconds; }
};

inline int steps_of(float seconds) {
    return static_cast<int>(std::lround(seconds / engine::fixed_step_seconds));
}

inline catch_result run_catch(const vehicle::car_spec& spec, const car_setup& setup,
                              const catch_case& c) {
    flat_track t(spec);
    setup(*t.controller);
    t.start_engine();
    EXPECT_TRUE(t.reach(c.kmh)) << c.kmh;
    catch_result r;
    const auto watch = [&](bool after_tap) {
        t.step();
        const float slide = std::abs(vehicle::car_sight::of(*t.controller).slide_angle());
        r.spun = r.spun || slide > spun_angle;
        if (after_tap) {
            r.peak_angle = std::max(r.peak_angle, slide);
        }
        return slide;
    };
    t.driver->next = {0, -1, 0, 0};
    for (int i = 0; i < steps_of(catch_turn_in_seconds); ++i) {
        watch(false);
    }
    t.driver->next = {0, -1, 0, 1};
    float drift = 0;
    for (int i = 0; i < steps_of(c.tap_seconds); ++i) {
        watch(true);
        drift = t.controller->drifting() ? drift + engine::fixed_step_seconds : 0.0f;
        r.longest_drift = std::max(r.longest_drift, drift);
    }
    std::optional<reactive_rule> rule;
    if (c.delay) {
        rule.emplace(*c.delay);
    }
    float under = 0;
    bool caught_once = false;
    bool out = true; // past the catching angle since the last catch
    for (int i = 0; i < steps_of(catch_window_seconds); ++i) {
        t.driver->next = rule ? rule->drive(*t.controller) : vehicle::driver_inputs{};
        if (c.steer_held) {
            t.driver->next.steer = -1;
        }
        const float slide = watch(true);
        drift = t.controller->drifting() ? drift + engine::fixed_step_seconds : 0.0f;
        r.longest_drift = std::max(r.longest_drift, drift);
        under = slide < caught_angle ? under + engine::fixed_step_seconds : 0.0f;
        r.recovered = r.recovered || under >= caught_seconds;
        if (slide < caught_angle) {
            caught_once = caught_once || r.peak_angle >= caught_angle;
            out = false;
        } else if (!out) {
            out = true;
            r.swings_after_catch += caught_once ? 1 : 0;
        }
    }
    r.recovered = r.recovered && !r.spun;
    return r;
}

// The speeds, taps and reaction times of a table, 36 cases for the rule.
constexpr std::array<float, 4> catch_speeds{60, 80, 100, 120};
constexpr std::array<float, 3> catch_taps{0.1f, 0.2f, 0.3f};
constexpr std::array<float, 3> catch_delays{0.15f, 0.2f, 0.25f};

struct catch_row {
    catch_case c;
    catch_result r;
};

// Every case of one driver: hands off (one reaction time stands for all three, the same run)
// or the rule.
inline std::vector<catch_row> catch_table(const vehicle::car_spec& spec, const car_setup& setup,
                                          bool reactive) {
    std::vector<catch_row> rows;
    for (const float kmh : catch_speeds) {
        for (const float tap : catch_taps) {
            std::optional<catch_result> hands_off;
            for (const float delay : catch_delays) {
                catch_case c{kmh, tap, reactive ? std::optional<float>(delay) : std::nullopt};
                if (!reactive && !hands_off) {
                    hands_off = run_catch(spec, setup, c);
                }
                rows.push_back({c, reactive ? run_catch(spec, setup, c) : *hands_off});
            }
        }
    }
    return rows;
}

inline int recovered_count(const std::vector<catch_row>& rows) {
    return static_cast<int>(std::count_if(rows.begin(), rows.end(),
                                          [](const catch_row& row) { return row.r.recovered; }));
}

// A table to read in a failure: one line a case.
inline std::string describe(const std::vector<catch_row>& rows) {
    std::ostringstream out;
    out.precision(3);
    for (const catch_row& row : rows) {
        out << row.c.kmh << " km/h tap " << row.c.tap_seconds << " s";
        if (row.c.delay) {
            out << " D " << *row.c.delay << " s";
        }
        out << ": peak " << row.r.peak_angle << " deg, drift " << row.r.longest_drift << " s, "
            << row.r.swings_after_catch << " swings, "
            << (row.r.spun        ? "SPUN"
                : row.r.recovered ? "recovered"
                                  : "not recovered")
            << '\n';
    }
    out << recovered_count(rows) << " of " << rows.size() << " recovered\n";
    return out.str();
}

// The table at a glance: a line a speed and tap, a cell a reaction time (the hands-off runs
// repeat theirs): the widest slide, "+" recovered, "x" spun, "-" neither.
inline std::string grid(const std::vector<catch_row>& rows) {
    std::ostringstream out;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const catch_row& row = rows[i];
        if (i % catch_delays.size() == 0) {
            out << (i > 0 ? "\n" : "") << row.c.kmh << " km/h " << row.c.tap_seconds << " s:";
        }
        out << ' '
            << (row.r.spun        ? 'x'
                : row.r.recovered ? '+'
                                  : '-')
            << std::lround(row.r.peak_angle);
    }
    out << "\n" << recovered_count(rows) << "/" << rows.size() << " recovered\n";
    return out.str();
}

} // namespace vehicle_test
