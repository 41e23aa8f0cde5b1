#pragma once

#include "engine/component.hpp"
#include "engine/handle.hpp"
#include "engine/routine.hpp"
#include "engine/ui.hpp"

namespace velmaro {

// The bar of a loading panel. When full it either hides its own panel (a temporary overlay)
// or loads the scene the level play controller names in LevelSceneName. Every panel enabled
// after the first one of the run fills in steps of 0.05 from its second step on. Switching
// it off ends the fill (the engine stops a disabled component's routines); the next enable
// starts again at 0.
class Loading_Level : public engine::component {
public:
    engine::handle<engine::slider> loadingSlider;
    float loading_Speed = 0.01f;
    bool isTempLoading = false;

    // Set until the first Loading_Level of the run is enabled.
    static bool isInterstitial;

    void on_enable() override;

private:
    engine::routine _Update();
    void show_interstitial();
    void show_admob_int();
    void finish_loading();
};

} // namespace velmaro
