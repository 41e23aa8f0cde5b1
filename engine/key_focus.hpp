#pragma once

#include "engine/handle.hpp"
#include "engine/input.hpp"
#include "engine/ui.hpp"

#include <vector>

namespace engine {

// What the keys do to the buttons a player can reach (press_reach.hpp). The focus rests on the
// button the arrow keys last moved it to while that one stays reachable, or else on the default
// button of the topmost open dialogue. Enter presses the focused button; a key a reachable
// button stands for (Escape for a back button, the browsing arrows for a screen's arrows)
// presses the topmost such button; the other arrow keys move the focus through the buttons in
// reading order. Where nothing has the focus (while driving) the arrows belong to the car.
class key_focus {
public:
    const button* focused(const std::vector<button*>& reachable) const;

    struct outcome {
        button* press = nullptr;
        // A button or the focus took the key, so the scene behind the dialogue does not see it.
        bool taken = false;
    };
    outcome on_key(const std::vector<button*>& reachable, key k);

private:
    button* current(const std::vector<button*>& reachable) const;
    void move(const std::vector<button*>& reachable, button& from, int step);

    handle<button> chosen_;
};

} // namespace engine
