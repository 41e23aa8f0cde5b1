/*
 * Loads the store and level scenes through front_run and checks that their captions, measured with
 * SDL_ttf, stay on one line in their boxes at the sizes in ct::window_sizes. Font size and box are
 * both scaled by what letterbox::fit gives, then compared in pixels. Buttons are measured with the
 * text they hold after two frames, the HUD with the longest strings from a table. A count at the
 * end of each walk keeps a scene without matching objects from passing.
 */
#include "content/front_run.hpp"
#include "content/scenes/store_scene.hpp"
#include "content/screen_boxes.hpp"
#include "content/tracks/track.hpp"
#include "engine/backend/sdl/text_cache.hpp"

#include <SDL_ttf.h>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <vector>

namespace {

using content::test::front_run;
namespace ct = content::test;

// The game's fonts at the pixel sizes a window draws them, opened once.
class fonts {
public:
    // SDL_ttf is started only if nothing has started it yet. The destructor closes the fonts but
    // leaves the library up, so a later fonts object finds it running.
    fonts() {
        if (TTF_WasInit() == 0) {
            EXPECT_EQ(TTF_Init(), 0) << TTF_GetError();
        }
    }
    ~fonts() {
        for (auto& [k, f] : open_) {
            TTF_CloseFont(f);
        }
    }
    // Width and height in pixels of one line of the text.
    std::pair<int, int> measure(const std::string& text, int pixels, bool bold) {
        // A new key gets a null pointer, and the reference writes the opened font back into the
        // map. After a failed open the entry stays null, so the next call tries again.
        TTF_Font*& f = open_[{pixels, bold}];
        if (f == nullptr) {
            const char* path = bold ? engine::sdl::bold_font_path : engine::sdl::regular_font_path;
            f = TTF_OpenFont(path, pixels);
            if (f == nullptr) {
                ADD_FAILURE() << "cannot open the game's font " << path << ": " << TTF_GetError();
                // A zero size would pass the callers' upper limits; the failure added above is
                // what fails the test.
                return {0, 0};
            }
        }
        int w = 0;
        int h = 0;
        TTF_SizeUTF8(f, text.c_str(), &w, &h);
        return {w, h};
    }

private:
    std::map<std::pair<int, bool>, TTF_Font*> open_;
};

// Every button caption of the world (a button's first text: a level tile's lines under it may
// wrap), shown or not, set on one line in its box at each window size: the renderer wraps a
// text wider than its box onto a second line.
void expect_captions_fit(engine::world& w, fonts& f, const std::string& screen) {
    int captions = 0;
    for (const auto& obj : w.objects()) {
        const auto* t =
            obj->get<engine::button>() != nullptr ? obj->get_in_children<engine::text>() : nullptr;
        // The box is the one on the text's own object, not the button's.
        const auto* r = t != nullptr ? t->get<engine::ui_rect>() : nullptr;
        if (r == nullptr || t->value.empty()) {
            continue;
        }
        ++captions;
        for (const ct::window_size size : ct::window_sizes) {
            const float scale = engine::sdl::letterbox::fit(size.width, size.height).scale;
            // At 960x540 the scale is 0.5, so a font size of 35 gives 17.5, rounded to 18 pixels.
            const int pixels = static_cast<int>(std::lround(t->font_size * scale));
            const auto [width, height] = f.measure(t->value, pixels, t->bold);
            const std::string what = screen + ": \"" + t->value + "\" of " + obj->name() + " at " +
                                     std::to_string(size.width) + "x" + std::to_string(size.height);
            // The width limit rounds down and the height limit up: a box of 101 by 41 units at
            // scale 0.5 allows 50 by 21 pixels.
            EXPECT_LE(width, static_cast<int>(std::floor(r->area.width * scale))) << what;
            EXPECT_LE(height, static_cast<int>(std::ceil(r->area.height * scale))) << what;
        }
    }
    EXPECT_GT(captions, 3) << screen;
}

// The HUD's readouts at their longest stay on one line too: a wrapped WRONG WAY or lap counter
// would spill out of its box.
TEST(CaptionFit, HudReadoutsFitOnOneLineAtTheirLongest) {
    fonts f;
    // Keyed by object name. The text the scene shows after two frames may be shorter, so it is not
    // what gets measured.
    const std::map<std::string, std::string> longest{
        {"lap text", "LAP 2/2"},
        {"place text", "2ND"},
        {"speed text", "888 km/h"},
        {"Totalskid_text", "88888"},
        {"skid_text", "8888"},
        {"comboText", "Combo"},
        {"Totalflagtext", "12"},
        {"wrongway caption", "WRONG WAY"},
        {"target", "target 8888"},
        {"opponent finished caption", "OPPONENT FINISHED"},
        {"total caption", "DRIFT TOTAL"},
        {"flag caption", "FLAGS"}};
    for (const char* scene : {"Level1", "Level2"}) {
        front_run run(std::string("hud_text_") + scene);
        run.world().load_scene_now(scene);
        run.frames(2);
        int checked = 0;
        for (const auto& obj : run.world().objects()) {
            const auto it = longest.find(obj->name());
            const auto* t = obj->get<engine::text>();
            if (it == longest.end() || t == nullptr) {
                continue;
            }
            ++checked;
            const engine::rect area = obj->get<engine::ui_rect>()->area;
            for (const ct::window_size size : ct::window_sizes) {
                const float scale = engine::sdl::letterbox::fit(size.width, size.height).scale;
                const int pixels = static_cast<int>(std::lround(t->font_size * scale));
                EXPECT_LE(f.measure(it->second, pixels, t->bold).first,
                          static_cast<int>(std::floor(area.width * scale)))
                    << scene << ": \"" << it->second << "\" in " << obj->name() << " at "
                    << size.width << "x" << size.height;
            }
        }
        // Up to two of the twelve names may be absent from a scene; more than that points to
        // renamed objects.
        EXPECT_GE(checked, 10) << scene;
    }
}

TEST(CaptionFit, EveryStoreButtonCaptionFitsOnOneLine) {
    fonts f;
    for (const bool grid : {false, true}) {
        front_run run(grid ? "captions_grid" : "captions_card");
        // The preference has to be in place before the Store is loaded, since the scene is not
        // loaded again after it.
        if (grid) {
            run.world().preferences().set_int(content::level_select_grid_key,
                                              content::level_select_grid_on);
        }
        run.world().load_scene_now("Store");
        run.frames(2);
        expect_captions_fit(run.world(), f, grid ? "Store with the grid" : "Store with the card");
    }
}

TEST(CaptionFit, EveryLevelButtonCaptionFitsOnOneLine) {
    fonts f;
    for (int level = 0; level < content::track_count; ++level) {
        const std::string scene = content::track_scene_name(level);
        front_run run("captions_" + scene);
        run.world().load_scene_now(scene);
        run.frames(2);
        expect_captions_fit(run.world(), f, scene);
    }
}

} // namespace
