#pragma once

#include <string>

namespace velmaro {

// Where a banner sits on the screen.
enum class ad_position {
    top_left,
    top_center,
    top_right,
    middle_left,
    middle_center,
    middle_right,
    bottom_left,
    bottom_center,
    bottom_right,
};

const char* to_string(ad_position position);

// Banner size in density-independent pixels.
struct ad_size {
    int width = 0;
    int height = 0;
    friend bool operator==(ad_size a, ad_size b) = default;
};

// One banner or native-banner request; the instance name is what removes it again.
struct banner_request {
    std::string unit_id;
    ad_size size;
    ad_position position = ad_position::top_left;
    int vertical_margin = 0;
    std::string instance_name;
    friend bool operator==(const banner_request&, const banner_request&) = default;
};

} // namespace velmaro
