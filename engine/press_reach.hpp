#pragma once

#include "engine/component.hpp"
#include "engine/input.hpp"
#include "engine/math.hpp"
#include "engine/ui.hpp"

#include <vector>

namespace engine {

class world;

// Something drawn over the whole scene that takes every press and key while it shows (a
// full-screen ad); it is not part of the scene's interface, so it says itself whether it is up.
class screen_cover : public component {
public:
    virtual bool covering() const = 0;
    // A key that went down while it covers: nothing under it sees the key.
    virtual void take_key(key k) = 0;
};

// The one rule of what a press reaches, for pointer presses, the runner's presses by name, key
// shortcuts and waits alike. A control (button, dropdown) is reachable when it is shown (and a
// button interactable) and nothing covers it: a cover is a blocking image made (so drawn)
// after the control that overlaps it (an open dialogue's dim, a loading screen, a panel), or a
// screen_cover that is up, which covers everything.
std::vector<button*> reachable_buttons(const world& w);
std::vector<dropdown*> reachable_dropdowns(const world& w);

// The screen_cover that is up, if any.
screen_cover* covering_screen(const world& w);

// The first reachable button answering to the name; with ready, only one that has run its
// first frame, so its scene's start code has run before the press comes.
button* reachable_button(const world& w, std::string_view name, bool ready = false);

// The topmost reachable button at a layout point, if any.
button* reachable_button_at(const world& w, vec2 point);
// The topmost reachable dropdown at a layout point, if any.
dropdown* reachable_dropdown_at(const world& w, vec2 point);

// A press at the point lands on the interface (a reachable button, or a cover that swallows
// it) rather than on what the scene shows there.
bool interface_takes_press_at(const world& w, vec2 point);

} // namespace engine
