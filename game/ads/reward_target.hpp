#pragma once

#include "engine/component.hpp"
#include "engine/handle.hpp"

namespace velmaro {

// What pays for a watched rewarded video. The garage's reward account derives from it: made
// when the first garage starts, kept for the run, and set as `current` by every garage that
// starts. The ad facade's GiveRewardAll calls Grant_Rewarded on whatever `current` holds;
// while it holds nothing (no garage has started yet) no reward is granted.
class reward_target : public engine::component {
public:
    virtual void Grant_Rewarded() = 0;

    static engine::handle<reward_target> current;
};

} // namespace velmaro
