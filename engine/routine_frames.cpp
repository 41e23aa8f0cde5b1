#include "engine/routine.hpp"
#include "engine/routine_pool.hpp"

#include <new>

namespace engine {

namespace {

// The pool of the world running on this thread; none outside its frames and builds.
thread_local routine_pool* current_pool = nullptr;

// Stands before each block: where it came from and its size, so its release finds the way back.
struct alignas(std::max_align_t) block_header {
    routine_pool* pool;
    std::size_t total;
};

} // namespace

routine_pool_scope::routine_pool_scope(routine_pool& pool) : outer_(current_pool) {
    current_pool = &pool;
}

routine_pool_scope::~routine_pool_scope() {
    current_pool = outer_;
}

void* allocate_pooled(routine_pool* pool, std::size_t size) {
    const std::size_t total = size + sizeof(block_header);
    void* block = pool != nullptr ? pool->allocate(total) : ::operator new(total);
    return new (block) block_header{pool, total} + 1;
}

void release_pooled(void* block) noexcept {
    block_header* header = static_cast<block_header*>(block) - 1;
    if (header->pool != nullptr) {
        header->pool->release(header, header->total);
    } else {
        ::operator delete(header, header->total);
    }
}

void* allocate_routine_frame(std::size_t size) {
    return allocate_pooled(current_pool, size);
}

} // namespace engine
