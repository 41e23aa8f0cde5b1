/*
 * Counts a car's checkpoints and laps from the trigger zones it enters. A checkpoint's number goes
 * through enter_checkpoint to the player's or the opponent's counting, and the number that
 * completes the lap raises the lap count, emits an event and tells the referee before the position
 * returns to 0. The positions are static, so trackers of one kind share theirs, while the lap
 * count belongs to each tracker. For the player a second pass compares the last two checkpoints to
 * decide on the wrong-way warning.
 */
#include "game/laps/lap_system.hpp"

#include "engine/world.hpp"
#include "game/laps/lap_referee.hpp"

#include <charconv>
#include <string>

namespace velmaro {

namespace {

constexpr float find_finish_line_delay = 1.0f;
constexpr float wrong_way_seconds = 3.0f;
// The finish line shows up at this checkpoint, whatever the lap's length.
constexpr std::int32_t finish_line_checkpoint = 67;

} // namespace

std::int32_t Lap_System::player_Position = 0;
std::int32_t Lap_System::opponent_Position = 0;
std::vector<engine::handle<engine::game_object>> Lap_System::picked_flags_;

void Lap_System::awake() {
    player_Position = 0;
    opponent_Position = 0;
    temp_Pos = 0;
    current_lap = 0;
    if (isPlayer) {
        // Until this timer fires finish_line is empty, and Enable_finishLine does nothing. The
        // line has to be active in the scene's first second to be found by name and then hidden.
        invoke("find_FinishLine", find_finish_line_delay, [this] { find_FinishLine(); });
    }
}

void Lap_System::start() {
    // A car shown outside a level (the garage) has no laps to track.
    const lap_referee* level = referee();
    if (level == nullptr) {
        return;
    }
    endPointVal_k = level->checkpoints_per_lap();
    GetWrongWayImage();
}

lap_referee* Lap_System::referee() const {
    // Only a referee that was found is remembered; after a failed search the next call searches
    // again.
    if (!referee_) {
        const auto found = world().find_components<lap_referee>(true);
        referee_ = found.empty() ? nullptr : found.front();
    }
    return referee_.get();
}

// Needs a referee, which start checks first. A missing warning object is only logged and the
// warning calls then do nothing, but a level that counts flags cannot go on without its label and
// throws.
void Lap_System::GetWrongWayImage() {
    if (engine::game_object* warning = world().find("wrongway")) {
        wrongWayImage = warning;
        wrongWayImage_Comp = warning->get<engine::image>();
        wrongWayAnim_Comp = warning->get<engine::animator>();
    } else {
        world().log().message("wrongWayImage Not Found!");
    }
    if (referee()->counts_flags()) {
        engine::game_object* counter = world().find("Totalflagtext");
        if (counter == nullptr || counter->get<engine::text>() == nullptr) {
            throw engine::missing_reference_error(
                "flag level without a \"Totalflagtext\" text label");
        }
        Totalflag_text = counter->get<engine::text>();
    }
}

void Lap_System::find_FinishLine() {
    finish_line = world().find("finish");
    if (finish_line) {
        finish_line->set_active(false);
    }
}

void Lap_System::Enable_finishLine() {
    if (finish_line) {
        finish_line->set_active(true);
    }
}

void Lap_System::Enable_WrongWayImageAnimation() {
    if (wrongWayImage) {
        wrongWayImage_Comp->set_enabled(true);
        wrongWayAnim_Comp->set_enabled(true);
    }
}

void Lap_System::Disable_WrongWayImageAnimation() {
    if (wrongWayImage) {
        wrongWayImage_Comp->set_enabled(false);
        wrongWayAnim_Comp->set_enabled(false);
    }
}

bool Lap_System::wrong_way_shown() const {
    return wrongWayImage && wrongWayImage_Comp && wrongWayImage_Comp->enabled();
}

void Lap_System::warn_wrong_way() {
    // Three seconds from the latest step back: an earlier step's timer would hide it sooner.
    cancel_invoke("Disable_WrongWayImageAnimation");
    Enable_WrongWayImageAnimation();
    invoke("Disable_WrongWayImageAnimation", wrong_way_seconds,
           [this] { Disable_WrongWayImageAnimation(); });
}

void Lap_System::on_trigger_enter(engine::collider& zone) {
    if (referee() == nullptr) {
        return;
    }
    engine::game_object& target = zone.object();
    if (target.tag() == "LapCollider") {
        const std::string& name = target.name();
        std::int32_t b = 0;
        const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), b);
        // The whole name has to be the number: "12" is read as 12, while "12a" stops early and
        // "cp12" does not parse, and both are logged and ignored.
        if (error != std::errc{} || end != name.data() + name.size()) {
            world().log().error("Lap_System: checkpoint \"" + name +
                                "\" is not named by its number");
            return;
        }
        enter_checkpoint(b);
    } else if (target.tag() == "flag") {
        pick_flag(target);
    }
}

void Lap_System::enter_checkpoint(std::int32_t b) {
    const std::int32_t previous = temp_Pos;
    temp_Pos = b;
    if (isPlayer) {
        player_checkpoint(b);
        follow_direction(previous, b);
    } else {
        opponent_checkpoint(b);
    }
}

void Lap_System::player_checkpoint(std::int32_t b) {
    const std::int32_t total = referee()->checkpoints_per_lap();
    // With 70 checkpoints and position 5, entering 6 moves on to 6, entering 4 warns and moves
    // back to 4, so 5 has to be passed again, and jumping to 8 changes nothing.
    if (b == player_Position + 1) {
        player_Position = b;
        Disable_WrongWayImageAnimation();
        if (player_Position == finish_line_checkpoint) {
            Enable_finishLine();
        }
        if (player_Position == total) {
            player_lap_end();
        }
    } else if (b == player_Position - 1) {
        warn_wrong_way();
        player_Position = b;
    } else if (b > total) {
        return;
    } else if (b == endPointVal_k - 1) {
        // Backwards across the start line: the position stays, the second value follows.
        endPointVal_k = b;
        warn_wrong_way();
    } else if (b == endPointVal_k + 1) {
        // Reversing from the start over 69 and 68 of 70 takes the second value down to 68; turning
        // round over 69 brings it back to 69 and hides the warning.
        endPointVal_k = b;
        Disable_WrongWayImageAnimation();
    } else if (endPointVal_k == 1) {
        // Once the second value is down at 1, a number that no case above takes sets it back to
        // the lap's total.
        endPointVal_k = total;
    }
}

// The counting above reads the first checkpoint after a lap driven backwards as a step on from
// the start and hides the warning, and has no rule for the laps after it. The warning follows
// the direction between the last two checkpoints entered, round the lap's end too.
void Lap_System::follow_direction(std::int32_t previous, std::int32_t b) {
    const std::int32_t total = referee()->checkpoints_per_lap();
    // Before the first checkpoint previous is 0, so there is no direction to judge yet.
    if (previous < 1 || previous > total || b < 1 || b > total) {
        return;
    }
    // Of 70 checkpoints, 1 to 70 is a step back and 70 to 1 a step on, as 70 % 70 + 1 is 1. A
    // repeated or skipped checkpoint leaves the warning as it was.
    if (b == (previous == 1 ? total : previous - 1)) {
        warn_wrong_way();
    } else if (b == previous % total + 1) {
        Disable_WrongWayImageAnimation();
    }
}

// The lap count rises before the referee is called, so laps_completed already includes this lap
// there; the position is cleared last because the referee may still read it.
void Lap_System::player_lap_end() {
    current_lap += 1;
    emit_lap();
    referee()->player_lap_ended(current_lap);
    player_Position = 0;
}

void Lap_System::opponent_checkpoint(std::int32_t b) {
    // Opponents count only the exact next number; a checkpoint out of order is ignored and gives
    // no step back.
    if (b != opponent_Position + 1) {
        return;
    }
    opponent_Position = b;
    if (opponent_Position == referee()->checkpoints_per_lap()) {
        opponent_lap_end();
    }
}

void Lap_System::opponent_lap_end() {
    current_lap += 1;
    emit_lap();
    referee()->opponent_lap_ended(object(), current_lap);
    opponent_Position = 0;
}

void Lap_System::pick_flag(engine::game_object& flag) {
    // A second collider of the same car touching it in the same step finds it gone.
    if (!flag.active_in_hierarchy()) {
        return;
    }
    // Only the player's pick counts, but an opponent's touch hides the flag too and records it for
    // restore_flags.
    if (isPlayer) {
        const std::int32_t picked = referee()->pick_flag();
        if (Totalflag_text) {
            Totalflag_text->value = std::to_string(picked);
        }
    }
    // Hidden rather than destroyed, so the in-place restart can bring it back.
    flag.set_active(false);
    // The list is static and outlives a scene, so handles whose flag no longer exists are dropped
    // here.
    std::erase_if(picked_flags_, [](const auto& picked) { return !picked; });
    picked_flags_.emplace_back(&flag);
}

void Lap_System::reset_laps() {
    temp_Pos = 0;
    current_lap = 0;
    endPointVal_k = referee()->checkpoints_per_lap();
    // A timer left from before the restart could hide a warning raised shortly after it.
    cancel_invoke("Disable_WrongWayImageAnimation");
    Disable_WrongWayImageAnimation();
    if (isPlayer) {
        if (finish_line) {
            finish_line->set_active(false);
        }
        if (Totalflag_text) {
            // The number comes from the referee, so its count has to be reset before this call if
            // the label is to start at 0.
            Totalflag_text->value = std::to_string(referee()->flags_picked());
        }
    }
}

void Lap_System::restore_flags() {
    for (const auto& flag : picked_flags_) {
        if (flag) {
            flag->set_active(true);
        }
    }
    picked_flags_.clear();
}

std::int32_t Lap_System::last_checkpoint_passed() const {
    const std::int32_t position = isPlayer ? player_Position : opponent_Position;
    // After the first lap of 70 the position is 0 although the car last passed 70, so 70 is
    // returned; during the first lap 0 really means none passed.
    if (position == 0 && current_lap > 0 && referee() != nullptr) {
        return referee()->checkpoints_per_lap();
    }
    return position;
}

void Lap_System::emit_lap() const {
    world().events().emit("lap", {{"car", isPlayer ? "player" : "opponent"}, {"lap", current_lap}});
}

} // namespace velmaro
