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
// instead of drawing its thousands of triangles. The tiles sit on whole pixels: the ground may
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
    // A tile of one colour all over is filled, not copied: a fill costs far less.
    struct tile {
        SDL_Texture* texture = nullptr;
        std::optional<SDL_Color> solid;
        std::uint64_t last_used = 0;
    };
    void forget_tiles();
    // False when the renderer could not make the tile.
    bool draw_tile(const render::ground_layer& g, float scale, tile_index at, tile& out);
    void drop_unused(std::size_t keep);

    SDL_Renderer* renderer_;
    triangle_batch& batch_;
    bool targets_ = false;
    std::optional<std::pair<std::uint64_t, float>> drawn_for_; // version and scale
    std::vector<SDL_FRect> bounds_;                            // of each triangle, in pixels
    std::vector<render::vertex> gathered_;
    std::vector<Uint32> read_back_;
    std::map<tile_index, tile> tiles_;
    std::uint64_t frame_ = 0;
    std::optional<SDL_Color> backdrop_;
};

} // namespace engine::sdl
