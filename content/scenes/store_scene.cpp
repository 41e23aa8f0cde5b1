#include "content/scenes/store_scene.hpp"

#include "content/loading/car_catalog.hpp"
#include "content/loading/garage_prices.hpp"
#include "content/scenes/scene_sound.hpp"
#include "content/scenes/showroom.hpp"
#include "content/scenes/store_garage.hpp"
#include "content/scenes/store_level_select.hpp"
#include "content/scenes/store_menu.hpp"
#include "content/tracks/track.hpp"
#include "content/ui/name_entry.hpp"
#include "content/ui/ui_kit.hpp"
#include "engine/world.hpp"
#include "game/progress/data_utility.hpp"

namespace content {

void build_store_scene(engine::world& w, game_setup setup) {
    const std::vector<vehicle::car_spec> cars = load_cars(cars_file());
    const garage_prices prices = load_garage_prices(garage_prices_file());
    std::vector<std::string> names;
    for (const auto& car : cars) {
        names.push_back(car.name);
    }
    check_prices_fit(prices, names, garage_prices_file().string());

    const showroom room = build_showroom(w, cars, velmaro::Data_Utility::Current_Player);
    build_scene_sound(w, *room.menu_camera_object);

    // Created front to back: a screen's back key that opens the one before it runs after that
    // screen's own step in the frame, so one press goes back one screen.
    engine::game_object& canvas = ui_canvas(w, "Store Canvas");
    velmaro::Menu_Manager& menu = build_menu_screens(w, canvas);
    velmaro::Store_Manager& garage = build_garage_screen(w, canvas, prices, prices.cars);
    engine::game_object& garage_panel = garage.object();
    const bool grid = w.preferences().get_int(level_select_grid_key, 0) == level_select_grid_on;
    engine::game_object& level_panel =
        grid ? build_level_grid(w, canvas, garage_panel, track_count)
             : build_level_card(w, canvas, garage_panel, track_count, setup);
    engine::game_object& loading = build_menu_loading(w, canvas);
    // Over everything: it opens from the settings, and no screen opens over it.
    build_name_entry(w, canvas);

    menu.loading_panel = &loading;
    menu.Store_Panel = &garage_panel;
    menu.mainCamera = room.garage_camera;
    menu.menuCamera = room.menu_camera;

    for (engine::game_object* car : room.cars) {
        garage.PlayerObj.emplace_back(car);
    }
    garage.main_camera = room.garage_camera_object;
    garage.Menu_Panel = &menu.object();
    garage.level_panel = &level_panel;
    garage.mainCamera = room.garage_camera;
    garage.menuCamera = room.menu_camera;
    garage_panel.set_active(false);
}

} // namespace content
