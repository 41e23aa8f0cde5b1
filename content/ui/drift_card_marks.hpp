#pragma once

#include "engine/component.hpp"
#include "engine/handle.hpp"
#include "engine/ui.hpp"

#include <string>

namespace content {

// The mark a drift upgrade card wears for the car the garage shows: "IN USE" for the upgrade
// the car drives with, "OWNED" for one it has bought, nothing for one still for sale.
std::string drift_mark(int car, int level);

// What a drift card's button offers: "BUY" while for sale, "USE" once owned, and "FITTED",
// with nothing to press, while the car drives with it.
std::string drift_action(int car, int level);

// Keeps a drift card's mark, its button and its outline (shown while in use) up with the garage.
class drift_card_marks : public engine::component {
public:
    int level = 1;
    engine::handle<engine::text> mark;
    engine::handle<engine::image> badge;
    engine::handle<engine::button> action;
    engine::handle<engine::text> action_caption;

    void late_update() override;
};

} // namespace content
