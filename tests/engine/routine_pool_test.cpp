#include "engine/routine_pool.hpp"
#include "world_fixture.hpp"

#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(RoutinePool, ServesFramesFromItsSparesAndKeepsWhatItHadToTake) {
    engine::routine_pool pool;
    pool.reserve_spares();
    std::vector<void*> held;
    // The spares of one size: no frame from the heap.
    for (int i = 0; i < 4; ++i) {
        held.push_back(pool.allocate(48));
    }
    EXPECT_EQ(pool.heap_frames_taken(), 0u);
    // Beyond them, one from the heap; given back, it serves the next ask of that size.
    void* extra = pool.allocate(40);
    EXPECT_EQ(pool.heap_frames_taken(), 1u);
    pool.release(extra, 40);
    EXPECT_EQ(pool.allocate(64), extra) << "48, 40 and 64 bytes are one size";
    EXPECT_EQ(pool.heap_frames_taken(), 1u);
    held.push_back(extra);
    for (void* frame : held) {
        pool.release(frame, 48);
    }
    // The next build keeps as many spares as were in use at once.
    pool.reserve_spares();
    for (int i = 0; i < 5; ++i) {
        held[static_cast<std::size_t>(i)] = pool.allocate(50);
    }
    EXPECT_EQ(pool.heap_frames_taken(), 1u);
    for (int i = 0; i < 5; ++i) {
        pool.release(held[static_cast<std::size_t>(i)], 50);
    }
    // Too large for the pool: the heap, every time, and never counted as a frame it took.
    void* large = pool.allocate(engine::routine_pool::largest_frame + 1);
    pool.release(large, engine::routine_pool::largest_frame + 1);
    EXPECT_EQ(pool.heap_frames_taken(), 1u);
}

// A scene of many components cuts many blocks of one size: the room kept for their return grows
// by doubling, not by one block each time (which copied the whole list per block).
TEST(RoutinePool, RoomForReturnsGrowsGeometricallyAsBlocksAreCut) {
    constexpr std::size_t blocks = 4096;
    engine::routine_pool pool;
    std::vector<void*> held;
    for (std::size_t i = 0; i < blocks; ++i) {
        held.push_back(pool.allocate(48));
    }
    EXPECT_LE(pool.room_grown(), 2 * 13u) << "about log2 of " << blocks;
    for (void* block : held) {
        pool.release(block, 48);
    }
    for (std::size_t i = 0; i < blocks; ++i) {
        EXPECT_EQ(pool.allocate(48), held[blocks - 1 - i]) << "each comes back, last first";
    }
}

// Started, ended and stopped in frames, routines leave their frames in the pool: the world
// can be torn down with routines still waiting.
struct blinker : engine::component {
    int ticks = 0;
    void update() override {
        start_routine("blink", blink());
        if (ticks % 3 == 0) {
            stop_routine("blink");
        }
    }
    engine::routine blink() {
        ++ticks;
        co_await engine::next_frame{};
        ++ticks;
    }
};

using engine_test::WorldTest;

TEST_F(WorldTest, RoutinesStartedInFramesRunFromTheWorldsPool) {
    auto& b = w_.create("blinker").add<blinker>();
    frames(200);
    EXPECT_GT(b.ticks, 200);
}

} // namespace
