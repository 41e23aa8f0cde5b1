#pragma once

#include "engine/component.hpp"
#include "engine/ui.hpp"

#include <vector>

namespace engine {

class world;

// Something drawn over the whole scene that takes every press while it shows (a full-screen
// ad); it is not part of the scene's interface, so it says itself whether it is up.
class screen_cover : public component {
public:
    virtual bool covering() const = 0;
};

// The buttons a press can reach, in creation order: shown, enabled and interactable, and not
// under a cover. A cover is a blocking image made after the button that overlaps it (an open
// dialogue's dim, a loading screen), or a screen_cover that is up, which covers them all.
// Keys, the runner's presses and its waits all go by this one rule.
std::vector<button*> reachable_buttons(const world& w);

// The first reachable button answering to the name; with ready, only one that has run its
// first frame, so its scene's start code has run before the press comes.
button* reachable_button(const world& w, std::string_view name, bool ready = false);

} // namespace engine
