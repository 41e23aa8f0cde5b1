#pragma once

#include "engine/backend/sdl/letterbox.hpp"
#include "engine/backend/sdl/triangle_batch.hpp"
#include "engine/render/draw_list.hpp"

#include <SDL.h>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace engine::sdl {

// The ground layer kept as square tiles of pixels: a tile is drawn the first time it shows and
// copied from then on, so a frame that slides over the track copies a screenful of pixels
// instead of drawing its thousands of triangles. All tiles live in one texture, and tiles of
// one colour all over are filled instead (or left to the clear): with a software GL every
// change of texture or drawing state costs a lot. The tiles sit on whole pixels: the ground may
// lie up to half a pixel from where the other drawings put it.
class ground_tiles {
public:
    ground_tiles(SDL_Renderer* renderer, triangle_batch& batch);
    ~ground_tiles();
    ground_tiles(const ground_tiles&) = delete;
    ground_tiles& operator=(const ground_tiles&) = delete;

    // The colour to clear the screen with under the ground: the one most of the last frame's
    // plain tiles had, so that these need no drawing at all.
    std::optional<SDL_Color> backdrop() const { return backdrop_; }
    // Draws the ground over the clip box, making the tiles it lacks; the screen was cleared with
    // `cleared`.
    void paint(const render::ground_layer& g, const letterbox& box, const SDL_Rect& clip,
               SDL_Color cleared);

private:
    using tile_index = std::pair<int, int>;
    struct tile {
        int slot = -1; // its place in the atlas, when it is not plain
        std::optional<SDL_Color> solid;
        std::uint64_t last_used = 0;
    };
    struct view {
        int ox = 0; // where ground pixel (0, 0) lies on the screen
        int oy = 0;
        int first_x = 0;
        int last_x = 0;
        int first_y = 0;
        int last_y = 0;
        std::size_t count() const {
            return static_cast<std::size_t>((last_x - first_x + 1) * (last_y - first_y + 1));
        }
    };
    void start_over(const render::ground_layer& g, float scale, std::size_t on_screen);
    void forget_tiles();
    SDL_Rect slot_rect(int slot) const;
    std::optional<int> free_slot();
    // Draws the tile into a slot of the atlas; false when the renderer could not.
    bool draw_tile(const render::ground_layer& g, float scale, tile_index at, tile& out);
    void draw_directly(const render::ground_layer& g, vec2 origin, float scale);

    SDL_Renderer* renderer_;
    triangle_batch& batch_;
    bool targets_ = false;
    std::optional<std::pair<std::uint64_t, float>> drawn_for_; // version and scale
    std::vector<SDL_FRect> bounds_;                            // of each triangle, in pixels
    std::vector<render::vertex> gathered_;
    std::vector<Uint32> read_back_;
    SDL_Texture* atlas_ = nullptr;
    int atlas_side_ = 0; // in tiles
    std::vector<int> free_slots_;
    std::map<tile_index, tile> tiles_;
    std::uint64_t frame_ = 0;
    std::optional<SDL_Color> backdrop_;
    std::vector<std::pair<SDL_Rect, SDL_Color>> fills_;
    std::vector<std::pair<SDL_Rect, SDL_Rect>> copies_;
};

} // namespace engine::sdl
