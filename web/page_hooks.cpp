#include "web/page_hooks.hpp"

#include "engine/game_object.hpp"
#include "engine/render/touch_controls.hpp"
#include "engine/ui.hpp"
#include "game/leaderboard/online_scores.hpp"
#include "game/level_play/game_manager.hpp"
#include "game/menu/menu_manager.hpp"
#include "game/progress/data_utility.hpp"
#include "game/replay/replay_files.hpp"
#include "sdk/ad_overlay.hpp"
#include "sdk/ad_stand_ins.hpp"
#include "vehicle/vehicle_controller.hpp"

#include <emscripten/emscripten.h>
#include <exception>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>

namespace {

engine::world* page_world = nullptr;
const engine::sdl::window_app* page_window = nullptr;

// What the game's online client last answered the page's tests: a registration's reason ("" for
// registered) and a board's rows, each null until its answer came.
nlohmann::json online_answers = {{"registered", nullptr}, {"board", nullptr}};

// A layout rectangle's centre in the canvas's CSS pixels, as "x,y".
std::string to_css_pixels(const engine::sdl::window_app& window, const engine::rect& a) {
    const engine::sdl::window_geometry g = window.geometry();
    const engine::vec2 p = g.box.to_pixels({a.x + a.width / 2, a.y + a.height / 2});
    return std::to_string(p.x / g.pixels_per_point_x) + "," +
           std::to_string(p.y / g.pixels_per_point_y);
}

} // namespace

namespace web {

void attach(engine::world& w, const engine::sdl::window_app& window) {
    page_world = &w;
    page_window = &window;
}

} // namespace web

// The centre of the button that answers to name (as the headless runner's press finds it), in
// the canvas's CSS pixels as "x,y"; "" while no such button can be pressed.
extern "C" EMSCRIPTEN_KEEPALIVE const char* velmaro_control_centre(const char* name) {
    static std::string answer;
    answer.clear();
    if (page_world == nullptr || page_window == nullptr) {
        return answer.c_str();
    }
    for (engine::button* b : page_world->find_components<engine::button>()) {
        auto* r = b->object().get<engine::ui_rect>();
        if (r == nullptr || !b->is_active_and_enabled() || !b->interactable ||
            !b->answers_to(name)) {
            continue;
        }
        answer = to_css_pixels(*page_window, r->absolute());
        break;
    }
    return answer.c_str();
}

// Frames the game has run, for the page's frame rate.
extern "C" EMSCRIPTEN_KEEPALIVE double velmaro_frame_count() {
    return page_world == nullptr ? 0 : static_cast<double>(page_world->frame_count());
}

// What the page's tests check: the scene, the cash, the cars owned and, in a level, where the
// player's car is and how fast it goes, as one JSON object.
extern "C" EMSCRIPTEN_KEEPALIVE const char* velmaro_state() {
    static std::string answer;
    nlohmann::json j;
    j["scene"] = page_world != nullptr ? page_world->active_scene_name() : "";
    j["cash"] = velmaro::Data_Utility::Total_Cash;
    j["cars"] = velmaro::Data_Utility::_Player;
    if (const auto* store = velmaro::Data_Utility::instance.get()) {
        j["saving"] = store->saving();
        j["notice"] = store->notice();
    }
    auto* gm = velmaro::Game_Manager::instance.get();
    const bool paused = gm != nullptr && gm->current_Status == velmaro::GameStatus::Game_Pause;
    const bool in_menu = velmaro::Menu_Manager::instance.get() != nullptr;
    j["paused"] = paused;
    j["full_screen_button"] = paused || in_menu;
    j["quality"] = page_world != nullptr ? page_world->platform().quality_level() : 0;
    engine::game_object* car = gm != nullptr ? gm->current_car.get() : nullptr;
    if (const auto* c = car != nullptr ? car->get<vehicle::vehicle_controller>() : nullptr) {
        const engine::vec3 p = car->position();
        j["car"] = {{"x", p.x}, {"y", p.y}, {"speed", c->speed()}, {"drifting", c->drifting()}};
    }
    if (const auto* online =
            page_world != nullptr ? velmaro::find_online_scores(*page_world) : nullptr) {
        j["online"] = {{"enabled", online->enabled()},       {"server", online->server()},
                       {"fault", online->server_fault()},    {"needs_name", online->needs_name()},
                       {"registered", online->registered()}, {"name", online->player_name()},
                       {"queued", online->queued_runs()},    {"answers", online_answers}};
    }
    answer = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return answer.c_str();
}

// The centre of a driving pad ("steer_left", "steer_right", "brake", "throttle", "handbrake")
// in the canvas's CSS pixels as "x,y"; "" for another name.
extern "C" EMSCRIPTEN_KEEPALIVE const char* velmaro_pad_centre(const char* name) {
    static std::string answer;
    answer.clear();
    static const std::pair<std::string_view, engine::render::touch_pad> names[] = {
        {"steer_left", engine::render::touch_pad::steer_left},
        {"steer_right", engine::render::touch_pad::steer_right},
        {"brake", engine::render::touch_pad::brake},
        {"throttle", engine::render::touch_pad::throttle},
        {"handbrake", engine::render::touch_pad::handbrake}};
    for (const auto& [pad_name, pad] : names) {
        if (pad_name != name || page_window == nullptr) {
            continue;
        }
        for (const engine::render::touch_pad_place& place : engine::render::touch_pads()) {
            if (place.pad == pad) {
                answer = to_css_pixels(*page_window, place.area);
            }
        }
    }
    return answer.c_str();
}

// While a full-screen ad covers the game: the centre of its close button as "x,y" once a press
// closes it, "wait" before that and for a rewarded video, which ends by itself. "" without one.
extern "C" EMSCRIPTEN_KEEPALIVE const char* velmaro_full_screen_ad() {
    static std::string answer;
    answer.clear();
    sdk::ad_stand_ins* ads = page_world != nullptr ? sdk::find_ad_stand_ins(*page_world) : nullptr;
    if (ads == nullptr || page_window == nullptr || ads->display().full_screen.empty()) {
        return answer.c_str();
    }
    const auto close = sdk::full_screen_close(ads->display(), ads->settings());
    answer = close ? to_css_pixels(*page_window, *close) : "wait";
    return answer.c_str();
}

// The page went out of sight: a level being driven pauses, as its pause button would.
extern "C" EMSCRIPTEN_KEEPALIVE void velmaro_page_hidden() {
    auto* gm = velmaro::Game_Manager::instance.get();
    if (gm != nullptr && gm->current_Status == velmaro::GameStatus::Game_Play) {
        gm->onPauseClick();
    }
}

namespace {

velmaro::online_scores* page_online_scores() {
    return page_world != nullptr ? velmaro::find_online_scores(*page_world) : nullptr;
}

nlohmann::json row_json(const velmaro::leaderboard_row& r) {
    return {{"rank", r.rank}, {"name", r.name}, {"total", r.total}, {"frames", r.frames}};
}

} // namespace

// The game's online client registers the player under name, as the name entry has it do; the
// answer lands in velmaro_state()'s online.answers.registered. False when the game has no client.
extern "C" EMSCRIPTEN_KEEPALIVE bool velmaro_online_register(const char* name) {
    velmaro::online_scores* online = page_online_scores();
    if (online == nullptr) {
        return false;
    }
    online_answers["registered"] = nullptr;
    online->register_player(name,
                            [](const std::string& error) { online_answers["registered"] = error; });
    return true;
}

// The game's online client queues the run in replay_file (in the page's file system) as the
// game queues a new best; false when the game has no client or the file is no replay.
extern "C" EMSCRIPTEN_KEEPALIVE bool velmaro_online_queue(const char* replay_file) {
    velmaro::online_scores* online = page_online_scores();
    if (online == nullptr) {
        return false;
    }
    try {
        online->queue_best_run(velmaro::read_replay_file(replay_file));
    } catch (const std::exception& e) {
        std::cerr << "velmaro: " << replay_file << ": " << e.what() << '\n';
        return false;
    }
    return true;
}

// The game's online client asks for level's board (and the player's own best, once registered);
// the rows land in velmaro_state()'s online.answers.board as {"error","top","own"}.
extern "C" EMSCRIPTEN_KEEPALIVE bool velmaro_online_board(const char* level) {
    velmaro::online_scores* online = page_online_scores();
    if (online == nullptr) {
        return false;
    }
    online_answers["board"] = nullptr;
    online->request_top(level, [](const velmaro::leaderboard_view& view) {
        nlohmann::json top = nlohmann::json::array();
        for (const velmaro::leaderboard_row& r : view.top) {
            top.push_back(row_json(r));
        }
        online_answers["board"] = {{"error", view.error},
                                   {"top", top},
                                   {"own", view.own ? row_json(*view.own) : nlohmann::json()}};
    });
    return true;
}
