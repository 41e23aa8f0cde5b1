/*
 * Draws the ground from cached square tiles of pixels. paint() finds the tiles under the clip box,
 * has draw_tile() render the missing ones into slots of the atlas, and puts them on the screen
 * after the loop as fills and copies. The cache fits one ground version and scale; start_over()
 * empties it when either changes or the view outgrows the atlas. Without render targets, or
 * without a slot to spare, the whole layer is drawn directly instead. paint() also picks the
 * colour that backdrop() offers for the next clear.
 */
#include "engine/backend/sdl/ground_tiles.hpp"

#include <algorithm>
#include <cmath>

namespace engine::sdl {

namespace {

constexpr int tile_pixels = 128;
// Tiles kept beyond those on the screen, as a share of these: room to turn back without
// drawing them again.
constexpr std::size_t kept_screens = 2;
// The atlas grows to hold that many screens' worth, up to this side.
constexpr int max_atlas_pixels = 8192;

// Drops alpha, so colours compare by red, green and blue: 255, 128, 0 gives 0xFF8000.
Uint32 pack(SDL_Color c) {
    return (Uint32{c.r} << 16) | (Uint32{c.g} << 8) | Uint32{c.b};
}

SDL_Color unpack(Uint32 p) {
    return {static_cast<Uint8>(p >> 16), static_cast<Uint8>(p >> 8), static_cast<Uint8>(p), 255};
}

// Integer division would put pixel -1 into tile 0; floor gives -1, and pixel -128 is in tile -1
// too.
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
    if (atlas_ != nullptr) {
        SDL_DestroyTexture(atlas_);
        atlas_ = nullptr;
    }
    tiles_.clear();
    free_slots_.clear();
    atlas_side_ = 0;
}

void ground_tiles::start_over(const render::ground_layer& g, float scale, std::size_t on_screen) {
    forget_tiles();
    drawn_for_ = {g.version, scale};
    const std::vector<render::vertex>& all = *g.triangles;
    // Three vertices in a row make one triangle. Its box is kept in scaled pixels so that
    // draw_tile() can pick triangles without scaling them again.
    bounds_.resize(all.size() / 3);
    for (std::size_t t = 0; t < bounds_.size(); ++t) {
        const vec2 a = all[3 * t].position * scale;
        const vec2 b = all[3 * t + 1].position * scale;
        const vec2 c = all[3 * t + 2].position * scale;
        const float x0 = std::min({a.x, b.x, c.x});
        const float y0 = std::min({a.y, b.y, c.y});
        bounds_[t] = {x0, y0, std::max({a.x, b.x, c.x}) - x0, std::max({a.y, b.y, c.y}) - y0};
    }
    // For 77 tiles on the screen 154 are wanted; the root, 12.4, rounds up to a side of 13, which
    // gives 169 slots. The side is capped at 8192 / 128 = 64.
    const auto wanted = static_cast<double>(kept_screens * on_screen);
    atlas_side_ =
        std::min(static_cast<int>(std::ceil(std::sqrt(wanted))), max_atlas_pixels / tile_pixels);
    atlas_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                               atlas_side_ * tile_pixels, atlas_side_ * tile_pixels);
    if (atlas_ == nullptr) {
        // No texture that big: the ground is drawn shape by shape from now on.
        atlas_side_ = 0;
        targets_ = false;
        return;
    }
    SDL_SetTextureBlendMode(atlas_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(atlas_, SDL_ScaleModeNearest);
    for (int s = atlas_side_ * atlas_side_ - 1; s >= 0; --s) {
        free_slots_.push_back(s);
    }
}

// With a side of 13, slot 15 is column 2 of row 1, at (256, 128).
SDL_Rect ground_tiles::slot_rect(int slot) const {
    return {(slot % atlas_side_) * tile_pixels, (slot / atlas_side_) * tile_pixels, tile_pixels,
            tile_pixels};
}

std::optional<int> ground_tiles::free_slot() {
    if (free_slots_.empty()) {
        // Give up the longest unseen tile that has a slot, unless it is on the screen now.
        auto oldest = tiles_.end();
        for (auto it = tiles_.begin(); it != tiles_.end(); ++it) {
            if (it->second.slot >= 0 &&
                (oldest == tiles_.end() || it->second.last_used < oldest->second.last_used)) {
                oldest = it;
            }
        }
        // A tile used in this frame may already be queued in copies_, which is drawn later; giving
        // its slot away would change those pixels before they are copied.
        if (oldest == tiles_.end() || oldest->second.last_used == frame_) {
            return std::nullopt;
        }
        free_slots_.push_back(oldest->second.slot);
        tiles_.erase(oldest);
    }
    const int slot = free_slots_.back();
    free_slots_.pop_back();
    return slot;
}

bool ground_tiles::draw_tile(const render::ground_layer& g, float scale, tile_index at, tile& out) {
    const std::optional<int> slot = free_slot();
    if (!slot) {
        return false;
    }
    const SDL_Rect place = slot_rect(*slot);
    SDL_SetRenderTarget(renderer_, atlas_);
    // Triangles may reach past the tile; the clip keeps them out of the neighbouring slots.
    SDL_RenderSetClipRect(renderer_, &place);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, channel(g.background.r), channel(g.background.g),
                           channel(g.background.b), 255);
    SDL_RenderFillRect(renderer_, &place);
    const SDL_FRect area{static_cast<float>(at.first * tile_pixels),
                         static_cast<float>(at.second * tile_pixels), tile_pixels, tile_pixels};
    gathered_.clear();
    const std::vector<render::vertex>& all = *g.triangles;
    for (std::size_t t = 0; t < bounds_.size(); ++t) {
        const SDL_FRect& b = bounds_[t];
        // The box test may let in triangles that miss the tile, which costs time but changes no
        // pixels. The list's order is kept, so later shapes still cover earlier ones.
        if (b.x <= area.x + area.w && b.y <= area.y + area.h && b.x + b.w >= area.x &&
            b.y + b.h >= area.y) {
            gathered_.insert(gathered_.end(), all.begin() + static_cast<std::ptrdiff_t>(3 * t),
                             all.begin() + static_cast<std::ptrdiff_t>(3 * t + 3));
        }
    }
    // Shifts ground pixels to the slot: tile (2, 1) starts at (256, 128), so for slot 0 the shift
    // is (-256, -128).
    batch_.draw(gathered_.data(), gathered_.size(), scale,
                {static_cast<float>(place.x) - area.x, static_cast<float>(place.y) - area.y});
    read_back_.resize(static_cast<std::size_t>(tile_pixels) * tile_pixels);
    // This reads the current target, so it must come before the switch away from the atlas. If it
    // fails, the tile counts as not plain and keeps its slot.
    const bool read = SDL_RenderReadPixels(renderer_, &place, SDL_PIXELFORMAT_ARGB8888,
                                           read_back_.data(), tile_pixels * 4) == 0;
    SDL_SetRenderTarget(renderer_, nullptr);
    out.slot = *slot;
    out.solid.reset();
    if (read && std::all_of(read_back_.begin(), read_back_.end(),
                            [first = read_back_.front()](Uint32 p) { return p == first; })) {
        out.solid = unpack(read_back_.front());
        free_slots_.push_back(out.slot);
        out.slot = -1;
    }
    return true;
}

void ground_tiles::draw_directly(const render::ground_layer& g, vec2 origin, float scale) {
    batch_.draw(g.triangles->data(), g.triangles->size(), scale, origin);
}

void ground_tiles::paint(const render::ground_layer& g, const letterbox& box, const SDL_Rect& clip,
                         SDL_Color cleared) {
    const vec2 origin{box.offset_x + g.offset.x * box.scale, box.offset_y + g.offset.y * box.scale};
    if (!targets_) {
        draw_directly(g, origin, box.scale);
        return;
    }
    ++frame_;
    view v;
    v.ox = static_cast<int>(std::lround(origin.x));
    v.oy = static_cast<int>(std::lround(origin.y));
    // The last pixel must lie inside the clip, hence the - 1: with clip.x at 0, a width of 1280
    // and ox at -100, pixels 100 to 1379 need tiles 0 to 10.
    v.first_x = tile_of(clip.x - v.ox);
    v.last_x = tile_of(clip.x + clip.w - 1 - v.ox);
    v.first_y = tile_of(clip.y - v.oy);
    v.last_y = tile_of(clip.y + clip.h - 1 - v.oy);
    const auto capacity = static_cast<std::size_t>(atlas_side_ * atlas_side_);
    if (drawn_for_ != std::pair{g.version, box.scale} || capacity < v.count()) {
        start_over(g, box.scale, v.count());
    }
    fills_.clear();
    copies_.clear();
    std::map<Uint32, int> plain_counts;
    for (int j = v.first_y; j <= v.last_y; ++j) {
        for (int i = v.first_x; i <= v.last_x; ++i) {
            auto found = tiles_.find({i, j});
            if (found == tiles_.end()) {
                tile made;
                // start_over() may have cleared targets_ in this very call. So far tiles are only
                // queued, so drawing the whole layer here paints nothing twice.
                if (!targets_ || !draw_tile(g, box.scale, {i, j}, made)) {
                    // No room or no texture: the ground is drawn shape by shape this frame.
                    draw_directly(g, origin, box.scale);
                    return;
                }
                found = tiles_.emplace(tile_index{i, j}, made).first;
            }
            tile& t = found->second;
            t.last_used = frame_;
            const SDL_Rect to{v.ox + i * tile_pixels, v.oy + j * tile_pixels, tile_pixels,
                              tile_pixels};
            // Plain tiles are counted even when the clear already covers them; otherwise the
            // cleared colour would lose its lead when the next backdrop is picked.
            if (!t.solid) {
                copies_.emplace_back(slot_rect(t.slot), to);
            } else if (++plain_counts[pack(*t.solid)]; pack(*t.solid) != pack(cleared)) {
                fills_.emplace_back(to, *t.solid);
            }
        }
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    for (const auto& [to, c] : fills_) {
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
        SDL_RenderFillRect(renderer_, &to);
    }
    for (const auto& [from, to] : copies_) {
        SDL_RenderCopy(renderer_, atlas_, &from, &to);
    }
    // Without a plain tile there is no backdrop; on a tie the lowest packed value wins, as the map
    // is sorted.
    backdrop_.reset();
    if (!plain_counts.empty()) {
        backdrop_ = unpack(
            std::max_element(plain_counts.begin(), plain_counts.end(),
                             [](const auto& a, const auto& b) { return a.second < b.second; })
                ->first);
    }
}

} // namespace engine::sdl
