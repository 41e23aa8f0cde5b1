/*
 * Lays out the opening screen and connects its loading bar to the component that runs it. The
 * camera comes first because the sound player needs it, then the canvas, the full-screen panel and
 * its labels. The bar is built before the Splash component, which is given a reference to it.
 */
#include "content/scenes/splash_scene.hpp"

#include "content/scenes/scene_sound.hpp"
#include "content/ui/ui_kit.hpp"
#include "engine/camera.hpp"
#include "engine/world.hpp"
#include "game/flow/auto_load.hpp"
#include "game/flow/splash.hpp"

namespace content {

namespace {

constexpr engine::color backdrop{0.04f, 0.05f, 0.08f, 1};
constexpr engine::color stripe{1, 0.78f, 0.15f, 0.9f};
constexpr engine::color bar_frame{0.16f, 0.18f, 0.23f, 1};

constexpr float title_size = 150;
constexpr float tagline_size = 42;
constexpr float caption_size = 32;

constexpr engine::rect emblem_area{840, 200, 240, 240};
constexpr engine::rect title_area{0, 450, engine::layout_width, 170};
constexpr engine::rect tagline_area{0, 630, engine::layout_width, 60};
// Centred on x = 660 + 600 / 2 = 960, like the emblem (840 + 120) and the loading frame (460 +
// 500).
constexpr engine::rect stripe_area{660, 705, 600, 6};
constexpr engine::rect caption_area{460, 770, 1000, 50};
constexpr engine::rect frame_area{460, 830, 1000, 48};
// Leaves an even border of the frame's colour around the bar, which becomes 1000 - 12 = 988 wide
// and 48 - 12 = 36 high.
constexpr float bar_inset = 6;

} // namespace

void build_splash_scene(engine::world& w) {
    engine::game_object& camera = w.create("Main Camera");
    camera.set_tag("MainCamera");
    camera.add<engine::camera>();

    w.create("AutoLoad").add<velmaro::AutoLoad>();
    build_scene_sound(w, camera);

    engine::game_object& canvas = ui_canvas(w, "Splash Canvas");
    engine::game_object& screen = ui_panel(
        w, canvas, "Splash Screen", {0, 0, engine::layout_width, engine::layout_height}, backdrop);
    ui_panel(w, screen, "Emblem", emblem_area, palette::accent, "car");
    auto& title = ui_label(w, screen, "Title", title_area, game_title, title_size);
    title.bold = true;
    title.color = palette::accent;
    ui_label(w, screen, "Tagline", tagline_area, "SLIDE IT. SCORE IT.", tagline_size,
             engine::text_align::center, palette::muted);
    ui_panel(w, screen, "Stripe", stripe_area, stripe);
    ui_label(w, screen, "Loading Caption", caption_area, "LOADING", caption_size,
             engine::text_align::center, palette::muted);
    engine::game_object& frame = ui_panel(w, screen, "Loading Frame", frame_area, bar_frame);
    // The bar is a child of the frame and its area is measured from the frame's corner, so moving
    // frame_area moves both.
    auto& bar = ui_slider(w, frame, "Loading Bar",
                          {bar_inset, bar_inset, frame_area.width - 2 * bar_inset,
                           frame_area.height - 2 * bar_inset});

    auto& splash = screen.add<velmaro::Splash>();
    splash.loadingSlider = &bar;
    splash.isGameLevel = false;
}

} // namespace content
