#pragma once

#include "engine/component.hpp"
#include "engine/press_reach.hpp"
#include "game/platform/game_services.hpp"
#include "sdk/game_services_settings.hpp"
#include "sdk/leaderboard_file.hpp"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace sdk {

inline constexpr const char* game_services_object_name = "GameServices";

// The leaderboard screen of the services, for the window to draw while visible.
struct leaderboard_view {
    bool visible = false;
    std::string leaderboard_id;
    std::vector<leaderboard_entry> entries; // best first
    int frames_left = 0;
};

// The local game services: a sign-in whose outcome arrives as an event some frames later (on
// the main thread, in this component's frame step), and leaderboards kept in the data
// directory. Like the real service it refuses leaderboard requests while the player is not
// signed in. Installs itself as the shared client while it lives. Its leaderboard screen covers
// the game while it shows: the back key closes it, as a press does.
class game_services_stand_in : public engine::screen_cover,
                               public velmaro::game_services_client,
                               public velmaro::games_client {
public:
    explicit game_services_stand_in(game_services_settings settings);

    // game_services_client
    void subscribe_events(velmaro::game_services_listener listener) override;
    void sign_in() override;
    velmaro::games_client& games() override { return *this; }

    // games_client
    velmaro::service_reply show_leaderboard(const std::string& leaderboard_id) override;
    velmaro::service_reply submit_leaderboard_score(const std::string& leaderboard_id,
                                                    std::int64_t score,
                                                    std::span<const std::uint8_t> replay) override;

    // Checks a submitted score against its replay: the reason it is refused, or nullopt.
    using score_check = std::function<std::optional<std::string>(
        std::int64_t score, std::span<const std::uint8_t> replay)>;
    // While one is set, only scores it accepts reach the leaderboard; a refusal is logged.
    void set_score_check(score_check check) { score_check_ = std::move(check); }

    bool signed_in() const { return signed_in_; }
    const leaderboard_view& view() const { return view_; }
    // Closes the leaderboard screen (the player's close button).
    void hide_leaderboard() { view_ = {}; }

    bool covering() const override { return view_.visible; }
    void take_key(engine::key k) override {
        if (k == engine::key::back) {
            hide_leaderboard();
        }
    }
    // Changes take effect from the next request on.
    game_services_settings& settings() { return settings_; }
    const leaderboard_file* leaderboards() const { return file_ ? &*file_ : nullptr; }

    void awake() override;
    void update() override;
    void on_destroy() override;

private:
    void deliver(const std::string& event_name, const std::string& data);
    void note(const std::string& text);

    game_services_settings settings_;
    std::optional<leaderboard_file> file_;
    std::vector<velmaro::game_services_listener> listeners_;
    std::optional<int> sign_in_frames_left_;
    bool signed_in_ = false;
    leaderboard_view view_;
    score_check score_check_;
};

// The run's stand-in on an object kept across scene loads, with the settings read from the
// preferences; one that already lives in this world is returned as it is.
game_services_stand_in& create_game_services_stand_in(engine::world& world);

// The live stand-in of the world (for the renderer), if any.
game_services_stand_in* find_game_services_stand_in(const engine::world& world);

} // namespace sdk
