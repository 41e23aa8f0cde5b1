#pragma once

#include "engine/render/draw_list.hpp"

#include <SDL.h>
#include <SDL_ttf.h>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace engine::sdl {

constexpr const char* regular_font_path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* bold_font_path = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Rendered texts of one SDL renderer, rasterised once while they stay on screen and kept side by
// side in one texture, with a white patch in its corner that plain triangles can be drawn with:
// with a software GL, switching textures costs more than the drawing. When the texture is full,
// the rows of texts no longer shown make room (a clock's past values), so the texts still on the
// screen are not rasterised again. Texts too big for the shared texture get one of their own.
// Fonts open lazily per pixel size.
class text_cache {
public:
    explicit text_cache(SDL_Renderer* renderer);
    ~text_cache();
    text_cache(const text_cache&) = delete;
    text_cache& operator=(const text_cache&) = delete;

    // Rasterises the frame's new texts before anything is drawn: a texture changed under
    // queued drawing makes the renderer finish that drawing first.
    void prepare(const std::vector<render::text_item>& texts, float scale);
    // Draws t (layout units) scaled by `scale` pixels per unit and moved by the offset.
    void draw(const render::text_item& t, float scale, vec2 offset);
    // Drops the texts of their own that were not drawn since the last call.
    void end_frame();
    // How many texts were rasterised so far.
    std::size_t rasterised() const { return rasterised_; }

    // The shared texture, or none, and where its white patch is (texture coordinates). Both
    // may change in prepare().
    SDL_Texture* atlas() const { return atlas_; }
    int atlas_height() const { return atlas_height_; }
    SDL_FPoint white() const;

private:
    struct entry {
        SDL_Rect area{};            // in the shared texture
        SDL_Texture* own = nullptr; // or a texture of its own
        bool used = true;
        std::uint64_t shown_in = 0; // the last frame that drew it
        int full_width = 0;         // of the text as rasterised, which places it
        int left = 0;               // where its inked columns start in that width
    };
    struct shelf {
        int y = 0;
        int height = 0;
        int used_width = 0;
    };
    using key = std::tuple<std::string, int, bool, int, int>;
    static key key_of(const render::text_item& t, float scale);
    TTF_Font* font(int pixels, bool bold);
    entry* find_or_make(const render::text_item& t, float scale);
    std::optional<SDL_Rect> place(int width, int height);
    bool fits_empty_atlas(int width, int height);
    // Empties the rows of the shared texture that hold no text of this frame; false when there
    // was none.
    bool free_rows_not_shown();
    void empty_atlas();
    void make_atlas(int height);
    // Makes the shared texture whole, its texts where they were; false when it is already.
    bool grow_atlas();
    // A copy of what a texture short of its whole size holds, for its growth.
    void keep_pixels(const SDL_Rect& area, const void* pixels, int pitch);

    SDL_Renderer* renderer_;
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
    std::map<key, entry> texts_;
    bool fonts_ok_ = true;
    SDL_Texture* atlas_ = nullptr;
    int atlas_height_ = 0;
    std::vector<Uint32> kept_;
    std::vector<shelf> shelves_;
    bool emptied_this_frame_ = false;
    std::uint64_t frame_ = 1;
    std::size_t rasterised_ = 0;
};

} // namespace engine::sdl
