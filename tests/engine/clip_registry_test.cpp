/*
 * Checks that the registry keeps recipes under exact names and makes them into sounds at the rate
 * passed to make_all. The ramp's height tells which of two recipes with the same name was used.
 */
#include "engine/clip_registry.hpp"

#include <gtest/gtest.h>

namespace {

engine::sound ramp(int rate, float top) {
    engine::sound s{std::vector<float>(static_cast<std::size_t>(rate / 10)), rate, false};
    for (std::size_t i = 0; i < s.samples.size(); ++i) {
        s.samples[i] = top * static_cast<float>(i) / static_cast<float>(s.samples.size());
    }
    return s;
}

TEST(ClipRegistry, MakesEachRegisteredRecipeAtTheRateAndALaterRecipeReplaces) {
    engine::clip_registry clips;
    EXPECT_TRUE(clips.make_all(100).empty());
    clips.add("rise", [](int rate) { return ramp(rate, 1); });
    clips.add("hum", [](int rate) {
        return engine::sound{std::vector<float>(3, 0.5f), rate, true};
    });
    clips.add("rise", [](int rate) { return ramp(rate, 0.5f); });
    EXPECT_TRUE(clips.contains("rise"));
    EXPECT_FALSE(clips.contains("Rise")) << "names are exact";
    EXPECT_FALSE(clips.contains(""));
    // The names come sorted, not in the order added, and the replaced one appears once.
    EXPECT_EQ(clips.names(), (std::vector<std::string>{"hum", "rise"}));
    const auto made = clips.make_all(2000);
    ASSERT_EQ(made.size(), 2u);
    const engine::sound& rise = made.at("rise");
    EXPECT_EQ(rise.rate, 2000);
    ASSERT_EQ(rise.samples.size(), 200u);
    EXPECT_FLOAT_EQ(rise.samples[100], 0.25f) << "the second recipe, at half height";
    EXPECT_TRUE(made.at("hum").loops);
}

} // namespace
