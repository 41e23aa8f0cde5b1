/*
 * Composes larger widgets from the ui kit's panels, labels, buttons and sliders. A child's
 * rectangle is measured from its parent's corner, which is why nested pieces start near zero and
 * not at layout positions. The dialogue, the top bar and the loading cover return an outer object
 * that carries the rest. A labelled bar has no such object: its caption and slider go side by side
 * into the caller's parent.
 */
#include "content/ui/front_widgets.hpp"

#include <algorithm>

namespace content {

namespace {

constexpr engine::color bar_frame{0.16f, 0.18f, 0.23f, 1};
constexpr engine::color loading_backdrop{0.04f, 0.05f, 0.08f, 1};
constexpr engine::color arrow_face{0.07f, 0.08f, 0.11f, 0.8f};
constexpr engine::color dialogue_face{0.08f, 0.09f, 0.12f, 1};
constexpr engine::color dialogue_edge{1, 0.78f, 0.15f, 0.8f};
constexpr float dialogue_edge_width = 4;

constexpr float title_size = 56;
constexpr float bar_caption_size = 34;
constexpr float loading_caption_size = 60;
constexpr float arrow_share = 0.6f;
constexpr float bar_height_share = 0.55f;
constexpr float bar_inset = 6;

// Fills the gap between the banner zone and the back button: from x = 820, 1660 - 820 = 840 wide.
constexpr engine::rect top_bar_title{banner_zone_width, 0, top_bar_back.x - banner_zone_width,
                                     top_bar_height};
constexpr engine::rect loading_caption{0, 420, engine::layout_width, 90};
constexpr engine::rect loading_frame{460, 560, 1000, 48};

} // namespace

engine::game_object& ui_dialogue(engine::world& w, engine::game_object& parent,
                                 const std::string& name, engine::rect panel_area) {
    engine::game_object& cover = ui_panel(w, parent, name, full_screen, palette::dim);
    cover.get<engine::image>()->blocks_pointer = true;
    // The edge is a larger panel showing 4 units around the face. For a panel area at x = 500 and
    // 900 wide, the frame sits at 496 and is 908 wide; the face, inset by 4, lands back at 500.
    engine::game_object& edge = ui_panel(
        w, cover, name + " Frame",
        {panel_area.x - dialogue_edge_width, panel_area.y - dialogue_edge_width,
         panel_area.width + 2 * dialogue_edge_width, panel_area.height + 2 * dialogue_edge_width},
        dialogue_edge);
    ui_panel(w, edge, name + " Panel",
             {dialogue_edge_width, dialogue_edge_width, panel_area.width, panel_area.height},
             dialogue_face);
    return cover;
}

engine::game_object& dialogue_panel(engine::game_object& dialogue) {
    // Walks from cover to frame to panel, the nesting ui_dialogue builds. Nothing is checked, so
    // pass only a cover made there, and keep the frame and the panel as first children.
    return *dialogue.children().front()->children().front();
}

engine::game_object& ui_top_bar(engine::world& w, engine::game_object& parent,
                                const std::string& name, const std::string& title) {
    engine::game_object& bar =
        ui_panel(w, parent, name, {0, 0, engine::layout_width, top_bar_height});
    // An empty title makes no label at all, so code that looks for one must allow for that.
    if (!title.empty()) {
        ui_label(w, bar, name + " Title", top_bar_title, title, title_size).bold = true;
    }
    return bar;
}

engine::button& ui_arrow_button(engine::world& w, engine::game_object& parent,
                                const std::string& name, engine::rect area,
                                const std::string& arrow, const std::string& operation,
                                std::function<void()> on_click) {
    engine::button& b =
        ui_button(w, parent, name, area, "", operation, std::move(on_click), "", arrow_face);
    // The picture is a centred square sized by the shorter side: a 100 by 80 button gets 80 * 0.6
    // = 48, placed at (26, 16).
    const float side = std::min(area.width, area.height) * arrow_share;
    ui_panel(w, b.object(), name + " Arrow",
             {(area.width - side) / 2, (area.height - side) / 2, side, side}, palette::text, arrow);
    // The steering keys and a pad's shoulder buttons browse as the arrows do.
    if (arrow == "arrow_left") {
        b.shortcut = engine::key::previous;
    } else if (arrow == "arrow_right") {
        b.shortcut = engine::key::next;
    }
    return b;
}

engine::text& caption_of(const engine::button& b) {
    // The search result is dereferenced untested, so the button must have a text among its
    // children.
    return *b.object().get_in_children<engine::text>();
}

engine::slider& ui_labelled_bar(engine::world& w, engine::game_object& parent,
                                const std::string& name, engine::rect area,
                                const std::string& caption, float caption_width) {
    ui_label(w, parent, name + " Caption", {area.x, area.y, caption_width, area.height}, caption,
             bar_caption_size, engine::text_align::left, palette::muted);
    // The bar is slimmer than its row and centred in it: a row 40 high gives a bar 22 high, 9
    // below the top.
    const float bar_height = area.height * bar_height_share;
    return ui_slider(w, parent, name,
                     {area.x + caption_width, area.y + (area.height - bar_height) / 2,
                      area.width - caption_width, bar_height});
}

engine::game_object& ui_loading_cover(engine::world& w, engine::game_object& parent,
                                      const std::string& name, const std::string& caption,
                                      engine::slider*& bar) {
    engine::game_object& cover = ui_panel(w, parent, name, full_screen, loading_backdrop);
    cover.get<engine::image>()->blocks_pointer = true;
    auto& t = ui_label(w, cover, name + " Caption", loading_caption, caption, loading_caption_size,
                       engine::text_align::center, palette::accent);
    t.bold = true;
    engine::game_object& frame = ui_panel(w, cover, name + " Frame", loading_frame, bar_frame);
    // The slider lies inside the frame with a rim of 6 on each side, 988 by 36. The caller's
    // pointer is overwritten whatever it held.
    bar = &ui_slider(w, frame, name + " Bar",
                     {bar_inset, bar_inset, loading_frame.width - 2 * bar_inset,
                      loading_frame.height - 2 * bar_inset});
    return cover;
}

} // namespace content
