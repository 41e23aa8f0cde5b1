#include "engine/world.hpp"
#include "engine/world_fixture.hpp"

#include <array>
#include <gtest/gtest.h>
#include <stdexcept>

// Components live in blocks of their world's pool, with no header: each keeps its block's
// size, and the block goes back to the pool from the start of the whole object.
namespace {

using engine_test::WorldTest;

// A base before the component, so the component does not start its object's block.
struct labelled {
    virtual ~labelled() = default;
    int label = 7;
};

// GCC reads the destroying delete, handed the component inside the object, as a free of a
// pointer past a block's start; the delete itself goes back to the object's start.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wfree-nonheap-object"
#endif
struct second_base final : labelled, engine::component {
    int steps = 0;
    void update() override { ++steps; }
};
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

TEST_F(WorldTest, DestroyedComponentsBlockServesTheNextOfItsSizeFromTheObjectsStart) {
    auto& first = w_.create("first").add<second_base>();
    const void* block = dynamic_cast<const void*>(&first);
    ASSERT_NE(block, static_cast<const void*>(static_cast<engine::component*>(&first)))
        << "the component is not the first base";
    first.object().destroy();
    frames(1);
    auto& next = w_.create("next").add<second_base>();
    EXPECT_EQ(dynamic_cast<const void*>(&next), block);
    frames(2);
    EXPECT_EQ(next.steps, 2);
    EXPECT_EQ(next.label, 7);
}

template <std::size_t Bytes> struct throws_when_made : engine::component {
    std::array<char, Bytes> payload{};
    throws_when_made() { throw std::runtime_error("refused"); }
};

struct counter : engine::component {
    int steps = 0;
    void update() override { ++steps; }
};

template <class T> void refused_then_sound(engine::world& w) {
    engine::game_object& obj = w.create("refused");
    EXPECT_THROW(obj.add<T>(), std::runtime_error);
    EXPECT_TRUE(obj.components().empty());
    auto& c = obj.add<counter>();
    w.run_frame();
    w.run_frame();
    EXPECT_EQ(c.steps, 2);
}

// A block of the pool's size and one larger, which the pool takes from the heap: a leak of the
// latter shows under the address sanitizer.
TEST_F(WorldTest, ComponentWhoseConstructorThrowsLeavesTheWorldSound) {
    refused_then_sound<throws_when_made<16>>(w_);
    refused_then_sound<throws_when_made<engine::routine_pool::largest_frame * 2>>(w_);
}

} // namespace
