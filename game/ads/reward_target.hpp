#pragma once

#include "engine/component.hpp"
#include "engine/handle.hpp"

namespace velmaro {

// The screen that pays for a watched rewarded video. The garage's Store_Manager derives from
// it and, when its screen starts and becomes `st_manager`, also sets `current` to itself;
// the ad facade's GiveRewardAll calls Grant_Rewarded on whatever `current` holds. The handle
// reads as missing once the garage is destroyed, and then no reward is granted.
class reward_target : public engine::component {
public:
    virtual void Grant_Rewarded() = 0;

    static engine::handle<reward_target> current;
};

} // namespace velmaro
