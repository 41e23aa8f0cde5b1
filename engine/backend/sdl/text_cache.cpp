#include "engine/backend/sdl/text_cache.hpp"

#include <algorithm>
#include <cmath>
#include <iostream>

namespace engine::sdl {

namespace {

constexpr int min_font_pixels = 4;
constexpr int max_font_pixels = 400;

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

Uint8 channel(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

} // namespace

text_cache::text_cache(SDL_Renderer* renderer) : renderer_(renderer) {
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        std::cerr << "velmaro: fonts unavailable: " << TTF_GetError() << '\n';
        fonts_ok_ = false;
    }
}

text_cache::~text_cache() {
    for (auto& [k, e] : textures_) {
        SDL_DestroyTexture(e.texture);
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
        std::cerr << "velmaro: cannot open font " << path << ": " << TTF_GetError() << '\n';
        fonts_ok_ = false;
        return nullptr;
    }
    fonts_[id] = f;
    return f;
}

void text_cache::draw(const render::text_item& t, float scale, vec2 offset) {
    if (!fonts_ok_ || t.value.empty()) {
        return;
    }
    const int pixels =
        std::clamp(static_cast<int>(std::lround(t.size * scale)), min_font_pixels, max_font_pixels);
    const int wrap = std::max(0, static_cast<int>(std::floor(t.area.width * scale)));
    const key k{t.value, pixels, t.bold, wrap, static_cast<int>(t.align)};
    auto it = textures_.find(k);
    if (it == textures_.end()) {
        TTF_Font* f = font(pixels, t.bold);
        if (f == nullptr) {
            return;
        }
        TTF_SetFontWrappedAlign(f, wrapped_align(t.align));
        SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, t.value.c_str(), {255, 255, 255, 255},
                                                        static_cast<Uint32>(wrap));
        if (s == nullptr) {
            return;
        }
        entry e;
        e.texture = SDL_CreateTextureFromSurface(renderer_, s);
        e.width = s->w;
        e.height = s->h;
        SDL_FreeSurface(s);
        if (e.texture == nullptr) {
            return;
        }
        SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
        it = textures_.emplace(k, e).first;
    }
    entry& e = it->second;
    e.used = true;
    const float left = offset.x + t.area.x * scale;
    const float width = t.area.width * scale;
    float x = left + (width - static_cast<float>(e.width)) / 2;
    if (t.align == text_align::left) {
        x = left;
    } else if (t.align == text_align::right) {
        x = left + width - static_cast<float>(e.width);
    }
    const float y =
        offset.y + t.area.y * scale + (t.area.height * scale - static_cast<float>(e.height)) / 2;
    SDL_SetTextureColorMod(e.texture, channel(t.tint.r), channel(t.tint.g), channel(t.tint.b));
    SDL_SetTextureAlphaMod(e.texture, channel(t.tint.a));
    const SDL_Rect dst{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), e.width,
                       e.height};
    SDL_RenderCopy(renderer_, e.texture, nullptr, &dst);
}

void text_cache::end_frame() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (!it->second.used) {
            SDL_DestroyTexture(it->second.texture);
            it = textures_.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
}

} // namespace engine::sdl
