#pragma once

#include "engine/component.hpp"
#include "engine/handle.hpp"
#include "engine/ui.hpp"

#include <functional>
#include <string>

namespace content {

// Keeps a label showing a value of the progress that no screen writes into it: the name of the
// car the garage shows, the number of the level the card shows.
class live_label : public engine::component {
public:
    std::function<std::string()> source;
    engine::handle<engine::text> label;

    void update() override;
};

} // namespace content
