/*
 * Runs the rewarded-cash dialogue, from opening it to paying for a watched video.
 * Watch_Rewarded_Video starts a progress line and asks the ad facade for a video; the payout comes
 * back separately through the static Grant_Rewarded. The progress line follows a fixed timetable
 * counted in frames and does not look at the ad's state. Closing the dialogue or receiving the
 * reward stops it.
 */
#include "game/ads/ads_integration.hpp"
#include "game/garage/garage_progress.hpp"
#include "game/garage/store_manager.hpp"
#include "game/progress/data_utility.hpp"
#include "game/sound/play_sound.hpp"

#include <array>
#include <string_view>

namespace velmaro {

namespace {

constexpr const char* progress_line_routine = "loadingVideo_text";
constexpr int reward_cash = 1000;
// The progress line's last step; one frame later the routine ends.
constexpr float last_progress_step = 87.0f;

struct progress_text {
    int step;
    std::string_view text;
};

// The line is written only at these steps; the steps between leave it as it is.
constexpr std::array<progress_text, 14> progress_texts = {{
    {1, "Loading"},
    {6, "Loading."},
    {11, "Loading.."},
    {16, "Loading..."},
    {21, "Loading"},
    {26, "Loading."},
    {31, "Loading.."},
    {36, "Loading..."},
    {41, "Loading"},
    {46, "Loading."},
    {51, "Loading.."},
    {56, "Loading..."},
    {61, "Video Not Found!"},
    {81, ""},
}};

// A missing object is skipped silently here, whereas Game_Object_Status logs an error.
void set_active_if_present(const Store_Manager::object_ref& go, bool active) {
    if (go) {
        go->set_active(active);
    }
}

} // namespace

void Store_Manager::Rewarded_Dialogue() {
    set_active_if_present(rewarded_Dialogue_Obj, true);
    set_active_if_present(Not_Enough_CashOnDialogue, false);
    play_button_sound();
}

void Store_Manager::Rewarded_DialogueWithNotCash() {
    set_active_if_present(rewarded_Dialogue_Obj, true);
    set_active_if_present(Not_Enough_CashOnDialogue, true);
    set_loading_text(loading_text_Video, "");
    play_button_sound();
}

void Store_Manager::Close_Rewarded_Dialogue() {
    set_active_if_present(rewarded_Dialogue_Obj, false);
    set_active_if_present(Not_Enough_CashOnDialogue, false);
    // The routine is stopped before the line is cleared, since a running one would write its next
    // text over the blank.
    stop_routine(progress_line_routine);
    set_loading_text(loading_text_Video, "");
    play_button_sound();
}

void Store_Manager::Watch_Rewarded_Video() {
    // Ending the earlier routine first keeps two timetables from writing to the same line after a
    // repeated press.
    stop_routine(progress_line_routine);
    set_loading_text(loading_text_Video, "");
    start_routine(progress_line_routine, loadingVideo_text());
    AdsIntegration::ShowRewardedVideoAdmobVantraChartBoost();
    play_button_sound();
}

engine::routine Store_Manager::loadingVideo_text() {
    // One step is one frame: step 1 writes "Loading", which stands until step 6 adds a dot. "Video
    // Not Found!" stands from step 61 to 80, and step 81 blanks the line.
    for (float step = 1.0f; step <= last_progress_step; step += 1.0f) {
        for (const progress_text& entry : progress_texts) {
            // Comparing floats for equality works here because the counter holds whole numbers up
            // to 87, which a float stores exactly.
            if (static_cast<float>(entry.step) == step) {
                set_loading_text(loading_text_Video, std::string(entry.text));
            }
        }
        co_await engine::next_frame{};
    }
    stop_routine(progress_line_routine);
}

void Store_Manager::Grant_Rewarded() {
    // Cash and save come before the screen is touched, so the payout does not depend on a garage
    // being loaded.
    change_cash(reward_cash);
    save_and_reload_progress();
    if (st_manager) {
        st_manager->refresh_after_reward();
    }
}

void Store_Manager::refresh_after_reward() {
    show_Cash();
    stop_routine(progress_line_routine);
    set_loading_text(loading_text_Video, "");
    set_active_if_present(rewarded_Dialogue_Obj, false);
}

} // namespace velmaro
