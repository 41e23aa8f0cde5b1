#pragma once

#include "engine/component.hpp"
#include "engine/handle.hpp"
#include "engine/input.hpp"
#include "engine/math.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class picture_book;
struct picture;

// Size of the reference canvas every screen is laid out on (16:9); the window scales it.
constexpr float layout_width = 1920;
constexpr float layout_height = 1080;
// Dialogues are centred and stay within this middle column; ads shown with them keep to the
// room on either side.
constexpr float dialogue_column_width = 1000;
constexpr float side_room_width = (layout_width - dialogue_column_width) / 2;

struct rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    bool contains(vec2 p) const {
        return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height;
    }
};

// Places a user interface object: x and y from its parent's rectangle's top-left corner, in
// layout units, y down.
class ui_rect : public component {
public:
    rect area;

    ui_rect() = default;
    explicit ui_rect(rect r) : area(r) {}
    rect absolute() const;
};

enum class text_align { left, center, right };

class text : public component {
public:
    std::string value;
    engine::color color = color::white();
    float font_size = 40;
    text_align align = text_align::center;
    bool bold = false;

    text() = default;
    explicit text(std::string v, float size = 40) : value(std::move(v)), font_size(size) {}
};

// A picture or a plain panel: the sprite names a picture of the world's picture book ("", or a
// name the book does not hold, is a filled rect).
class image : public component {
public:
    engine::color color = color::white();
    // Takes the pointer presses on its rectangle, so a dialogue's cover keeps them from the
    // buttons drawn under it.
    bool blocks_pointer = false;

    image() = default;
    explicit image(engine::color c, std::string sprite = "")
        : color(c), sprite_(std::move(sprite)) {}

    const std::string& sprite() const { return sprite_; }
    void set_sprite(std::string name);
    // The picture the sprite names in the book: looked up once for each sprite and each change of
    // the book, not on every frame it is drawn.
    const picture* picture_in(const picture_book& book) const;

private:
    std::string sprite_;
    mutable handle<const picture_book> looked_in_;
    mutable std::uint64_t looked_at_version_ = 0;
    mutable const picture* found_ = nullptr;
};

class slider : public component {
public:
    float min_value = 0;
    float max_value = 1;

    float value() const { return value_; }
    void set_value(float v);

private:
    float value_ = 0;
};

class dropdown : public component {
public:
    std::vector<std::string> options;
    std::function<void()> on_value_changed;

    int value() const { return value_; }
    // Sets the value and reports the change, as a player's choice would.
    void choose(int v);
    // Sets the value without reporting it.
    void set_value_silently(int v) { value_ = v; }

private:
    int value_ = 0;
};

// A highlight drawn around the object's rectangle while enabled.
class outline : public component {
public:
    engine::color color{1, 0.85f, 0.2f, 1};
    float thickness = 6;
};

// Plays a named looping animation of its object while enabled (the renderer animates it).
class animator : public component {
public:
    std::string state = "blink";
};

// A button bound to one operation of a screen. It answers to its object's name, its
// operation's name, or the operation with its argument in brackets: "PurchaseDrift(1)".
class button : public component {
public:
    std::string operation;
    std::string argument;
    std::function<void()> on_click;
    bool interactable = true;
    // Where the keys' focus rests when its dialogue opens, so the confirm key presses it.
    bool is_default = false;
    // A key that presses it too while it can be reached (the HUD's camera and respawn buttons, a
    // dialogue's back button).
    std::optional<key> shortcut;

    button() = default;
    button(std::string op, std::function<void()> call, std::string arg = "")
        : operation(std::move(op)), argument(std::move(arg)), on_click(std::move(call)) {}

    bool answers_to(std::string_view name) const;
    std::string label() const;
    void click();
    int presses() const { return presses_; }

private:
    int presses_ = 0;
};

} // namespace engine
