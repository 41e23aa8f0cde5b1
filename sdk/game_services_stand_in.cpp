/*
 * Plays the part of an online game service on the local machine: a delayed sign-in, score
 * submission and a timed leaderboard screen. A sign-in request only starts a countdown; the frame
 * step ends it, sets the signed-in state and tells the listeners. Showing a leaderboard and
 * submitting a score both depend on that state and on the file opened in awake, which they use
 * without checking that it exists.
 */
#include "sdk/game_services_stand_in.hpp"

#include "engine/game_object.hpp"
#include "engine/world.hpp"

namespace sdk {

namespace {

constexpr const char* sign_in_success_event = "onSignInSuccess";
constexpr const char* sign_in_fail_event = "onSignInFail";

} // namespace

game_services_stand_in::game_services_stand_in(game_services_settings settings)
    : settings_(std::move(settings)) {}

void game_services_stand_in::awake() {
    file_.emplace(world().data_dir() / leaderboard_file_name, world().log());
    install(this);
}

// Uninstalls only itself, so another client installed in the meantime stays in place.
void game_services_stand_in::on_destroy() {
    if (shared() == this) {
        install(nullptr);
    }
}

void game_services_stand_in::note(const std::string& text) {
    world().log().message("[sdk] " + text);
}

void game_services_stand_in::subscribe_events(velmaro::game_services_listener listener) {
    // An empty listener is dropped here because deliver calls each entry without a check.
    if (listener) {
        listeners_.push_back(std::move(listener));
    }
}

void game_services_stand_in::sign_in() {
    note("game services: sign-in requested");
    // A second request before the outcome restarts the countdown, so the two give one event. The
    // signed-in state keeps its old value until then.
    sign_in_frames_left_ = settings_.sign_in_frames;
}

void game_services_stand_in::deliver(const std::string& event_name, const std::string& data) {
    // A listener may subscribe another one while it runs.
    for (const auto& listener : std::vector(listeners_)) {
        listener(event_name, data);
    }
}

void game_services_stand_in::update() {
    // The count drops before the test: a view opened with 300 frames closes in the 300th update,
    // and one opened with 0 closes in the next.
    if (view_.visible && --view_.frames_left <= 0) {
        hide_leaderboard();
    }
    // Here the test sees the count before it drops: with 2 frames, updates see 2, 1 and 0, and the
    // outcome arrives in the third.
    if (!sign_in_frames_left_ || (*sign_in_frames_left_)-- > 0) {
        return;
    }
    // Cleared before the listeners run, so a sign-in requested from inside one starts a new
    // countdown that survives.
    sign_in_frames_left_.reset();
    signed_in_ = settings_.sign_in_succeeds;
    if (signed_in_) {
        deliver(sign_in_success_event, settings_.player_name);
    } else {
        deliver(sign_in_fail_event, "sign-in failed (sdk.games.sign_in_succeeds = 0)");
    }
}

velmaro::service_reply game_services_stand_in::show_leaderboard(const std::string& leaderboard_id) {
    if (!signed_in_) {
        return velmaro::service_reply::not_signed_in;
    }
    view_ = {true, leaderboard_id, file_->entries(leaderboard_id), settings_.leaderboard_frames};
    world().events().emit("leaderboard", {{"action", "show"}, {"id", leaderboard_id}});
    return velmaro::service_reply::done;
}

velmaro::service_reply game_services_stand_in::submit_leaderboard_score(
    const std::string& leaderboard_id, std::int64_t score, std::span<const std::uint8_t> replay) {
    if (!signed_in_) {
        return velmaro::service_reply::not_signed_in;
    }
    // The check comes before any write, so a refused score leaves the file and the open view
    // untouched.
    if (score_check_) {
        if (const auto why = score_check_(score, replay)) {
            world().log().warning("[sdk] leaderboard " + leaderboard_id + ": " +
                                  settings_.player_name + "'s score " + std::to_string(score) +
                                  " refused: " + *why);
            world().events().emit(
                "leaderboard", {{"action", "refused"}, {"id", leaderboard_id}, {"score", score}});
            return velmaro::service_reply::refused;
        }
    }
    // Must precede submit, which would otherwise work on a file in a directory that can't be
    // written.
    if (!world().data_dir_writable()) {
        file_->keep_in_memory();
    }
    const bool best = file_->submit(leaderboard_id, settings_.player_name, score);
    note("leaderboard " + leaderboard_id + ": " + settings_.player_name + " scored " +
         std::to_string(score) + (best ? " (best)" : ""));
    world().events().emit("leaderboard",
                          {{"action", "submit"}, {"id", leaderboard_id}, {"score", score}});
    // The view holds its own list of entries, so an open screen of this leaderboard needs a new
    // one to show the score.
    if (view_.visible && view_.leaderboard_id == leaderboard_id) {
        view_.entries = file_->entries(leaderboard_id);
    }
    return velmaro::service_reply::done;
}

game_services_stand_in* find_game_services_stand_in(const engine::world& world) {
    const auto found = world.find_components<game_services_stand_in>(true);
    return found.empty() ? nullptr : found.front();
}

game_services_stand_in& create_game_services_stand_in(engine::world& world) {
    if (game_services_stand_in* existing = find_game_services_stand_in(world)) {
        return *existing;
    }
    engine::game_object& holder = world.create(game_services_object_name);
    holder.keep_across_scene_loads();
    return holder.add<game_services_stand_in>(
        read_game_services_settings(world.preferences(), world.log()));
}

} // namespace sdk
