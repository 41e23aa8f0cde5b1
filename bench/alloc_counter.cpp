/*
 * Replaces the global new and delete so that heap allocations can be counted. The forms of new go
 * through one of two helpers, plain or aligned, which add to a shared atomic counter and then ask
 * the C library for memory. The forms of delete all end in free, which accepts blocks from both
 * malloc and aligned_alloc. Nothing lowers the counter, so a measurement is the difference between
 * two readings.
 */
#include "bench/alloc_counter.hpp"

#include <atomic>
#include <cstdlib>
#include <new>

// Replaces the global allocation functions so benchmarks can count heap allocations; the
// memory itself comes from malloc as usual.
namespace {

// Initialised at compile time, so allocations made by other files' static initialisers are counted
// correctly. Relaxed order is enough because each increment is still atomic and no other data
// depends on the counter.
std::atomic<std::uint64_t> allocations{0};

void* allocate(std::size_t size) {
    // Counted before the attempt, so a request that fails is included.
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure here, while operator new must
    // return a real pointer even for size 0.
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

void* allocate_aligned(std::size_t size, std::align_val_t align) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    // For 100 bytes aligned to 64 the rounding gives (100 + 63) / 64 * 64 = 128.
    const auto alignment = static_cast<std::size_t>(align);
    // aligned_alloc wants a size that is a multiple of the alignment.
    const std::size_t rounded = (size + alignment - 1) / alignment * alignment;
    // A size of 0 rounds to 0, so one full alignment unit is requested instead.
    if (void* p = std::aligned_alloc(alignment, rounded == 0 ? alignment : rounded)) {
        return p;
    }
    throw std::bad_alloc();
}

} // namespace

namespace bench {

std::uint64_t allocation_count() {
    return allocations.load(std::memory_order_relaxed);
}

} // namespace bench

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
// The nothrow forms report failure as null. They are noexcept, so a bad_alloc that got past the
// catch would end the program.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t align) {
    return allocate_aligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return allocate_aligned(size, align);
}
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    try {
        return allocate_aligned(size, align);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    try {
        return allocate_aligned(size, align);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// Deleting null is allowed, and free ignores it.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
// The size is not needed, as free finds the block from the pointer alone.
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
// The language calls the nothrow forms of delete when a constructor throws after the matching
// nothrow new.
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
