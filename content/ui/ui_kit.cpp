/*
 * Builds the basic pieces of a screen as game objects with a rectangle and the component that
 * draws or reacts. Panels, labels, buttons and sliders hang below the parent they are given, while
 * a canvas is created without one. A button is a panel with a button component and, if it has a
 * caption, a label as its child. give_keys works on such a finished button, so it comes after
 * ui_button.
 */
#include "content/ui/ui_kit.hpp"

#include "engine/world.hpp"

namespace content {

namespace {

constexpr float button_caption_size = 38;
constexpr float hint_size = 22;
constexpr float hint_height = 28;
constexpr float hint_inset = 10;
constexpr engine::color hint_colour{1, 1, 1, 0.7f};

} // namespace

engine::game_object& ui_canvas(engine::world& w, const std::string& name) {
    engine::game_object& canvas = w.create(name);
    canvas.add<engine::ui_rect>(engine::rect{0, 0, engine::layout_width, engine::layout_height});
    return canvas;
}

engine::game_object& ui_panel(engine::world& w, engine::game_object& parent,
                              const std::string& name, engine::rect area, engine::color fill,
                              const std::string& sprite) {
    engine::game_object& panel = w.create(name, &parent);
    panel.add<engine::ui_rect>(area);
    panel.add<engine::image>(fill, sprite);
    return panel;
}

engine::text& ui_label(engine::world& w, engine::game_object& parent, const std::string& name,
                       engine::rect area, const std::string& value, float size,
                       engine::text_align align, engine::color colour) {
    engine::game_object& label = w.create(name, &parent);
    label.add<engine::ui_rect>(area);
    auto& t = label.add<engine::text>(value, size);
    t.align = align;
    t.color = colour;
    return t;
}

engine::button& ui_button(engine::world& w, engine::game_object& parent, const std::string& name,
                          engine::rect area, const std::string& caption,
                          const std::string& operation, std::function<void()> on_click,
                          const std::string& argument, engine::color fill) {
    engine::game_object& obj = ui_panel(w, parent, name, area, fill);
    auto& b = obj.add<engine::button>(operation, std::move(on_click), argument);
    // A button without a caption gets no text child, which is why give_keys checks for one.
    if (!caption.empty()) {
        auto& t = ui_label(w, obj, name + " caption", {0, 0, area.width, area.height}, caption,
                           button_caption_size);
        t.bold = true;
    }
    return b;
}

engine::button& give_keys(engine::world& w, engine::button& b, button_keys keys) {
    // confirm_and_back differs from both single values, so it turns on both flags.
    const bool confirm = keys != button_keys::back;
    const bool back = keys != button_keys::confirm;
    b.is_default = confirm;
    if (back) {
        b.shortcut = engine::key::back;
    }
    // The bytes C2 B7 are a middle dot in UTF-8. The space after them also ends the hex escape,
    // which would otherwise take in the A or B as another digit.
    const char* hint = confirm && back ? "ENTER \xC2\xB7 ESC"
                       : confirm       ? "ENTER \xC2\xB7 A"
                                       : "ESC \xC2\xB7 B";
    const engine::rect area = b.get<engine::ui_rect>()->area;
    // The caption moves up to leave the hint its own strip at the bottom.
    if (auto* caption = b.object().get_in_children<engine::text>()) {
        // On a button 100 high the caption's box becomes 100 - 14 - 10 = 76 high.
        caption->get<engine::ui_rect>()->area.height = area.height - hint_height / 2 - hint_inset;
    }
    // Added after the caption has been looked up, since the hint is a text child too and could be
    // taken for the caption. On a button 100 high it runs from 67 to 95, and its right edge stays
    // 10 short of the button's.
    ui_label(w, b.object(), b.object().name() + " key hint",
             {0, area.height - hint_height - hint_inset / 2, area.width - hint_inset, hint_height},
             hint, hint_size, engine::text_align::right, hint_colour);
    return b;
}

engine::slider& ui_slider(engine::world& w, engine::game_object& parent, const std::string& name,
                          engine::rect area) {
    engine::game_object& obj = w.create(name, &parent);
    obj.add<engine::ui_rect>(area);
    return obj.add<engine::slider>();
}

} // namespace content
