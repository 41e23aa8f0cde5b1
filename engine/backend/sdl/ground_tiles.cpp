#include "engine/backend/sdl/ground_tiles.hpp"

#include <algorithm>
#include <cmath>

namespace engine::sdl {

namespace {

constexpr int tile_pixels = 128;
// Tiles kept beyond those on the screen, as a share of these: room to turn back without
// drawing them again.
constexpr std::size_t kept_screens = 2;

Uint32 pack(SDL_Color c) {
    return (Uint32{c.r} << 16) | (Uint32{c.g} << 8) | Uint32{c.b};
}

int tile_of(int pixel) {
    return static_cast<int>(std::floor(static_cast<double>(pixel) / tile_pixels));
}

} // namespace

ground_tiles::ground_tiles(SDL_Renderer* renderer, triangle_batch& batch)
    : renderer_(renderer), batch_(batch), targets_(SDL_RenderTargetSupported(renderer)) {}

ground_tiles::~ground_tiles() {
    forget_tiles();
}

void ground_tiles::forget_tiles() {
    for (auto& [at, t] : tiles_) {
        if (t.texture != nullptr) {
            SDL_DestroyTexture(t.texture);
        }
    }
    tiles_.clear();
}

bool ground_tiles::draw_tile(const render::ground_layer& g, float scale, tile_index at, tile& out) {
    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_TARGET, tile_pixels, tile_pixels);
    if (texture == nullptr) {
        return false;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    SDL_SetRenderTarget(renderer_, texture);
    SDL_SetRenderDrawColor(renderer_, channel(g.background.r), channel(g.background.g),
                           channel(g.background.b), 255);
    SDL_RenderClear(renderer_);
    const SDL_FRect area{static_cast<float>(at.first * tile_pixels),
                         static_cast<float>(at.second * tile_pixels), tile_pixels, tile_pixels};
    gathered_.clear();
    const std::vector<render::vertex>& all = *g.triangles;
    for (std::size_t t = 0; t < bounds_.size(); ++t) {
        const SDL_FRect& b = bounds_[t];
        if (b.x <= area.x + area.w && b.y <= area.y + area.h && b.x + b.w >= area.x &&
            b.y + b.h >= area.y) {
            gathered_.insert(gathered_.end(), all.begin() + static_cast<std::ptrdiff_t>(3 * t),
                             all.begin() + static_cast<std::ptrdiff_t>(3 * t + 3));
        }
    }
    batch_.draw(gathered_.data(), gathered_.size(), scale, {-area.x, -area.y});
    read_back_.resize(static_cast<std::size_t>(tile_pixels) * tile_pixels);
    const bool read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                           read_back_.data(), tile_pixels * 4) == 0;
    SDL_SetRenderTarget(renderer_, nullptr);
    out.texture = texture;
    out.solid.reset();
    if (read && std::all_of(read_back_.begin(), read_back_.end(),
                            [first = read_back_.front()](Uint32 p) { return p == first; })) {
        const Uint32 p = read_back_.front();
        out.solid = SDL_Color{static_cast<Uint8>(p >> 16), static_cast<Uint8>(p >> 8),
                              static_cast<Uint8>(p), 255};
        SDL_DestroyTexture(texture);
        out.texture = nullptr;
    }
    return true;
}

void ground_tiles::drop_unused(std::size_t keep) {
    while (tiles_.size() > keep) {
        auto oldest =
            std::min_element(tiles_.begin(), tiles_.end(), [](const auto& a, const auto& b) {
                return a.second.last_used < b.second.last_used;
            });
        if (oldest->second.last_used == frame_) {
            return;
        }
        if (oldest->second.texture != nullptr) {
            SDL_DestroyTexture(oldest->second.texture);
        }
        tiles_.erase(oldest);
    }
}

void ground_tiles::paint(const render::ground_layer& g, const letterbox& box, const SDL_Rect& clip,
                         SDL_Color cleared) {
    const vec2 origin{box.offset_x + g.offset.x * box.scale, box.offset_y + g.offset.y * box.scale};
    if (!targets_) {
        batch_.draw(g.triangles->data(), g.triangles->size(), box.scale, origin);
        return;
    }
    ++frame_;
    if (drawn_for_ != std::pair{g.version, box.scale}) {
        forget_tiles();
        drawn_for_ = {g.version, box.scale};
        const std::vector<render::vertex>& all = *g.triangles;
        bounds_.resize(all.size() / 3);
        for (std::size_t t = 0; t < bounds_.size(); ++t) {
            const vec2 a = all[3 * t].position * box.scale;
            const vec2 b = all[3 * t + 1].position * box.scale;
            const vec2 c = all[3 * t + 2].position * box.scale;
            const float x0 = std::min({a.x, b.x, c.x});
            const float y0 = std::min({a.y, b.y, c.y});
            bounds_[t] = {x0, y0, std::max({a.x, b.x, c.x}) - x0, std::max({a.y, b.y, c.y}) - y0};
        }
    }
    std::map<Uint32, int> plain_counts;
    const int ox = static_cast<int>(std::lround(origin.x));
    const int oy = static_cast<int>(std::lround(origin.y));
    const int first_x = tile_of(clip.x - ox);
    const int last_x = tile_of(clip.x + clip.w - 1 - ox);
    const int first_y = tile_of(clip.y - oy);
    const int last_y = tile_of(clip.y + clip.h - 1 - oy);
    for (int j = first_y; j <= last_y; ++j) {
        for (int i = first_x; i <= last_x; ++i) {
            auto found = tiles_.find({i, j});
            if (found == tiles_.end()) {
                tile made;
                if (draw_tile(g, box.scale, {i, j}, made)) {
                    found = tiles_.emplace(tile_index{i, j}, made).first;
                }
            }
            if (found == tiles_.end()) {
                // Out of texture memory or targets: draw the ground itself from now on.
                forget_tiles();
                targets_ = false;
                batch_.draw(g.triangles->data(), g.triangles->size(), box.scale, origin);
                return;
            }
            tile& t = found->second;
            t.last_used = frame_;
            const SDL_Rect to{ox + i * tile_pixels, oy + j * tile_pixels, tile_pixels, tile_pixels};
            if (t.solid) {
                ++plain_counts[pack(*t.solid)];
                if (pack(*t.solid) == pack(cleared)) {
                    continue;
                }
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(renderer_, t.solid->r, t.solid->g, t.solid->b, 255);
                SDL_RenderFillRect(renderer_, &to);
            } else {
                SDL_RenderCopy(renderer_, t.texture, nullptr, &to);
            }
        }
    }
    backdrop_.reset();
    if (!plain_counts.empty()) {
        const auto most =
            std::max_element(plain_counts.begin(), plain_counts.end(),
                             [](const auto& a, const auto& b) { return a.second < b.second; });
        backdrop_ =
            SDL_Color{static_cast<Uint8>(most->first >> 16), static_cast<Uint8>(most->first >> 8),
                      static_cast<Uint8>(most->first), 255};
    }
    const auto on_screen =
        static_cast<std::size_t>((last_x - first_x + 1) * (last_y - first_y + 1));
    drop_unused(kept_screens * on_screen);
}

} // namespace engine::sdl
