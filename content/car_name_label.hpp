#pragma once

#include "engine/component.hpp"
#include "engine/handle.hpp"
#include "engine/ui.hpp"

#include <string>
#include <vector>

namespace content {

// Shows the name of the car the garage shows (the progress store's current car) in a label.
class car_name_label : public engine::component {
public:
    std::vector<std::string> names;
    engine::handle<engine::text> label;

    void update() override;
};

} // namespace content
