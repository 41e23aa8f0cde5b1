#pragma once

#include "engine/component.hpp"
#include "engine/handle.hpp"
#include "engine/ui.hpp"

#include <string>

namespace content {

// The dialogue that asks the player's name for the score server when ONLINE SCORES is switched
// on and the game is not registered yet. The name is typed on a keyboard or pressed on the
// dialogue's own board of letters, digits, '-' and '_' (by touch, the pointer, or the arrow
// keys and Enter); DEL or Backspace takes the last character back. OK checks the name by the
// server's rule, then sends it; a refusal (the name taken, no answer) shows in the dialogue and
// the player tries again. It closes once registered, or with CANCEL: the switch stays on, runs
// wait in the queue, and the name is asked again the next time the switch goes on.
class name_entry : public engine::component {
public:
    engine::handle<engine::text> field;
    engine::handle<engine::text> message;

    // Opens the dialogue when the game's online scores need a name; false when they need none.
    bool open_if_needed();
    void close();

    const std::string& name() const { return name_; }
    void add(char c);
    void erase();
    void submit();

    void update() override;
    void on_disable() override;

private:
    void show_name();
    void say(const std::string& text, bool fault);

    std::string name_;
    bool sending_ = false;
};

// The dialogue, hidden, on parent (the scene's canvas); returns its component.
name_entry& build_name_entry(engine::world& w, engine::game_object& parent);
// The scene's name entry, if it has one.
name_entry* find_name_entry(const engine::world& w);

} // namespace content
