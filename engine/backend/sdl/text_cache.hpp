#pragma once

#include "engine/render/draw_list.hpp"

#include <SDL.h>
#include <SDL_ttf.h>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>

namespace engine::sdl {

constexpr const char* regular_font_path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* bold_font_path = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Rendered texts of one SDL renderer, kept while they are drawn: a text that stays on screen is
// rasterised once. Fonts open lazily per pixel size.
class text_cache {
public:
    explicit text_cache(SDL_Renderer* renderer);
    ~text_cache();
    text_cache(const text_cache&) = delete;
    text_cache& operator=(const text_cache&) = delete;

    // Draws t (layout units) scaled by `scale` pixels per unit and moved by the offset.
    void draw(const render::text_item& t, float scale, vec2 offset);
    // Drops what was not drawn since the last call.
    void end_frame();

private:
    struct entry {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        bool used = true;
    };
    using key = std::tuple<std::string, int, bool, int, int>;
    TTF_Font* font(int pixels, bool bold);

    SDL_Renderer* renderer_;
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
    std::map<key, entry> textures_;
    bool fonts_ok_ = true;
};

} // namespace engine::sdl
