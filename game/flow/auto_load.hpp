#pragma once

#include "engine/component.hpp"
#include "engine/handle.hpp"

namespace velmaro {

// Marks the root object that lives for the whole run. The first one created registers itself
// and survives every scene load; one created while a root is registered (a scene holding one
// loaded again) destroys its own object, so exactly one root remains.
class AutoLoad : public engine::component {
public:
    static engine::handle<AutoLoad> Instance;

    void awake() override;
};

} // namespace velmaro
