#include "engine/routine_pool.hpp"

#include <algorithm>
#include <cstdint>
#include <new>

namespace engine {

routine_pool::~routine_pool() {
    for (void* chunk : chunks_) {
        ::operator delete(chunk, chunk_bytes, chunk_alignment);
    }
}

void* routine_pool::cut(std::size_t bytes) {
    if (chunk_left_ < bytes) {
        chunks_.push_back(::operator new(chunk_bytes, chunk_alignment));
        chunk_next_ = static_cast<char*>(chunks_.back());
        chunk_left_ = chunk_bytes;
    }
    void* block = chunk_next_;
    chunk_next_ += bytes;
    chunk_left_ -= bytes;
    return block;
}

void* routine_pool::allocate(std::size_t size) {
    if (size == 0 || size > largest_frame) {
        return ::operator new(size);
    }
    size_class& c = classes_[class_of(size)];
    ++c.in_use;
    c.most_in_use = std::max(c.most_in_use, c.in_use);
    if (c.free.empty()) {
        ++heap_frames_taken_;
        // Room for its return: the pool keeps the frame from now on. Grown by doubling, as
        // push_back would: room for exactly one more each time copies the list every time.
        if (c.free.capacity() < c.in_use) {
            c.free.reserve(std::max(c.in_use, 2 * c.free.capacity()));
            ++room_grown_;
        }
        return cut(bytes_of(class_of(size)));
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

bool routine_pool::owns(const void* block) const {
    const auto at = reinterpret_cast<std::uintptr_t>(block);
    return std::any_of(chunks_.begin(), chunks_.end(), [at](void* chunk) {
        const auto begin = reinterpret_cast<std::uintptr_t>(chunk);
        return at >= begin && at - begin < chunk_bytes;
    });
}

void routine_pool::reserve_spares() {
    for (std::size_t i = 0; i < size_classes; ++i) {
        size_class& c = classes_[i];
        const std::size_t wanted = std::max({c.most_in_use, min_spares, c.free.size()});
        // Room for every frame of the size to come back without the list growing.
        c.free.reserve(c.in_use + wanted);
        while (c.free.size() < wanted) {
            c.free.push_back(cut(bytes_of(i)));
        }
    }
}

} // namespace engine
