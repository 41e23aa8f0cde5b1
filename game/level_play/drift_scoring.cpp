#include "engine/world_services.hpp"
#include "game/level_play/game_manager.hpp"

#include <array>
#include <string>

namespace velmaro {

namespace {

// Frames the reason for a lost drift stays up: about a second.
constexpr int crash_reason_frames = 60;

// Drifts of this many points or more earn a multiplier; shorter ones count once.
constexpr std::int32_t combo_threshold = 100;

struct combo_band {
    std::int32_t from_points;
    std::int32_t multiplier;
    const char* caption;
};
// Highest band first: the first one reached applies.
constexpr std::array<combo_band, 4> combo_bands{{
    {400, 5, "5X"},
    {300, 4, "4X"},
    {200, 3, "3X"},
    {combo_threshold, 2, "Combo"},
}};

} // namespace

void Game_Manager::skid_counter() {
    if (skid_points <= temp_skid) {
        return;
    }
    isSkid = true;
    object_status(driftBg, true);
    temp_skid = skid_points;
    for (const combo_band& band : combo_bands) {
        if (skid_points >= band.from_points) {
            combo_Multiply_Value = band.multiplier;
            if (comboText) {
                comboText->value = band.caption;
            }
            break;
        }
    }
    skid_text->value = std::to_string(skid_points);
    // A drift that resumes within the commit delay goes on with the same count and combo.
    stop_routine("skid_CountDelay");
    delay_counter = 0.0f;
}

void Game_Manager::skid_zero() {
    if (temp_skid >= 1 && isSkid) {
        isSkid = false;
        start_routine("skid_CountDelay", skid_CountDelay());
    }
}

void Game_Manager::skid_zero_Red() {
    skid_text->color = engine::color::red();
    skid_text->value = std::to_string(skid_points);
    start_routine("redDelay", redDelay());
}

engine::routine Game_Manager::skid_CountDelay() {
    // From 0 the drift is committed 16 frames after it stopped.
    while (delay_counter < 8.0f) {
        delay_counter += 0.5f;
        co_await engine::next_frame{};
    }
    if (skid_points < combo_threshold) {
        combo_Multiply_Value = 1;
    }
    Totalskid_points += combo_Multiply_Value * skid_points;
    emit_drift_commit(skid_points, combo_Multiply_Value);
    total_skid_points();
    skid_points = 0;
    delay_counter = 0.0f;
    temp_skid = 0;
    if (comboText) {
        comboText->value.clear();
    }
    skid_text->value.clear();
    combo_Multiply_Value = 1;
    stop_routine("skid_CountDelay");
}

engine::routine Game_Manager::redDelay() {
    // The crashed drift's count stays red for 11 frames, then it is gone.
    float j = 0.0f;
    while (j < 3.0f) {
        j += 0.3f;
        co_await engine::next_frame{};
    }
    skid_text->color = engine::color::white();
    skid_points = 0;
    // The crashed drift is gone: the next one counts from 0 in a band of its own.
    temp_skid = 0;
    combo_Multiply_Value = 1;
    if (comboText) {
        comboText->value.clear();
    }
}

void Game_Manager::show_crash_reason(const std::string& reason) {
    if (!crash_reason_text) {
        return;
    }
    crash_reason_text->value = reason;
    stop_routine("crashReasonDelay");
    start_routine("crashReasonDelay", crashReasonDelay());
}

engine::routine Game_Manager::crashReasonDelay() {
    for (int frame = 0; frame < crash_reason_frames; ++frame) {
        co_await engine::next_frame{};
    }
    crash_reason_text->value.clear();
}

void Game_Manager::total_skid_points() {
    Totalskid_text->value = std::to_string(Totalskid_points);
    if (current_Level_Type == LevelType::SimpleDrift && Totalskid_points >= target_Skid_Points &&
        current_Status == GameStatus::Game_Play) {
        set_status(GameStatus::Game_Complete);
    }
    object_status(driftBg, false);
}

void Game_Manager::emit_drift_commit(std::int32_t points, std::int32_t multiplier) {
    services().events().emit(
        "drift", {{"points", points}, {"multiplier", multiplier}, {"total", Totalskid_points}});
}

} // namespace velmaro
