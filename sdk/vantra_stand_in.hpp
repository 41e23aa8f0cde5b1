#pragma once

#include "game/platform/vantra_network.hpp"
#include "sdk/ad_screen.hpp"
#include "sdk/ad_settings.hpp"
#include "sdk/ad_slot.hpp"

#include <map>
#include <optional>
#include <string>

namespace sdk {

// Local Vantra network: once initialised every placement loads by itself, and loads again
// after each show; a show reports the configured result after the video.
class vantra_stand_in : public velmaro::vantra_network {
public:
    // What the default placement is called inside the stand-in.
    static constexpr const char* default_placement = "video";

    vantra_stand_in(ad_screen& screen, const ad_settings& settings)
        : screen_(&screen), settings_(&settings) {}

    void initialize(const std::string& game_id, bool test_mode) override;
    bool is_ready(const std::optional<std::string>& placement) override;
    void show(const std::optional<std::string>& placement,
              velmaro::vantra_result_listener listener) override;

    void tick();

    bool initialized() const { return initialized_; }
    bool test_mode() const { return test_mode_; }

private:
    ad_slot& slot_for(const std::string& placement);

    ad_screen* screen_;
    const ad_settings* settings_;
    bool initialized_ = false;
    bool test_mode_ = false;
    std::map<std::string, ad_slot> placements_;
};

} // namespace sdk
