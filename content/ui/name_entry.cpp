/*
 * Runs the name dialogue: open_if_needed() shows it with an empty name, typed characters and board
 * buttons both go through add() and erase(), and submit() checks the name and hands it to the
 * online scores client. While sending_ is set the name is locked and a second submit is ignored;
 * the reply clears the flag and either closes the dialogue or shows the error. build_name_entry()
 * lays out the widgets and leaves the dialogue hidden until open_if_needed() shows it.
 */
#include "content/ui/name_entry.hpp"

#include "content/ui/front_widgets.hpp"
#include "engine/game_object.hpp"
#include "engine/world.hpp"
#include "game/leaderboard/online_scores.hpp"
#include "game/leaderboard/player_name.hpp"

#include <string_view>

namespace content {

namespace {

// As narrow as the board allows: the native ad the settings opened keeps to the side.
constexpr engine::rect entry_area{(engine::layout_width - 1000) / 2, 120, 1000, 790};
constexpr engine::rect field_area{100, 130, 800, 100};
constexpr engine::rect message_area{30, 240, 940, 60};
constexpr float title_size = 52;
constexpr float field_size = 64;
constexpr float message_size = 32;
constexpr float board_key_size = 36;
constexpr float erase_key_size = 24;
// The board: 13 keys a row, 3 rows.
constexpr std::string_view board = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_";
constexpr int keys_a_row = 13;
constexpr float key_width = 68;
constexpr float key_step = 74;
constexpr float board_top = 320;
// Centres the rows: the gap after the last key (74 - 68 = 6) is not counted, so (1000 - 13 * 74 +
// 6) / 2 = 22 is left on both sides.
constexpr float board_left =
    (entry_area.width - keys_a_row * key_step + (key_step - key_width)) / 2;
constexpr engine::rect ok_area{180, 630, 300, 110};
constexpr engine::rect cancel_area{520, 630, 300, 110};
constexpr const char* name_rule = "3 TO 16 LETTERS, DIGITS, - OR _";

// Cells fill row by row from the top left. Index 38 is row 2, column 12: x = 22 + 12 * 74 = 910, y
// = 320 + 2 * 74 = 468.
engine::rect key_area(int index) {
    const int row = index / keys_a_row;
    const int column = index % keys_a_row;
    return {board_left + static_cast<float>(column) * key_step,
            board_top + static_cast<float>(row) * key_step, key_width, key_width};
}

} // namespace

bool name_entry::open_if_needed() {
    const velmaro::online_scores* online = velmaro::find_online_scores(world());
    if (online == nullptr || !online->needs_name()) {
        return false;
    }
    name_.clear();
    sending_ = false;
    object().set_active(true);
    // Text entry stays on until on_disable() turns it off, which is why close() does not do it.
    services().input().set_text_entry(true);
    show_name();
    say(name_rule, false);
    return true;
}

void name_entry::close() {
    object().set_active(false);
}

void name_entry::on_disable() {
    services().input().set_text_entry(false);
}

void name_entry::add(char c) {
    // Typing and board keys both end here, so this one test enforces the character set and the
    // length; a refused character is dropped without a message.
    if (sending_ || !velmaro::is_player_name_char(c) ||
        name_.size() >= velmaro::longest_player_name) {
        return;
    }
    name_ += c;
    show_name();
}

void name_entry::erase() {
    if (!sending_ && !name_.empty()) {
        name_.pop_back();
        show_name();
    }
}

void name_entry::submit() {
    velmaro::online_scores* online = velmaro::find_online_scores(world());
    if (sending_ || online == nullptr) {
        return;
    }
    if (const auto fault = velmaro::player_name_fault(name_)) {
        say(*fault, true);
        return;
    }
    // Set before the request goes out, so a reply that comes at once still finds the flag to
    // clear.
    sending_ = true;
    say("SENDING...", false);
    // The reply may come after the component is gone, so the callback holds a handle and checks it
    // instead of capturing this.
    const engine::handle<name_entry> self(this);
    online->register_player(name_, [self](const std::string& error) {
        name_entry* me = self.get();
        if (me == nullptr) {
            return;
        }
        me->sending_ = false;
        if (error.empty()) {
            me->close();
        } else {
            me->say(error, true);
        }
    });
}

void name_entry::update() {
    const engine::input& in = services().input();
    // Typed characters go in before the erase key is read: with both in one frame, the erase takes
    // back the last one just typed.
    for (const char c : in.frame().typed_text) {
        add(c);
    }
    if (in.key_down(engine::key::erase)) {
        erase();
    }
}

void name_entry::show_name() {
    if (field) {
        // The underscore is a cursor drawn after the name and is not part of name_: "AB" shows as
        // "AB_".
        field->value = name_ + "_";
    }
}

void name_entry::say(const std::string& text, bool fault) {
    if (message) {
        message->value = text;
        message->color = fault ? palette::bad : palette::muted;
    }
}

name_entry* find_name_entry(const engine::world& w) {
    const auto found = w.find_components<name_entry>(true);
    return found.empty() ? nullptr : found.front();
}

name_entry& build_name_entry(engine::world& w, engine::game_object& parent) {
    engine::game_object& dialogue = ui_dialogue(w, parent, "Name Entry", entry_area);
    engine::game_object& panel = dialogue_panel(dialogue);
    auto& entry = dialogue.add<name_entry>();
    const engine::handle<name_entry> h(&entry);
    auto& title = ui_label(w, panel, "Name Entry Title", {0, 30, entry_area.width, 90},
                           "YOUR NAME ON THE BOARDS", title_size);
    title.bold = true;
    title.color = palette::accent;
    auto& field = ui_label(w, panel, "Name Entry Field", field_area, "_", field_size);
    field.bold = true;
    entry.field = &field;
    entry.message = &ui_label(w, panel, "Name Entry Message", message_area, name_rule, message_size,
                              engine::text_align::center, palette::muted);
    for (std::size_t i = 0; i < board.size(); ++i) {
        const char c = board[i];
        const std::string key(1, c);
        caption_of(ui_button(
                       w, panel, "Name Key " + key, key_area(static_cast<int>(i)), key, "nameKey",
                       [h, c] { h->add(c); }, key, palette::button_alt))
            .font_size = board_key_size;
    }
    // DEL takes the cell after the board's 38 characters, the last one of the 3 by 13 grid.
    caption_of(ui_button(
                   w, panel, "Name Key Erase", key_area(static_cast<int>(board.size())), "DEL",
                   "nameErase", [h] { h->erase(); }, "", palette::button_alt))
        .font_size = erase_key_size;
    give_keys(
        w,
        ui_button(
            w, panel, "Name OK", ok_area, "OK", "nameOk", [h] { h->submit(); }, "", palette::good),
        button_keys::confirm);
    give_keys(w,
              ui_button(
                  w, panel, "Name Cancel", cancel_area, "CANCEL", "nameCancel", [h] { h->close(); },
                  "", palette::button_alt),
              button_keys::back);
    dialogue.set_active(false);
    return entry;
}

} // namespace content
