/*
 * Hands out frames rounded up to a size class and takes them back into that class's free list; 100
 * bytes, for example, use class 1 with 128-byte frames. Release must get the size given to
 * allocate, since it alone selects the class.
 */
#include "engine/routine_pool.hpp"

#include <algorithm>
#include <new>

namespace engine {

routine_pool::~routine_pool() {
    // Frees only the spares, so frames in use must be released before the pool goes.
    for (std::size_t i = 0; i < size_classes; ++i) {
        for (void* frame : classes_[i].free) {
            ::operator delete(frame, bytes_of(i));
        }
    }
}

void* routine_pool::allocate(std::size_t size) {
    // Zero is kept out because class_of subtracts 1 and would wrap around.
    if (size == 0 || size > largest_frame) {
        return ::operator new(size);
    }
    size_class& c = classes_[class_of(size)];
    ++c.in_use;
    c.most_in_use = std::max(c.most_in_use, c.in_use);
    if (c.free.empty()) {
        ++heap_frames_taken_;
        // Room for its return: the pool keeps the frame from now on.
        c.free.reserve(c.in_use);
        return ::operator new(bytes_of(class_of(size)));
    }
    void* frame = c.free.back();
    c.free.pop_back();
    return frame;
}

void routine_pool::release(void* frame, std::size_t size) noexcept {
    if (size == 0 || size > largest_frame) {
        ::operator delete(frame, size);
        return;
    }
    size_class& c = classes_[class_of(size)];
    --c.in_use;
    // Cannot allocate, as noexcept needs: allocate and reserve_spares have already reserved room
    // for the frames in use.
    c.free.push_back(frame);
}

void routine_pool::reserve_spares() {
    for (std::size_t i = 0; i < size_classes; ++i) {
        size_class& c = classes_[i];
        const std::size_t wanted = std::max({c.most_in_use, min_spares, c.free.size()});
        // Room for every frame of the size to come back without the list growing.
        c.free.reserve(c.in_use + wanted);
        while (c.free.size() < wanted) {
            c.free.push_back(::operator new(bytes_of(i)));
        }
    }
}

} // namespace engine
