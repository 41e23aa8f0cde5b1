#pragma once

#include "engine/component.hpp"
#include "engine/handle.hpp"
#include "engine/ui.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace content {

// "0:43.21": minutes, seconds and hundredths of a lap or race time.
std::string time_caption(double seconds);
// "1,379 / 1,500": the drift total reached against the level's target.
std::string against_target(std::int32_t total, std::int32_t target);
// "9 / 12 (8 needed)".
std::string flags_caption(std::int32_t picked, std::size_t flags, std::int32_t needed);
// "1ST, 2.40 s ahead" or "2ND, 1.30 s behind": the place and the gap at the line, the gap
// left out while it is unknown. Positive gaps: the player leads.
std::string place_and_gap(int place, std::optional<double> gap);
// Each lap's time, in order: "0:43.21   0:45.02"; "-" before the first lap ends.
std::string laps_caption(const std::vector<double>& laps);
// "+1,379".
std::string cash_caption(std::int64_t earned);

// What the result dialogues need to know of the run that the level's controller does not keep:
// the cash when the level opened, and the gap to the opponent when the player crossed the line
// for the last time (from the game time at which each car first reached each checkpoint).
// It lives on the level's canvas, which is up the whole level.
class run_watch : public engine::component {
public:
    void start() override;
    void update() override;

    std::int64_t cash_earned() const;
    // Seconds the player led the opponent by at the line (negative: trailed), once known.
    std::optional<double> gap_at_line() const { return gap_at_line_; }

private:
    std::int64_t cash_at_start_ = 0;
    std::vector<double> player_at_;
    std::vector<double> opponent_at_;
    std::optional<double> gap_at_line_;
};

// Fills a result dialogue's lines while it shows; a line the level has no use for is not made.
class result_sheet : public engine::component {
public:
    engine::handle<engine::text> drift;
    engine::handle<engine::text> place;
    engine::handle<engine::text> flags;
    engine::handle<engine::text> laps;
    engine::handle<engine::text> best_lap;
    engine::handle<engine::text> cash;
    engine::handle<run_watch> watch;
    std::size_t flag_count = 0;

    void late_update() override;
};

} // namespace content
