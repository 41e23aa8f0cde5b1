/*
 * Draws a world into memory: an SDL software renderer is bound to a surface, and each draw
 * rebuilds the draw list, paints it onto that surface and copies the pixels into an image handed
 * to the caller. The surface, renderer and painter are made once and reused from frame to frame.
 */
#include "engine/backend/sdl/software_frame.hpp"

#include "engine/backend/sdl/sdl_painter.hpp"

#include <SDL.h>
#include <stdexcept>

namespace engine::sdl {

struct software_frame::impl {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<sdl_painter> painter;
};

software_frame::software_frame(int width, int height) : impl_(std::make_unique<impl>()) {
    // The format names the packed 32-bit value; on a little-endian machine its bytes lie in memory
    // as R, G, B, A, so draw can copy rows unchanged.
    impl_->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ABGR8888);
    if (impl_->surface == nullptr) {
        throw std::runtime_error(std::string("cannot make a frame surface: ") + SDL_GetError());
    }
    impl_->renderer = SDL_CreateSoftwareRenderer(impl_->surface);
    if (impl_->renderer == nullptr) {
        // A constructor that throws gets no destructor call, so the surface is freed by hand.
        SDL_FreeSurface(impl_->surface);
        throw std::runtime_error(std::string("cannot make a software renderer: ") + SDL_GetError());
    }
    impl_->painter = std::make_unique<sdl_painter>(impl_->renderer);
}

software_frame::~software_frame() {
    // Reverse order of making: the painter uses the renderer, and the renderer draws into the
    // surface.
    impl_->painter.reset();
    SDL_DestroyRenderer(impl_->renderer);
    SDL_FreeSurface(impl_->surface);
}

rgba_image software_frame::draw(world& w, const render::frame_context& ctx) {
    SDL_Surface* s = impl_->surface;
    const letterbox box = letterbox::fit(s->w, s->h);
    render::frame_context c = ctx;
    // Replaces the caller's value: at a scale of 2 a pixel is 0.5.
    c.pixel = 1 / box.scale;
    scene_.paint(w, list_, c);
    impl_->painter->paint(list_, box, s->w, s->h);
    // Carries out the queued drawing, so the pixels are complete before they are read.
    SDL_RenderPresent(impl_->renderer);
    rgba_image p(s->w, s->h);
    const int row = s->w * rgba_image::channels;
    SDL_LockSurface(s);
    const auto* pixels = static_cast<const std::uint8_t*>(s->pixels);
    for (int y = 0; y < s->h; ++y) {
        // Copied row by row, as the pitch may be more than the row's own bytes.
        std::copy_n(pixels + static_cast<std::ptrdiff_t>(y) * s->pitch, row,
                    p.bytes().begin() + static_cast<std::ptrdiff_t>(y) * row);
    }
    SDL_UnlockSurface(s);
    return p;
}

} // namespace engine::sdl
