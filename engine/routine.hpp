#pragma once

#include "engine/coroutine.hpp"

#include <cstddef>
#include <exception>
#include <utility>

namespace engine {

class routine_pool;

// A block from pool, or from the heap when there is none; its release finds the way back.
void* allocate_pooled(routine_pool* pool, std::size_t size);
void release_pooled(void* block) noexcept;

// A routine's coroutine frame: from the routine pool of the world whose frame or scene build is
// running on this thread, else from the heap.
void* allocate_routine_frame(std::size_t size);

// A routine is a coroutine member of a component, started by name with
// component::start_routine. Its body counts frames by awaiting next_frame().
class routine {
public:
    struct promise_type {
        std::exception_ptr error;

        routine get_return_object() {
            return routine(coro::handle<promise_type>::from_promise(*this));
        }
        // Suspended until the scheduler has registered it, so a first step that stops its own
        // name already finds itself in the list.
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        static void* operator new(std::size_t size) { return allocate_routine_frame(size); }
        static void operator delete(void* frame) noexcept { release_pooled(frame); }
    };

    routine() = default;
    routine(routine&& other) noexcept : coro_(std::exchange(other.coro_, {})) {}
    routine& operator=(routine&& other) noexcept {
        if (this != &other) {
            reset();
            coro_ = std::exchange(other.coro_, {});
        }
        return *this;
    }
    routine(const routine&) = delete;
    routine& operator=(const routine&) = delete;
    ~routine() { reset(); }

    // Hands the coroutine over to the scheduler, which destroys it when done.
    coro::handle<promise_type> release() { return std::exchange(coro_, {}); }

private:
    explicit routine(coro::handle<promise_type> coro) : coro_(coro) {}
    void reset() {
        if (coro_) {
            coro_.destroy();
            coro_ = {};
        }
    }

    coro::handle<promise_type> coro_;
};

// A zero-second wait: the routine resumes in the routine phase of the next frame, whatever
// the time scale.
struct next_frame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::handle<>) const noexcept {}
    void await_resume() const noexcept {}
};

} // namespace engine
