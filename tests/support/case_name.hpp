#pragma once

#include <string>
#include <string_view>

namespace test_support {

// A parameterised case's name from its description: the words capitalised and run together, so
// "buying a car" and "buying_a_car" both read BuyingACar. A point between digits reads "p"
// (0.25 gives 0p25) and a minus before a digit "Minus"; other signs only part words.
std::string case_name(std::string_view text);

// A number as a case's description writes it: 0.22f reads 0.22, 1.0f reads 1.
std::string number_text(float value);

// The name generator for a table whose cases carry their description in `field`.
template <auto field> struct named_by {
    template <class Info> std::string operator()(const Info& info) const {
        return case_name(info.param.*field);
    }
};

// The name generator for cases that are texts themselves.
struct named_by_text {
    template <class Info> std::string operator()(const Info& info) const {
        return case_name(info.param);
    }
};

} // namespace test_support
