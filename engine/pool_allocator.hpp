#pragma once

#include "engine/routine_pool.hpp"

#include <cstddef>

namespace engine {

// A container's storage from a world's pool: the small lists every object and component keep
// cost the heap nothing, and go back to the pool when they are done.
template <class T> class pool_allocator {
public:
    using value_type = T;

    explicit pool_allocator(routine_pool& pool) noexcept : pool_(&pool) {}
    template <class U>
    pool_allocator(const pool_allocator<U>& other) noexcept : pool_(other.pool()) {}

    T* allocate(std::size_t n) { return static_cast<T*>(pool_->allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { pool_->release(p, n * sizeof(T)); }
    routine_pool* pool() const { return pool_; }

    friend bool operator==(const pool_allocator& a, const pool_allocator& b) {
        return a.pool_ == b.pool_;
    }

private:
    routine_pool* pool_;
};

} // namespace engine
