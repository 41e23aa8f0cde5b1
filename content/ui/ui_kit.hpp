#pragma once

#include "engine/game_object.hpp"
#include "engine/ui.hpp"

#include <functional>
#include <string>

namespace content {

// The few building blocks every screen is made of, on the 1920x1080 layout.
namespace palette {
inline constexpr engine::color panel{0.07f, 0.08f, 0.11f, 0.92f};
inline constexpr engine::color dim{0, 0, 0, 0.55f};
inline constexpr engine::color button{0.16f, 0.45f, 0.85f, 1};
inline constexpr engine::color button_alt{0.25f, 0.27f, 0.32f, 1};
inline constexpr engine::color good{0.2f, 0.75f, 0.35f, 1};
inline constexpr engine::color bad{0.85f, 0.22f, 0.2f, 1};
inline constexpr engine::color accent{1, 0.78f, 0.15f, 1};
inline constexpr engine::color text{1, 1, 1, 1};
inline constexpr engine::color muted{0.75f, 0.78f, 0.85f, 1};
} // namespace palette

// An object covering the whole layout; screens hang below it.
engine::game_object& ui_canvas(engine::world& w, const std::string& name);

engine::game_object& ui_panel(engine::world& w, engine::game_object& parent,
                              const std::string& name, engine::rect area,
                              engine::color fill = palette::panel, const std::string& sprite = "");

engine::text& ui_label(engine::world& w, engine::game_object& parent, const std::string& name,
                       engine::rect area, const std::string& value, float size = 40,
                       engine::text_align align = engine::text_align::center,
                       engine::color colour = palette::text);

// A button with a caption, bound to an operation; argument names it in scripts: "op(arg)".
engine::button& ui_button(engine::world& w, engine::game_object& parent, const std::string& name,
                          engine::rect area, const std::string& caption,
                          const std::string& operation, std::function<void()> on_click,
                          const std::string& argument = "", engine::color fill = palette::button);

// Which keys press a dialogue's button besides the pointer: the confirm key (Enter, a pad's A)
// when the keys' focus is on it, where it rests when the dialogue opens; the back key (Escape,
// a pad's B, a phone's back key). A small hint on the button names them.
enum class button_keys { confirm, back, confirm_and_back };
engine::button& give_keys(engine::world& w, engine::button& b, button_keys keys);

engine::slider& ui_slider(engine::world& w, engine::game_object& parent, const std::string& name,
                          engine::rect area);

} // namespace content
