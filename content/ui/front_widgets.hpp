#pragma once

#include "content/ui/ui_kit.hpp"

#include <functional>
#include <string>

namespace content {

// Pieces the front-end screens share, on top of the ui kit.

inline constexpr engine::rect full_screen{0, 0, engine::layout_width, engine::layout_height};
inline constexpr float top_bar_height = 120;
// The top-left corner belongs to the banner the front-end screens place there: no control
// may sit below it.
inline constexpr float banner_zone_width = 820;
// The back button of a screen, at the right of its top bar.
inline constexpr engine::rect top_bar_back{1660, 25, 230, 70};

// A dialogue: a dim cover over the whole layout (returned; it is what shows and hides) holding
// a centred panel, reached as the cover's first child.
engine::game_object& ui_dialogue(engine::world& w, engine::game_object& parent,
                                 const std::string& name, engine::rect panel_area);
engine::game_object& dialogue_panel(engine::game_object& dialogue);

// A bar across the top of a screen with its title (none for ""), right of the banner.
engine::game_object& ui_top_bar(engine::world& w, engine::game_object& parent,
                                const std::string& name, const std::string& title);

// A browse button showing an arrow picture ("arrow_left", "arrow_right"), pressed by the
// previous or the next key too.
engine::button& ui_arrow_button(engine::world& w, engine::game_object& parent,
                                const std::string& name, engine::rect area,
                                const std::string& arrow, const std::string& operation,
                                std::function<void()> on_click);

// The caption label ui_button made for a button.
engine::text& caption_of(const engine::button& b);

// A label, a bar beside it: a spec bar or a loading bar with its caption.
engine::slider& ui_labelled_bar(engine::world& w, engine::game_object& parent,
                                const std::string& name, engine::rect area,
                                const std::string& caption, float caption_width);

// A loading screen: an opaque cover with a caption and a bar (returned through `bar`).
engine::game_object& ui_loading_cover(engine::world& w, engine::game_object& parent,
                                      const std::string& name, const std::string& caption,
                                      engine::slider*& bar);

} // namespace content
