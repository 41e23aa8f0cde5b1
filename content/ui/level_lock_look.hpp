#pragma once

#include "engine/component.hpp"
#include "engine/handle.hpp"
#include "engine/ui.hpp"

#include <optional>
#include <string>
#include <vector>

namespace content {

// What opens a locked level: the one before it. Level numbers count from 0, captions from 1,
// so level 3 says "Complete Level 3".
std::string unlock_caption(int level);

// Greys a level's button and mutes its caption while the level is locked, so a locked level
// looks it; what pressing does is the screen's business.
class lock_look : public engine::component {
public:
    std::optional<int> level; // unset: the level the card shows
    engine::handle<engine::image> face;
    engine::color open_face;
    std::vector<engine::handle<engine::text>> captions;

    static constexpr engine::color locked_face{0.24f, 0.25f, 0.28f, 1};
    static constexpr engine::color locked_caption{0.55f, 0.57f, 0.62f, 1};

    void late_update() override;

private:
    std::vector<engine::color> open_captions_;
};

} // namespace content
