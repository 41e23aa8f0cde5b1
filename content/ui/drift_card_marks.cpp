/*
 * Reduces a card's state to one string, the mark, and derives the button's caption, the badge and
 * the outline from it, so they cannot disagree.
 */
#include "content/ui/drift_card_marks.hpp"

#include "content/ui/ui_kit.hpp"
#include "game/garage/garage_progress.hpp"
#include "game/progress/data_utility.hpp"

namespace content {

namespace {

constexpr const char* in_use = "IN USE";
constexpr const char* owned = "OWNED";

} // namespace

std::string drift_mark(int car, int level) {
    // Ownership is tested first, so a level that is not owned reads as for sale even if it equals
    // the current drift.
    if (!velmaro::drift_level_owned(car, level)) {
        return "";
    }
    return velmaro::Data_Utility::PlayerCurrentDrift == level ? in_use : owned;
}

std::string drift_action(int car, int level) {
    const std::string m = drift_mark(car, level);
    return m.empty() ? "BUY" : m == in_use ? "FITTED" : "USE";
}

void drift_card_marks::late_update() {
    const int car = velmaro::Data_Utility::Current_Player;
    const std::string m = drift_mark(car, level);
    // Each handle is tested on its own, so a card may leave out parts.
    if (action) {
        action->interactable = m != in_use;
    }
    if (action_caption) {
        action_caption->value = drift_action(car, level);
    }
    if (mark) {
        mark->value = m;
    }
    if (badge) {
        badge->set_enabled(!m.empty());
        badge->color = m == in_use ? palette::good : palette::button_alt;
    }
    if (auto* ring = get<engine::outline>()) {
        ring->set_enabled(m == in_use);
    }
}

} // namespace content
