/*
 * Turns the tree of interface objects into draw list entries, back to front. A frame starts in
 * paint, which stores its arguments in members for the helpers, walks the tree from the parentless
 * objects down, and then adds the focus ring and the open dropdown list on top. Opacity travels
 * down the walk as a factor, so a blinking parent fades its whole subtree. Since later entries
 * cover earlier ones, the order of the calls decides what is seen.
 */
#include "engine/render/ui_painter.hpp"

#include "engine/game_object.hpp"
#include "engine/picture_book.hpp"
#include "engine/render/draw_icon.hpp"
#include "engine/render/simplify.hpp"
#include "engine/world.hpp"
#include "geometry/constants.hpp"

#include <algorithm>
#include <cmath>

namespace engine::render {

namespace {

constexpr double blink_period_seconds = 0.8;
constexpr float blink_low_alpha = 0.15f;
constexpr color button_face{0.16f, 0.2f, 0.28f, 0.92f};
constexpr color hover_tint{1, 1, 1, 0.16f};
constexpr color press_tint{0, 0, 0, 0.32f};
constexpr color disabled_tint{0.3f, 0.3f, 0.3f, 0.55f};
constexpr color bar_track{0, 0, 0, 0.45f};
constexpr color bar_fill{0.98f, 0.66f, 0.12f, 1};
constexpr color box_face{0.1f, 0.12f, 0.16f, 0.95f};
constexpr color box_border{0.75f, 0.78f, 0.85f, 1};
constexpr color list_highlight{0.25f, 0.45f, 0.8f, 1};
constexpr color shadow_tint{0, 0, 0, 0.55f};
constexpr float bar_inset = 4;
constexpr float box_border_width = 2;
constexpr float box_text_margin = 16;
constexpr float box_text_scale = 0.5f;
constexpr float shadow_offset = 3;
// The keys' focus: a bright ring just outside the button, clear of its own face and hover tint.
constexpr color focus_ring{1, 0.85f, 0.2f, 1};
constexpr float focus_ring_width = 7;
constexpr float focus_gap = 6;

color faded(color c, float alpha) {
    return {c.r, c.g, c.b, c.a * alpha};
}

bool covers_canvas(rect r) {
    return r.x <= 0 && r.y <= 0 && r.x + r.width >= layout_width && r.y + r.height >= layout_height;
}

} // namespace

// A cosine moved into the range 0..1 and then into 0.15..1. At 0 s the result is 1, at 0.2 s it is
// 0.575, at 0.4 s it is 0.15, and at 0.8 s it is back at 1.
float blink_alpha(double seconds) {
    const double phase = std::cos(geometry::two_pi<double> * seconds / blink_period_seconds);
    return blink_low_alpha + (1 - blink_low_alpha) * static_cast<float>(0.5 + 0.5 * phase);
}

void ui_painter::paint(world& w, brush& b, const quality_preset& preset, const ui_pointer& pointer,
                       double seconds) {
    // The helpers read these pointers without a null check, so they must be set before the walk.
    // They point at the caller's objects and are good only during this call.
    brush_ = &b;
    preset_ = &preset;
    pointer_ = &pointer;
    seconds_ = seconds;
    for (const auto& obj : w.objects()) {
        // Only roots start a walk; children are reached through their parents, so starting from
        // them too would draw them twice and without the inherited opacity.
        if (obj->parent() == nullptr) {
            paint_object(*obj, 1);
        }
    }
    // Drawn after the whole tree so that no neighbouring widget covers the ring, and at full
    // opacity even when the button itself is faded.
    if (const button* focus = w.focused_button()) {
        if (const auto* r = focus->get<ui_rect>()) {
            const rect area = r->absolute();
            b.stroke_rect({area.x - focus_gap, area.y - focus_gap, area.width + 2 * focus_gap,
                           area.height + 2 * focus_gap},
                          focus_ring_width, focus_ring);
        }
    }
    // The list can outlast its dropdown being switched off, hence the check before drawing it.
    if (const dropdown* d = pointer.open_dropdown(); d != nullptr && d->is_active_and_enabled()) {
        paint_open_list(*d);
    }
}

// An inactive object hides its whole subtree, whereas a missing or disabled rectangle skips only
// the object's own widgets and its children are still visited. Nested blinks multiply: 0.5 inside
// 0.5 gives 0.25.
void ui_painter::paint_object(const game_object& obj, float alpha) {
    if (!obj.active_self()) {
        return;
    }
    if (auto* a = obj.get<animator>(); a != nullptr && a->enabled() && a->state == "blink") {
        alpha *= blink_alpha(seconds_);
    }
    if (auto* r = obj.get<ui_rect>(); r != nullptr && r->enabled()) {
        paint_widgets(obj, r->absolute(), alpha);
    }
    for (const game_object* child : obj.children()) {
        paint_object(*child, alpha);
    }
}

// Points are fractions of the area, stretched separately in x and y. Stroke widths and dot radii
// scale with the shorter side instead, so lines keep an even thickness: in a 200 by 100 area a
// width of 0.05 gives 5 units.
void ui_painter::paint_line_picture(const line_picture& drawing, rect area, float alpha) {
    const float side = std::min(area.width, area.height);
    auto place = [&](vec2 p) {
        return vec2{area.x + p.x * area.width, area.y + p.y * area.height};
    };
    for (const auto& stroke : drawing.strokes) {
        placed_.clear();
        for (vec2 p : stroke) {
            placed_.push_back(place(p));
        }
        // The tolerance is converted from device pixels to layout units: at 0.5 units per pixel it
        // is 0.15. Simplifying after placement makes it hold at the size really drawn.
        simplify_polyline(placed_, brush_->pixel() * unseen_detail_pixels, drawing.closed,
                          simplified_);
        brush_->stroke(simplified_, drawing.width * side, drawing.closed,
                       faded(drawing.color, alpha));
    }
    for (vec2 dot : drawing.dots) {
        brush_->fill_circle(place(dot), drawing.dot_radius * side, faded(drawing.dot_color, alpha));
    }
}

// Widgets sharing one object stack in the order of this method: image, button, slider, dropdown,
// text, outline.
void ui_painter::paint_widgets(const game_object& obj, rect area, float alpha) {
    brush& b = *brush_;
    auto* pic = obj.get<image>();
    if (pic != nullptr && pic->enabled() && pic->color.a > 0) {
        const color tint = faded(pic->color, alpha);
        const picture_book* book = b.settings().pictures;
        const picture* shown = book == nullptr ? nullptr : pic->picture_in(*book);
        // An icon replaces the rectangle fill. Any other image gets the fill first, and a line
        // picture is then drawn over it in its own colours, with the tint colouring only the
        // ground.
        if (const icon* drawn = shown == nullptr ? nullptr : std::get_if<icon>(&shown->look)) {
            draw_icon(b, *drawn, area, tint);
        } else {
            // The opacity test includes the inherited fade, because a see-through image must still
            // blend with what lies under it.
            if (tint.a >= 1 && covers_canvas(area)) {
                // It hides all drawn before it: the canvas is cleared to its colour instead of
                // blending a screenful over what nobody sees.
                b.list().clear(tint);
            } else {
                b.fill_rect(area, tint);
            }
            if (const auto* lines =
                    shown == nullptr ? nullptr : std::get_if<line_picture>(&shown->look)) {
                paint_line_picture(*lines, area, alpha);
            }
        }
    }
    if (auto* btn = obj.get<button>(); btn != nullptr && btn->enabled()) {
        // An enabled image serves as the button's face even when its alpha is 0, so such a button
        // shows only its state tints.
        if (pic == nullptr || !pic->enabled()) {
            b.fill_rect(area, faded(button_face, alpha));
        }
        const pointer_state& p = pointer_->pointer;
        const bool over = p.present && area.contains(p.position);
        // The disabled tint wins over the pressed one, and that over hover.
        if (!btn->interactable) {
            b.fill_rect(area, faded(disabled_tint, alpha));
        } else if (over && p.held) {
            b.fill_rect(area, faded(press_tint, alpha));
        } else if (over) {
            b.fill_rect(area, faded(hover_tint, alpha));
        }
    }
    if (auto* s = obj.get<slider>(); s != nullptr && s->enabled()) {
        const float span = s->max_value - s->min_value;
        // An empty or reversed range counts as share 0, which also avoids dividing by zero. With a
        // range of 0..10, a value of 2.5 gives 0.25, and a 208 wide bar is filled for (208 - 8) *
        // 0.25 = 50 units.
        const float share =
            span > 0 ? std::clamp((s->value() - s->min_value) / span, 0.0f, 1.0f) : 0.0f;
        b.fill_rect(area, faded(bar_track, alpha));
        b.fill_rect({area.x + bar_inset, area.y + bar_inset,
                     std::max(0.0f, (area.width - 2 * bar_inset) * share),
                     std::max(0.0f, area.height - 2 * bar_inset)},
                    faded(bar_fill, alpha));
    }
    if (auto* d = obj.get<dropdown>(); d != nullptr && d->enabled()) {
        b.fill_rect(area, faded(box_face, alpha));
        b.stroke_rect(area, box_border_width, faded(box_border, alpha));
        const float arrow = area.height * box_text_scale;
        draw_icon(b, pointer_->open_dropdown() == d ? "arrow_up" : "arrow_down",
                  {area.x + area.width - arrow - box_text_margin,
                   area.y + (area.height - arrow) / 2, arrow, arrow},
                  faded(box_border, alpha));
        const int v = d->value();
        // A value outside the options leaves the box without a caption.
        if (v >= 0 && v < static_cast<int>(d->options.size())) {
            // Three margins are taken off: before the text, between text and arrow, and after the
            // arrow. A 300 by 60 box has an arrow of 30 and leaves 300 - 48 - 30 = 222 for the
            // text.
            b.list().add_text({d->options[static_cast<std::size_t>(v)],
                               faded(color::white(), alpha),
                               area.height * box_text_scale,
                               text_align::left,
                               false,
                               {area.x + box_text_margin, area.y,
                                area.width - 3 * box_text_margin - arrow, area.height}});
        }
    }
    paint_text(obj, area, alpha);
    if (auto* o = obj.get<outline>(); o != nullptr && o->enabled()) {
        b.stroke_rect(area, o->thickness, faded(o->color, alpha));
    }
}

void ui_painter::paint_text(const game_object& obj, rect area, float alpha) {
    auto* t = obj.get<text>();
    if (t == nullptr || !t->enabled() || t->value.empty()) {
        return;
    }
    // The shadow goes into the list first so that it lies under the text, and takes on the text's
    // own alpha so that it fades along with it.
    if (preset_->text_shadow) {
        brush_->list().add_text(
            {t->value,
             faded(shadow_tint, alpha * t->color.a),
             t->font_size,
             t->align,
             t->bold,
             {area.x + shadow_offset, area.y + shadow_offset, area.width, area.height}});
    }
    brush_->list().add_text(
        {t->value, faded(t->color, alpha), t->font_size, t->align, t->bold, area});
}

void ui_painter::paint_open_list(const dropdown& d) {
    auto* r = d.get<ui_rect>();
    if (r == nullptr) {
        return;
    }
    brush& b = *brush_;
    const rect box = r->absolute();
    const int count = static_cast<int>(d.options.size());
    if (count == 0) {
        return;
    }
    const pointer_state& p = pointer_->pointer;
    for (int i = 0; i < count; ++i) {
        // The same function gives ui_pointer::press its hit areas, so the row drawn is the row
        // chosen.
        const rect row = dropdown_option_rect(box, i, count);
        const bool lit = (p.present && row.contains(p.position)) || i == d.value();
        b.fill_rect(row, lit ? list_highlight : box_face);
        b.list().add_text(
            {d.options[static_cast<std::size_t>(i)],
             color::white(),
             box.height * box_text_scale,
             text_align::left,
             false,
             {row.x + box_text_margin, row.y, row.width - 2 * box_text_margin, row.height}});
    }
    const rect first = dropdown_option_rect(box, 0, count);
    const rect last = dropdown_option_rect(box, count - 1, count);
    // The frame runs from the upper of the two end rows over both: with three rows of 40 the tops
    // lie 80 apart, and adding one row height gives 120.
    b.stroke_rect({first.x, std::min(first.y, last.y), first.width,
                   std::fabs(last.y - first.y) + first.height},
                  box_border_width, box_border);
}

} // namespace engine::render
