#pragma once

#include <array>
#include <cstddef>
#include <new>
#include <vector>

namespace engine {

// Small blocks of a world, kept for reuse: the coroutine frames of its routines, so that
// starting a routine in a frame takes no memory from the heap, and (in a pool of their own)
// its components. Blocks are grouped by size; the spare ones are made when a scene is built
// (reserve_spares), and a block the spares cannot serve is cut from the pool's chunks and kept
// in the pool from then on.
class routine_pool {
public:
    routine_pool() = default;
    ~routine_pool();
    routine_pool(const routine_pool&) = delete;
    routine_pool& operator=(const routine_pool&) = delete;

    // Frames larger than this come from the heap as any other memory.
    static constexpr std::size_t largest_frame = 1024;

    void* allocate(std::size_t size);
    void release(void* frame, std::size_t size) noexcept;
    // Each size keeps at least as many spare frames as it ever had in use at once, and a few
    // besides.
    void reserve_spares();
    // Whether block lies in one of the pool's chunks.
    bool owns(const void* block) const;
    // Frames taken from the heap while a frame ran, since the pool was made (for tests).
    std::size_t heap_frames_taken() const { return heap_frames_taken_; }
    // How often a size's list of blocks to come back grew while blocks were cut (for tests).
    std::size_t room_grown() const { return room_grown_; }

private:
    static constexpr std::size_t size_step = 64;
    static constexpr std::size_t size_classes = largest_frame / size_step;
    static constexpr std::size_t min_spares = 4;

    struct size_class {
        std::vector<void*> free;
        std::size_t in_use = 0;
        std::size_t most_in_use = 0;
    };

    static std::size_t class_of(std::size_t size) { return (size - 1) / size_step; }
    static std::size_t bytes_of(std::size_t index) { return (index + 1) * size_step; }

    // New blocks are cut from chunks in the order they are asked for, so blocks made one
    // after another (a scene's components, their routines) lie side by side in memory.
    void* cut(std::size_t bytes);
    static constexpr std::size_t chunk_bytes = 64 * 1024;
    // Blocks are whole cache lines (size_step): from a line-aligned chunk, each starts a line.
    static constexpr std::align_val_t chunk_alignment{size_step};

    std::array<size_class, size_classes> classes_;
    std::vector<void*> chunks_;
    std::size_t chunk_left_ = 0;
    char* chunk_next_ = nullptr;
    std::size_t heap_frames_taken_ = 0;
    std::size_t room_grown_ = 0;
};

// Makes pool the one routine frames come from on this thread while it lives (a world's frame,
// its scene build); the one before comes back after.
class routine_pool_scope {
public:
    explicit routine_pool_scope(routine_pool& pool);
    ~routine_pool_scope();
    routine_pool_scope(const routine_pool_scope&) = delete;
    routine_pool_scope& operator=(const routine_pool_scope&) = delete;

private:
    routine_pool* outer_;
};

} // namespace engine
