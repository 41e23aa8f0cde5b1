#include "engine/routine.hpp"
#include "engine/routine_pool.hpp"

#include <new>

namespace engine {

namespace {

// The pool of the world running on this thread; none outside its frames and builds.
thread_local routine_pool* current_pool = nullptr;

// Stands before each frame: where it came from, so its release finds the way back.
struct alignas(std::max_align_t) frame_header {
    routine_pool* pool;
};

} // namespace

routine_pool_scope::routine_pool_scope(routine_pool& pool) : outer_(current_pool) {
    current_pool = &pool;
}

routine_pool_scope::~routine_pool_scope() {
    current_pool = outer_;
}

void* allocate_routine_frame(std::size_t size) {
    routine_pool* pool = current_pool;
    const std::size_t total = size + sizeof(frame_header);
    void* block = pool != nullptr ? pool->allocate(total) : ::operator new(total);
    return new (block) frame_header{pool} + 1;
}

void release_routine_frame(void* frame, std::size_t size) noexcept {
    frame_header* header = static_cast<frame_header*>(frame) - 1;
    routine_pool* pool = header->pool;
    const std::size_t total = size + sizeof(frame_header);
    if (pool != nullptr) {
        pool->release(header, total);
    } else {
        ::operator delete(header, total);
    }
}

} // namespace engine
