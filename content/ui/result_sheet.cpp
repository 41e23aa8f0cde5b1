/*
 * Words the figures of a finished or running level and fills the result dialogue with them.
 * run_watch gathers during the drive what must be remembered: the cash at the start and the game
 * time at which each car reached each checkpoint step. When the player completes the last lap, it
 * turns those times into a gap and holds on to it. result_sheet then reads the controller and the
 * watch every frame and writes the lines it has labels for.
 */
#include "content/ui/result_sheet.hpp"

#include "content/ui/objective_words.hpp"
#include "content/ui/race_readout.hpp"
#include "engine/game_object.hpp"
#include "engine/world_services.hpp"
#include "game/laps/lap_system.hpp"
#include "game/level_play/game_manager.hpp"
#include "game/progress/data_utility.hpp"

#include <cmath>
#include <cstdio>

namespace content {

namespace {

constexpr int hundredths_per_second = 100;
constexpr int seconds_per_minute = 60;

// Checkpoints passed since the start: whole laps and the lap under way.
std::size_t steps_of(const engine::game_object& car, std::int32_t position, std::int32_t per_lap) {
    const auto* laps = car.get<velmaro::Lap_System>();
    const int done = laps != nullptr ? laps->laps_completed() : 0;
    // Held at zero before the cast, since a negative sum would become a huge unsigned step count.
    return static_cast<std::size_t>(std::max(0, done * per_lap + position));
}

// Keeps the game time each step was first reached at; a restart in place starts it again.
void note_steps(std::vector<double>& at, std::size_t steps, double now) {
    // at[i] is the time step i was reached, so the size is one more than the furthest step. With
    // steps 0 to 4 noted, a car found at step 1 has gone back: the list is emptied and refilled
    // with two entries of now.
    if (steps + 1 < at.size()) {
        at.clear();
    }
    // A car that passes several steps between two frames gets the same time for each, which leaves
    // no holes in the list.
    while (at.size() <= steps) {
        at.push_back(now);
    }
}

// The place as the race stands, before the player has reached the line.
int live_place(const velmaro::Game_Manager& gm) {
    // A nonzero winNumber is taken as the place as it stands; until then the place is worked out
    // from both cars' progress.
    if (gm.winNumber != 0) {
        return gm.winNumber;
    }
    const auto laps_of = [](const velmaro::Game_Manager::object_ref& car) {
        const auto* laps = car ? car->get<velmaro::Lap_System>() : nullptr;
        return laps != nullptr ? laps->laps_completed() : 0;
    };
    return race_place({laps_of(gm.current_car), velmaro::Lap_System::player_Position},
                      {laps_of(gm.oppo_vehicles1), velmaro::Lap_System::opponent_Position},
                      gm.total_Positions);
}

} // namespace

std::string time_caption(double seconds) {
    // Rounds to whole hundredths before splitting, so a carry reaches the minutes: 59.996 becomes
    // 6000 and reads "1:00.00", not "0:60.00". Likewise 83.456 becomes 8346, which is 1 minute and
    // 2346 hundredths, "1:23.46".
    const long total = std::lround(std::max(0.0, seconds) * hundredths_per_second);
    const long minutes = total / (hundredths_per_second * seconds_per_minute);
    const long rest = total % (hundredths_per_second * seconds_per_minute);
    // Written digit by digit: the HUD shows a running lap time every frame.
    const auto two_digits = [](std::string& out, long v) {
        // Right only for 0 to 99, which the callers keep to: rest is below 6000, so its seconds
        // stop at 59.
        out += static_cast<char>('0' + v / 10);
        out += static_cast<char>('0' + v % 10);
    };
    std::string out = std::to_string(minutes);
    out += ':';
    two_digits(out, rest / hundredths_per_second);
    out += '.';
    two_digits(out, rest % hundredths_per_second);
    return out;
}

std::string against_target(std::int32_t total, std::int32_t target) {
    return with_thousands(total) + " / " + with_thousands(target);
}

std::string flags_caption(std::int32_t picked, std::size_t flags, std::int32_t needed) {
    return std::to_string(picked) + " / " + std::to_string(flags) + " (" + std::to_string(needed) +
           " needed)";
}

std::string place_and_gap(int place, std::optional<double> gap) {
    std::string out = place_caption(place);
    if (gap) {
        char seconds[32];
        // The number goes out without its sign, because "ahead" or "behind" carries it; a gap of
        // zero reads as ahead.
        std::snprintf(seconds, sizeof seconds, "%.2f s", std::fabs(*gap));
        out += std::string(", ") + seconds + (*gap >= 0 ? " ahead" : " behind");
    }
    return out;
}

std::string laps_caption(const std::vector<double>& laps) {
    if (laps.empty()) {
        return "-";
    }
    std::string out;
    for (double lap : laps) {
        out += (out.empty() ? "" : "   ") + time_caption(lap);
    }
    return out;
}

std::string cash_caption(std::int64_t earned) {
    // Appended rather than joined to a temporary, where GCC 12's release build warns.
    std::string out(earned >= 0 ? "+" : "-");
    out += with_thousands(earned >= 0 ? earned : -earned);
    return out;
}

void run_watch::start() {
    cash_at_start_ = velmaro::Data_Utility::Total_Cash;
}

// Negative when the cash has dropped below what it was at the start; cash_caption writes that with
// a minus sign.
std::int64_t run_watch::cash_earned() const {
    return std::int64_t{velmaro::Data_Utility::Total_Cash} - cash_at_start_;
}

void run_watch::update() {
    const velmaro::Game_Manager* gm = velmaro::Game_Manager::instance.get();
    if (gm == nullptr || !gm->current_car || !gm->oppo_vehicles1 || !gm->driving_started()) {
        return;
    }
    const double now = services().time();
    const std::int32_t per_lap = gm->total_Positions;
    const std::size_t player =
        steps_of(*gm->current_car, velmaro::Lap_System::player_Position, per_lap);
    const std::size_t opponent =
        steps_of(*gm->oppo_vehicles1, velmaro::Lap_System::opponent_Position, per_lap);
    // Must come before note_steps, which resets player_at_ to the new step count and so removes
    // the sign of a restart. The old gap is dropped here so that the new run can set its own.
    if (player + 1 < player_at_.size()) {
        gap_at_line_.reset();
    }
    note_steps(player_at_, player, now);
    note_steps(opponent_at_, opponent, now);
    const auto* laps = gm->current_car->get<velmaro::Lap_System>();
    // The gap is taken once, in the first update that sees all laps completed, and later frames
    // leave it alone.
    if (gap_at_line_ || laps == nullptr || laps->laps_completed() < gm->total_Laps) {
        return;
    }
    // The one behind is as far back as the time since the leader stood where it stands.
    gap_at_line_ = opponent < player ? now - player_at_[opponent] : -(now - opponent_at_[player]);
}

void result_sheet::late_update() {
    const velmaro::Game_Manager* gm = velmaro::Game_Manager::instance.get();
    if (gm == nullptr) {
        return;
    }
    if (drift) {
        drift->value = against_target(gm->drift_total(), gm->target_Skid_Points);
    }
    if (place && watch) {
        const std::optional<double> gap = watch->gap_at_line();
        // Once the gap is known its sign picks the place, so the place and the "ahead" or "behind"
        // after it agree.
        place->value = place_and_gap(gap ? (*gap >= 0 ? 1 : 2) : live_place(*gm), gap);
    }
    if (flags) {
        flags->value = flags_caption(gm->flagCollected, flag_count, velmaro::flags_needed);
    }
    const velmaro::lap_clock& clock = gm->lap_times();
    if (laps) {
        laps->value = laps_caption(clock.laps());
    }
    if (best_lap) {
        best_lap->value = clock.best() ? time_caption(*clock.best()) : "-";
    }
    if (cash && watch) {
        cash->value = cash_caption(watch->cash_earned());
    }
}

} // namespace content
