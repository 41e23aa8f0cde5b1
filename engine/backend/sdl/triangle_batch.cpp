#include "engine/backend/sdl/triangle_batch.hpp"

#include <algorithm>
#include <cmath>

namespace engine::sdl {

namespace {

// SDL's software renderer fills two triangles that make an axis-aligned rectangle as a
// rectangle, rounding its edges its own way, which leaves one-pixel gaps between neighbours
// (a straight road's segments). Such pairs are drawn as four triangles round their centre,
// which it fills as triangles, edge to edge.
// The rectangle's corners when the six vertices make one: x0, y0, x1, y1.
bool axis_aligned_rectangle(const SDL_Vertex* v, SDL_FRect& r) {
    // The first vertex sets one side in each direction. Every other coordinate must equal it or
    // one single second value: x of 0, 10, 10, 0 passes, but a 5 among them fails.
    const float x0 = v[0].position.x;
    const float y0 = v[0].position.y;
    float x1 = x0;
    float y1 = y0;
    for (int k = 1; k < 6; ++k) {
        const SDL_FPoint p = v[k].position;
        if (p.x != x0) {
            if (x1 != x0 && p.x != x1) {
                return false;
            }
            x1 = p.x;
        }
        if (p.y != y0) {
            if (y1 != y0 && p.y != y1) {
                return false;
            }
            y1 = p.y;
        }
    }
    // The fields w and h hold the opposite corner here, not a size, and that corner may be to the
    // left or above.
    r = {x0, y0, x1, y1};
    // Without a second value in both directions the shape has no area, so it is left as it is.
    return x1 != x0 && y1 != y0;
}

Uint8 mean(Uint8 a, Uint8 b, Uint8 c, Uint8 d) {
    // Adding 2 rounds to the nearest: 10, 10, 11, 11 gives 11 instead of 10.
    return static_cast<Uint8>((int{a} + int{b} + int{c} + int{d} + 2) / 4);
}

// Copies a triangle list, replacing each rectangle's 6 vertices with 12. The order is kept, as
// later triangles blend over earlier ones. The input must hold whole triangles, so its size is a
// multiple of 3.
void break_rectangles(const std::vector<SDL_Vertex>& in, std::vector<SDL_Vertex>& out) {
    out.clear();
    std::size_t i = 0;
    SDL_FRect r{};
    while (i < in.size()) {
        // The length is tested first, so the last triangle never reads past the end. After a miss
        // only one triangle is passed on, as the next may pair with the one after it.
        if (i + 6 > in.size() || !axis_aligned_rectangle(&in[i], r)) {
            out.insert(out.end(), in.begin() + static_cast<std::ptrdiff_t>(i),
                       in.begin() + static_cast<std::ptrdiff_t>(i + 3));
            i += 3;
            continue;
        }
        const SDL_FPoint corners[4] = {{r.x, r.y}, {r.w, r.y}, {r.w, r.h}, {r.x, r.h}};
        SDL_Vertex ring[4];
        for (int k = 0; k < 4; ++k) {
            // Finds the vertex lying on each corner to keep its colour; where two share a corner,
            // the later one counts.
            ring[k] = in[i];
            for (std::size_t j = i; j < i + 6; ++j) {
                if (in[j].position.x == corners[k].x && in[j].position.y == corners[k].y) {
                    ring[k] = in[j];
                }
            }
        }
        SDL_Vertex m = ring[0];
        // The centre takes the mean colour of the corners, so a gradient across the rectangle
        // carries on through it.
        m.position = {(r.x + r.w) / 2, (r.y + r.h) / 2};
        m.color = {mean(ring[0].color.r, ring[1].color.r, ring[2].color.r, ring[3].color.r),
                   mean(ring[0].color.g, ring[1].color.g, ring[2].color.g, ring[3].color.g),
                   mean(ring[0].color.b, ring[1].color.b, ring[2].color.b, ring[3].color.b),
                   mean(ring[0].color.a, ring[1].color.a, ring[2].color.a, ring[3].color.a)};
        for (int k = 0; k < 4; ++k) {
            out.push_back(m);
            out.push_back(ring[k]);
            // The remainder joins the last corner to the first and closes the ring.
            out.push_back(ring[(k + 1) % 4]);
        }
        i += 6;
    }
}

constexpr int disc_pixels = 64;

// White, fading linearly from the centre to nothing at the rim, as a fan of triangles would.
// Sampled at the nearest texel: a software GL blends each puff's square several times faster
// than when it smooths between texels, and a soft ramp of 64 texels shows no steps at the sizes
// smoke is drawn. None when the renderer cannot make it.
SDL_Texture* make_disc(SDL_Renderer* renderer) {
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                       disc_pixels, disc_pixels);
    if (t == nullptr) {
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    std::vector<Uint32> disc(disc_pixels * disc_pixels);
    constexpr float half = disc_pixels / 2.0f;
    for (int y = 0; y < disc_pixels; ++y) {
        for (int x = 0; x < disc_pixels; ++x) {
            const float d = std::hypot(static_cast<float>(x) + 0.5f - half,
                                       static_cast<float>(y) + 0.5f - half);
            const auto alpha =
                static_cast<Uint32>(std::lround(std::clamp(1 - d / half, 0.0f, 1.0f) * 255));
            disc[static_cast<std::size_t>(y * disc_pixels + x)] = (alpha << 24) | 0xffffff;
        }
    }
    SDL_UpdateTexture(t, nullptr, disc.data(), disc_pixels * 4);
    return t;
}

} // namespace

Uint8 channel(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

triangle_batch::triangle_batch(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info{};
    software_ =
        SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// The texture is borrowed: the destructor leaves it alone, so it must live as long as it is drawn
// with. A software renderer ignores the call and goes on drawing without a texture.
void triangle_batch::use_for_first_frame(SDL_Texture* texture, SDL_FPoint white) {
    if (!software_) {
        first_frame_texture_ = texture;
        white_ = white;
    }
}

triangle_batch::~triangle_batch() {
    if (disc_ != nullptr) {
        SDL_DestroyTexture(disc_);
    }
}

void triangle_batch::draw(const render::soft_disc* first, std::size_t count, float scale,
                          vec2 offset) {
    // Made for the first smoke, not at the start.
    if (!software_ && !disc_made_) {
        disc_made_ = true;
        disc_ = make_disc(renderer_);
    }
    if (disc_ == nullptr) {
        fans_.clear();
        for (std::size_t i = 0; i < count; ++i) {
            render::soft_disc_triangles(first[i], fans_);
        }
        draw(fans_.data(), fans_.size(), scale, offset);
        return;
    }
    vertices_.clear();
    for (std::size_t i = 0; i < count; ++i) {
        const render::soft_disc& d = first[i];
        const vec2 c = offset + d.centre * scale;
        const float r = d.radius * scale;
        const SDL_Color tint{channel(d.tint.r), channel(d.tint.g), channel(d.tint.b),
                             channel(d.tint.a)};
        const SDL_Vertex corners[] = {
            {{c.x - r, c.y - r}, tint, {0, 0}},
            {{c.x + r, c.y - r}, tint, {1, 0}},
            {{c.x + r, c.y + r}, tint, {1, 1}},
            {{c.x - r, c.y + r}, tint, {0, 1}},
        };
        for (const int k : {0, 1, 2, 0, 2, 3}) {
            vertices_.push_back(corners[k]);
        }
    }
    SDL_RenderGeometry(renderer_, disc_, vertices_.data(), static_cast<int>(vertices_.size()),
                       nullptr, 0);
}

void triangle_batch::draw(const render::vertex* first, std::size_t count, float scale,
                          vec2 offset) {
    vertices_.clear();
    for (std::size_t i = 0; i < count; ++i) {
        const render::vertex& v = first[i];
        // Scaled first, then moved: position (10, 5) at scale 2 with offset (100, 50) lands on
        // (120, 60).
        const vec2 p = offset + v.position * scale;
        vertices_.push_back(
            {{p.x, p.y},
             {channel(v.tint.r), channel(v.tint.g), channel(v.tint.b), channel(v.tint.a)},
             white_});
    }
    const std::vector<SDL_Vertex>* batch = &vertices_;
    // Done after scaling, so the rectangle test sees the exact positions that SDL will get.
    if (software_) {
        break_rectangles(vertices_, broken_);
        batch = &broken_;
    }
    // One blended run, opaque parts and all: with a software GL every change of drawing state
    // costs more than blending the opaque pixels does.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // With a texture set, all vertices point at its white patch, so the picture shows the pure
    // vertex colours.
    SDL_RenderGeometry(renderer_, first_frame_texture_, batch->data(),
                       static_cast<int>(batch->size()), nullptr, 0);
}

} // namespace engine::sdl
