#include "engine/backend/sdl/text_cache.hpp"

#include "engine/backend/sdl/triangle_batch.hpp"

#include <algorithm>
#include <cmath>
#include <iostream>

namespace engine::sdl {

namespace {

constexpr int min_font_pixels = 4;
constexpr int max_font_pixels = 400;
// Holds every text of the busiest screen at 1280x720 (the garage); a software GL clears the
// whole texture when it is made, and 2048 pixels a side cost the start 15 ms.
constexpr int atlas_pixels = 1024;
// It starts this tall, which holds the first screen's texts at 1280x720, and is made whole when
// a text needs more: making it whole cost the start 1.8 ms.
constexpr int first_atlas_height = 256;
// The white patch in the atlas's top left corner, and the room kept round every picture.
constexpr int white_patch = 4;
constexpr int padding = 2;
constexpr int texts_top = white_patch + padding;
// A text joins a shelf at most this much lower than the shelf, as a share of the text's height.
constexpr float shelf_slack = 0.25f;

int wrapped_align(text_align a) {
    switch (a) {
    case text_align::left:
        return TTF_WRAPPED_ALIGN_LEFT;
    case text_align::center:
        return TTF_WRAPPED_ALIGN_CENTER;
    case text_align::right:
        return TTF_WRAPPED_ALIGN_RIGHT;
    }
    return TTF_WRAPPED_ALIGN_CENTER;
}

// The columns of a rasterised text that hold any ink, [first, last): a wrapped text comes as
// wide as its wrap, the rest of it transparent.
std::pair<int, int> ink_columns(const SDL_Surface& s) {
    int first = s.w;
    int last = 0;
    for (int y = 0; y < s.h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s.pixels) + y * s.pitch);
        for (int x = 0; x < s.w; ++x) {
            if ((row[x] & 0xff000000u) != 0) {
                first = std::min(first, x);
                last = std::max(last, x + 1);
            }
        }
    }
    // A text without ink keeps one column, so that it still has a place.
    return first < last ? std::pair{first, last} : std::pair{0, std::min(1, s.w)};
}

} // namespace

text_cache::text_cache(SDL_Renderer* renderer) : renderer_(renderer) {
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        std::cerr << "Fonts unavailable: " << TTF_GetError() << '\n';
        fonts_ok_ = false;
    }
    make_atlas(first_atlas_height);
}

void text_cache::make_atlas(int height) {
    if (atlas_ != nullptr) {
        SDL_DestroyTexture(atlas_);
    }
    kept_.clear();
    atlas_height_ = height;
    atlas_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                               atlas_pixels, height);
    if (atlas_ != nullptr) {
        SDL_SetTextureBlendMode(atlas_, SDL_BLENDMODE_BLEND);
        // Texts land on whole pixels at their own size: smoothing would change none of them,
        // and a software GL samples a smoothed texture several times slower.
        SDL_SetTextureScaleMode(atlas_, SDL_ScaleModeNearest);
        const std::vector<Uint32> white(white_patch * white_patch, 0xffffffff);
        const SDL_Rect corner{0, 0, white_patch, white_patch};
        SDL_UpdateTexture(atlas_, &corner, white.data(), white_patch * 4);
        keep_pixels(corner, white.data(), white_patch * 4);
    }
}

void text_cache::keep_pixels(const SDL_Rect& area, const void* pixels, int pitch) {
    if (atlas_height_ == atlas_pixels) {
        return;
    }
    kept_.resize(static_cast<std::size_t>(atlas_pixels) * static_cast<std::size_t>(atlas_height_));
    for (int row = 0; row < area.h; ++row) {
        const auto* from =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels) + row * pitch);
        std::copy(from, from + area.w,
                  kept_.begin() +
                      static_cast<std::ptrdiff_t>((area.y + row) * atlas_pixels + area.x));
    }
}

bool text_cache::grow_atlas() {
    if (atlas_ == nullptr || atlas_height_ == atlas_pixels) {
        return false;
    }
    const int kept_height = atlas_height_;
    const std::vector<Uint32> kept = std::move(kept_);
    make_atlas(atlas_pixels);
    if (atlas_ != nullptr && !kept.empty()) {
        // The texts keep their places: the rows made so far are copied over, white patch and all.
        const SDL_Rect rows{0, 0, atlas_pixels, kept_height};
        SDL_UpdateTexture(atlas_, &rows, kept.data(), atlas_pixels * 4);
    }
    return atlas_ != nullptr;
}

SDL_FPoint text_cache::white() const {
    constexpr float centre = static_cast<float>(white_patch) / 2;
    return {centre / atlas_pixels, centre / static_cast<float>(atlas_height_)};
}

text_cache::~text_cache() {
    for (auto& [k, e] : texts_) {
        // Texts in the atlas own nothing; only separate textures need destroying. The renderer
        // must still exist here.
        if (e.own != nullptr) {
            SDL_DestroyTexture(e.own);
        }
    }
    if (atlas_ != nullptr) {
        SDL_DestroyTexture(atlas_);
    }
    for (auto& [k, f] : fonts_) {
        TTF_CloseFont(f);
    }
}

TTF_Font* text_cache::font(int pixels, bool bold) {
    const auto id = std::make_pair(pixels, bold);
    if (auto it = fonts_.find(id); it != fonts_.end()) {
        return it->second;
    }
    const char* path = bold ? bold_font_path : regular_font_path;
    TTF_Font* f = TTF_OpenFont(path, pixels);
    if (f == nullptr) {
        std::cerr << "Cannot open the font " << path << ": " << TTF_GetError() << '\n';
        // One font that won't open turns off all text in later calls of prepare and draw.
        fonts_ok_ = false;
        return nullptr;
    }
    fonts_[id] = f;
    return f;
}

// The key holds what changes the rasterised picture; position and tint are left out, as draw
// applies them. At scale 1.5 a size of 12 gives 18 pixels, and a width of 100.5 wraps at 150,
// rounded down so that lines stay inside the area. A wrap of 0 breaks only at newlines.
text_cache::key text_cache::key_of(const render::text_item& t, float scale) {
    const int pixels =
        std::clamp(static_cast<int>(std::lround(t.size * scale)), min_font_pixels, max_font_pixels);
    const int wrap = std::max(0, static_cast<int>(std::floor(t.area.width * scale)));
    return {t.value, pixels, t.bold, wrap, static_cast<int>(t.align)};
}

std::optional<SDL_Rect> text_cache::place(int width, int height) {
    if (atlas_ == nullptr || width + padding > atlas_pixels) {
        return std::nullopt;
    }
    for (shelf& s : shelves_) {
        if (height <= s.height &&
            static_cast<float>(s.height - height) <= shelf_slack * static_cast<float>(height) &&
            s.used_width + width + padding <= atlas_pixels) {
            const SDL_Rect r{s.used_width, s.y, width, height};
            s.used_width += width + padding;
            return r;
        }
    }
    const int y =
        shelves_.empty() ? texts_top : shelves_.back().y + shelves_.back().height + padding;
    if (y + height > atlas_height_) {
        return std::nullopt;
    }
    shelves_.push_back({y, height, width + padding});
    return SDL_Rect{0, y, width, height};
}

bool text_cache::free_rows_not_shown() {
    // Rows lie top to bottom, each text of the shared texture in the row at its top.
    const auto row_of = [this](const entry& e) {
        return static_cast<std::size_t>(
            std::lower_bound(shelves_.begin(), shelves_.end(), e.area.y,
                             [](const shelf& s, int y) { return s.y < y; }) -
            shelves_.begin());
    };
    std::vector<bool> shown(shelves_.size() + 1, false);
    for (const auto& [k, e] : texts_) {
        if (e.own == nullptr && e.shown_in == frame_) {
            shown[row_of(e)] = true;
        }
    }
    if (std::find(shown.begin(), shown.end() - 1, false) == shown.end() - 1) {
        return false;
    }
    std::erase_if(
        texts_, [&](const auto& t) { return t.second.own == nullptr && !shown[row_of(t.second)]; });
    for (std::size_t i = 0; i < shelves_.size(); ++i) {
        if (!shown[i]) {
            shelves_[i].used_width = 0;
        }
    }
    return true;
}

void text_cache::empty_atlas() {
    // Forgets only the texts kept in the atlas. Old pixels stay until written over, and the white
    // patch survives because shelves start below it.
    std::erase_if(texts_, [](const auto& e) { return e.second.own == nullptr; });
    shelves_.clear();
}

// Tells whether emptying the atlas would help at all; without this test an oversized text would
// throw out all the others for nothing.
bool text_cache::fits_empty_atlas(int width, int height) {
    return atlas_ != nullptr && width + padding <= atlas_pixels &&
           texts_top + height <= atlas_pixels;
}

text_cache::entry* text_cache::find_or_make(const render::text_item& t, float scale) {
    const key k = key_of(t, scale);
    if (auto it = texts_.find(k); it != texts_.end()) {
        it->second.shown_in = frame_;
        return &it->second;
    }
    TTF_Font* f = font(std::get<1>(k), t.bold);
    if (f == nullptr) {
        return nullptr;
    }
    TTF_SetFontWrappedAlign(f, wrapped_align(t.align));
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, t.value.c_str(), {255, 255, 255, 255},
                                                    static_cast<Uint32>(std::get<3>(k)));
    if (s == nullptr) {
        return nullptr;
    }
    ++rasterised_;
    // Only the inked columns are kept and drawn: no room taken, and no pixels blended, for the
    // transparent rest of the wrap.
    const auto [first, last] = ink_columns(*s);
    const int w = last - first;
    const void* ink = static_cast<const Uint8*>(s->pixels) + first * 4;
    auto spot = place(w, s->h);
    // Room is made only for a text the shared texture can hold at all.
    const bool fits = fits_empty_atlas(w, s->h);
    if (!spot && fits && free_rows_not_shown()) {
        spot = place(w, s->h);
    }
    if (!spot && fits && grow_atlas()) {
        spot = place(w, s->h);
    }
    if (!spot && fits && !emptied_this_frame_) {
        // Full: start it afresh; the texts still shown come back as they are drawn.
        empty_atlas();
        emptied_this_frame_ = true;
        spot = place(w, s->h);
    }
    entry e;
    e.shown_in = frame_;
    e.full_width = s->w;
    e.left = first;
    if (spot) {
        e.area = *spot;
        SDL_UpdateTexture(atlas_, &e.area, ink, s->pitch);
        keep_pixels(e.area, ink, s->pitch);
    } else {
        e.own = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w,
                                  s->h);
        e.area = {0, 0, w, s->h};
        if (e.own != nullptr) {
            SDL_UpdateTexture(e.own, nullptr, ink, s->pitch);
        }
    }
    SDL_FreeSurface(s);
    if (!spot && e.own == nullptr) {
        return nullptr;
    }
    if (e.own != nullptr) {
        SDL_SetTextureBlendMode(e.own, SDL_BLENDMODE_BLEND);
    }
    return &texts_.emplace(k, e).first->second;
}

void text_cache::prepare(const std::vector<render::text_item>& texts, float scale) {
    if (!fonts_ok_) {
        return;
    }
    // First the texts kept from before are marked as this frame's, so that making room for the
    // new ones never drops them.
    for (const render::text_item& t : texts) {
        if (auto it = texts_.find(key_of(t, scale)); it != texts_.end()) {
            it->second.shown_in = frame_;
        }
    }
    for (const render::text_item& t : texts) {
        if (!t.value.empty()) {
            find_or_make(t, scale);
        }
    }
}

void text_cache::draw(const render::text_item& t, float scale, vec2 offset) {
    if (!fonts_ok_ || t.value.empty()) {
        return;
    }
    entry* e = find_or_make(t, scale);
    if (e == nullptr) {
        return;
    }
    e->used = true;
    const auto width_px = static_cast<float>(e->full_width);
    const auto height_px = static_cast<float>(e->area.h);
    const auto inked_px = static_cast<float>(e->area.w);
    const float left = offset.x + t.area.x * scale;
    const float width = t.area.width * scale;
    float x = left + (width - width_px) / 2;
    if (t.align == text_align::left) {
        x = left;
    } else if (t.align == text_align::right) {
        x = left + width - width_px;
    }
    const float y = offset.y + t.area.y * scale + (t.area.height * scale - height_px) / 2;
    const float x0 = std::round(x) + static_cast<float>(e->left);
    const float y0 = std::round(y);
    SDL_Texture* texture = e->own != nullptr ? e->own : atlas_;
    int tw = 0;
    int th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    const float u0 = static_cast<float>(e->area.x) / static_cast<float>(tw);
    const float v0 = static_cast<float>(e->area.y) / static_cast<float>(th);
    const float u1 = static_cast<float>(e->area.x + e->area.w) / static_cast<float>(tw);
    const float v1 = static_cast<float>(e->area.y + e->area.h) / static_cast<float>(th);
    const SDL_Color c{channel(t.tint.r), channel(t.tint.g), channel(t.tint.b), channel(t.tint.a)};
    const SDL_Vertex quad[] = {
        {{x0, y0}, c, {u0, v0}},
        {{x0 + inked_px, y0}, c, {u1, v0}},
        {{x0 + inked_px, y0 + height_px}, c, {u1, v1}},
        {{x0, y0 + height_px}, c, {u0, v1}},
    };
    constexpr int corners[] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, texture, quad, 4, corners, 6);
}

void text_cache::end_frame() {
    emptied_this_frame_ = false;
    ++frame_;
    for (auto it = texts_.begin(); it != texts_.end();) {
        entry& e = it->second;
        if (!e.used && e.own != nullptr) {
            SDL_DestroyTexture(e.own);
            it = texts_.erase(it);
        } else {
            e.used = false;
            ++it;
        }
    }
}

} // namespace engine::sdl
