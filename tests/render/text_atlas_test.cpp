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

// An SDL software renderer drawing into memory, for a text cache of its own.
struct software_target {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = surface != nullptr ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    software_target() = default;
    software_target(const software_target&) = delete;
    software_target& operator=(const software_target&) = delete;
    ~software_target() {
        if (renderer != nullptr) {
            SDL_DestroyRenderer(renderer);
        }
        SDL_FreeSurface(surface);
    }
};

// Texts share one texture that makes room when it is full: a counter that changes every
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
    const software_target target;
    ASSERT_NE(target.renderer, nullptr) << SDL_GetError();
    {
        engine::sdl::text_cache texts(target.renderer);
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
}

// The shared texture starts small, for the first screen's few texts, and grows to its whole
// size in the frame whose texts need it: each of them is drawn as a window that began with the
// whole texture draws it.
TEST(TextAtlas, TheSharedTextureStartsSmallAndGrowsForTheFrameThatNeedsIt) {
    const software_target target;
    ASSERT_NE(target.renderer, nullptr) << SDL_GetError();
    {
        engine::sdl::text_cache texts(target.renderer);
        const float scale = 1;
        const std::vector<engine::render::text_item> first = {{"LOADING",
                                                               engine::color::white(),
                                                               32,
                                                               engine::text_align::center,
                                                               false,
                                                               {0, 0, 1000, 50}}};
        texts.prepare(first, scale);
        texts.end_frame();
        const int small = texts.atlas_height();
        EXPECT_LT(small, 1024) << "the first screen needs little";
        // Wider than the texture: a texture of its own, which growing would not spare.
        const std::vector<engine::render::text_item> wide = {{std::string(60, 'W'),
                                                              engine::color::white(),
                                                              60,
                                                              engine::text_align::center,
                                                              false,
                                                              {0, 0, 4000, 100}}};
        texts.prepare(wide, scale);
        texts.end_frame();
        EXPECT_EQ(texts.atlas_height(), small);
        const std::size_t before = texts.rasterised();
        std::vector<engine::render::text_item> busy;
        for (int i = 0; i < 8; ++i) {
            busy.push_back({"ROW " + std::to_string(i),
                            engine::color::white(),
                            120,
                            engine::text_align::left,
                            true,
                            {0, 0, 1000, 200}});
        }
        busy.push_back(first.front());
        texts.prepare(busy, scale);
        EXPECT_EQ(texts.atlas_height(), 1024);
        EXPECT_EQ(texts.rasterised() - before, busy.size() - 1)
            << "the text of the smaller texture keeps its place in the grown one";
        for (const auto& t : busy) {
            texts.draw(t, scale, {0, 0});
        }
        EXPECT_EQ(texts.rasterised() - before, busy.size() - 1)
            << "all of the frame's texts are made before it draws";
    }

    engine::world w({.data_dir = test_support::scratch_dir(), .echo_log = false});
    auto& caption = render_scenes::ui_object(w, "caption", {100, 0, 1700, 100});
    caption.add<engine::text>("LOADING", 32);
    w.run_frame();
    engine::sdl::software_frame window(width, height);
    const engine::rgba_image before = window.draw(w);
    for (int i = 0; i < 8; ++i) {
        const std::string name = "row " + std::to_string(i);
        auto& row = render_scenes::ui_object(
            w, name.c_str(), {100, 300 + 100.0f * static_cast<float>(i), 1700, 100});
        // A row of the texture each.
        row.add<engine::text>("DRIFT SCORE " + std::to_string(i), 160).bold = true;
    }
    w.run_frame();
    const engine::rgba_image grown = window.draw(w);
    // Above the rows the caption shows as it did from the smaller texture.
    const auto above_rows = [](const engine::rgba_image& image) {
        // Clear of the first row, whose text reaches above its area to layout y 255.
        constexpr std::size_t first_row_pixels = 100;
        const std::size_t bytes = first_row_pixels * width * 4;
        return std::vector<std::uint8_t>(
            image.bytes().begin(), image.bytes().begin() + static_cast<std::ptrdiff_t>(bytes));
    };
    EXPECT_EQ(above_rows(grown), above_rows(before));
    engine::sdl::software_frame fresh(width, height);
    EXPECT_EQ(differing_pixels(grown, fresh.draw(w)), 0u);
}

// A text takes only its inked columns of the shared texture, however wide the area it is
// centred in: twenty short labels of wide panels share one row.
TEST(TextAtlas, ATextTakesOnlyItsInkedWidth) {
    const software_target target;
    ASSERT_NE(target.renderer, nullptr) << SDL_GetError();
    engine::sdl::text_cache texts(target.renderer);
    std::vector<engine::render::text_item> labels;
    for (int i = 0; i < 20; ++i) {
        labels.push_back({"A" + std::to_string(i),
                          engine::color::white(),
                          32,
                          engine::text_align::center,
                          false,
                          {0, 0, 1000, 50}});
    }
    const int small = texts.atlas_height();
    texts.prepare(labels, 1);
    EXPECT_EQ(texts.atlas_height(), small) << "were each as wide as its area, they would not fit";
    EXPECT_EQ(texts.rasterised(), labels.size());
}

} // namespace
