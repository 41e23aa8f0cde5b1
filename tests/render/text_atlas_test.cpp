#include "engine/backend/sdl/software_frame.hpp"
#include "engine/backend/sdl/text_cache.hpp"
#include "support/scratch_dir.hpp"
#include "testbed/render_scenes.hpp"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr int width = 960;
constexpr int height = 540;

std::size_t differing_pixels(const engine::rgba_image& a, const engine::rgba_image& b) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < a.bytes().size(); i += 4) {
        for (std::size_t c = 0; c < 4; ++c) {
            if (a.bytes()[i + c] != b.bytes()[i + c]) {
                ++n;
                break;
            }
        }
    }
    return n;
}

// Texts share one texture that starts afresh when it is full: a counter that changes every
// frame fills it many times over, and what shows is still the text of this frame, as a window
// that never drew another one would show it.
TEST(TextAtlas, ChangingTextsFillTheSharedTextureAgainAndAgainAndStayRight) {
    engine::world w({.data_dir = test_support::scratch_dir(), .echo_log = false});
    auto& counter = render_scenes::ui_object(w, "counter", {100, 100, 1700, 300});
    auto& value = counter.add<engine::text>("0", 220);
    value.bold = true;
    auto& label = render_scenes::ui_object(w, "label", {100, 500, 1700, 200});
    label.add<engine::text>("DRIFT TOTAL", 90);
    // Taller than the shared texture: it gets a texture of its own.
    auto& tall = render_scenes::ui_object(w, "tall", {1750, 0, 170, 1080});
    tall.add<engine::text>(std::string(400, 'W'), 120);
    w.run_frame();
    engine::sdl::software_frame window(width, height);
    constexpr int frames = 600;
    for (int i = 1; i <= frames; ++i) {
        value.value = std::to_string(1000003 * i);
        window.draw(w);
    }
    value.value = "12345";
    const engine::rgba_image shown = window.draw(w);
    engine::sdl::software_frame fresh(width, height);
    EXPECT_EQ(differing_pixels(shown, fresh.draw(w)), 0u);
}

// The texts still on the screen keep their place when a clock beside them fills the shared
// texture: each value of the clock is rasterised once, the labels only the first time.
TEST(TextAtlas, TextsStillShownAreNotRasterisedAgainWhenTheTextureFills) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr) << SDL_GetError();
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    {
        engine::sdl::text_cache texts(renderer);
        const float scale = static_cast<float>(width) / engine::layout_width;
        std::vector<engine::render::text_item> shown = {
            {"DRIFT TOTAL",
             engine::color::white(),
             90,
             engine::text_align::center,
             false,
             {100, 500, 1700, 200}},
            {"LAP 1/2",
             engine::color::white(),
             120,
             engine::text_align::left,
             true,
             {100, 700, 1700, 200}},
            {"",
             engine::color::white(),
             220,
             engine::text_align::center,
             true,
             {100, 100, 1700, 300}},
        };
        constexpr int frames = 600;
        for (int i = 1; i <= frames; ++i) {
            shown.back().value = std::to_string(1000003 * i);
            texts.prepare(shown, scale);
            for (const auto& t : shown) {
                texts.draw(t, scale, {0, 0});
            }
            texts.end_frame();
        }
        EXPECT_EQ(texts.rasterised(), frames + 2u)
            << "the clock's " << frames << " values fill the texture many times over";
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

} // namespace
