#pragma once

#include "engine/component.hpp"
#include "engine/handle.hpp"
#include "engine/routine.hpp"
#include "engine/ui.hpp"

#include <string>

namespace velmaro {

// A loading bar that fills one step a frame from the moment its object becomes active, then
// loads a scene: "Store" in the start-up splash, or the level the level select wrote into
// level_name. Deactivating the object ends the fill; the next activation starts again at 0.
class Splash : public engine::component {
public:
    engine::handle<engine::slider> loadingSlider;
    float loading_Speed = 0.01f;
    bool isGameLevel = false;
    std::string level_name;

    void on_enable() override;

private:
    engine::routine _Update();
    void load_next_scene();
};

} // namespace velmaro
