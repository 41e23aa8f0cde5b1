#pragma once

// The coroutine handle and awaitables under one name: the standard header where the library has
// it, the older experimental one where it has only that (the browser build's library).
#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
template <class Promise = void> using handle = std::coroutine_handle<Promise>;
using std::suspend_always;
} // namespace engine::coro
#else
#include <experimental/coroutine>
namespace engine::coro {
template <class Promise = void> using handle = std::experimental::coroutine_handle<Promise>;
using std::experimental::suspend_always;
} // namespace engine::coro
#endif
