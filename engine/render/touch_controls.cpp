/*
 * Places five driving pads on the layout canvas and turns finger positions into driving axes. The
 * one pad list gives the hit areas, so moving a pad there moves where it reacts. Nothing is
 * remembered between calls: the axes come from the fingers passed in.
 */
#include "engine/render/touch_controls.hpp"

#include <algorithm>

namespace engine::render {

namespace {

constexpr float pad_size = 190;
constexpr float pad_margin = 40;
constexpr float pad_gap = 30;

} // namespace

const std::vector<touch_pad_place>& touch_pads() {
    constexpr float bottom = layout_height - pad_margin - pad_size;
    constexpr float right = layout_width - pad_margin - pad_size;
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. The steering pads start at x 40 and 260 (40 + 190 + 30); the handbrake, 0.6 as
    // high, is centred above the gap between brake and throttle.
    static const std::vector<touch_pad_place> pads = {
        {touch_pad::steer_left, {pad_margin, bottom, pad_size, pad_size}},
        {touch_pad::steer_right, {pad_margin + pad_size + pad_gap, bottom, pad_size, pad_size}},
        {touch_pad::brake, {right - pad_size - pad_gap, bottom, pad_size, pad_size}},
        {touch_pad::throttle, {right, bottom, pad_size, pad_size}},
        {touch_pad::handbrake,
         {right - (pad_size + pad_gap) / 2, bottom - pad_size * 0.6f - pad_gap, pad_size,
          pad_size * 0.6f}},
    };
    return pads;
}

const char* pad_picture(touch_pad p) {
    switch (p) {
    case touch_pad::steer_left:
        return "arrow_left";
    case touch_pad::steer_right:
        return "arrow_right";
    case touch_pad::throttle:
        return "arrow_up";
    case touch_pad::brake:
        return "arrow_down";
    case touch_pad::handbrake:
        return "handbrake";
    }
    return "";
}

driving_axes touch_axes(const std::vector<vec2>& fingers) {
    driving_axes a;
    for (vec2 f : fingers) {
        for (const touch_pad_place& p : touch_pads()) {
            if (!p.area.contains(f)) {
                continue;
            }
            switch (p.pad) {
            case touch_pad::steer_left:
                a.steer -= 1;
                break;
            case touch_pad::steer_right:
                a.steer += 1;
                break;
            case touch_pad::brake:
                a.brake = 1;
                break;
            case touch_pad::throttle:
                a.throttle = 1;
                break;
            case touch_pad::handbrake:
                a.handbrake = 1;
                break;
            }
        }
    }
    // Two fingers on one steering pad add two steps, so the sum is cut back to one; a finger on
    // each side cancels out.
    a.steer = std::clamp(a.steer, -1.0f, 1.0f);
    return a;
}

} // namespace engine::render
