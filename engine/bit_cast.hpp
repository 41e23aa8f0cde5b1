#pragma once

#include <cstring>
#include <type_traits>

namespace engine {

// A value's bits read as another type of the same size: std::bit_cast, which the browser build's
// library (libc++ 13) does not have yet.
template <class To, class From> To bit_cast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From));
    static_assert(std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>);
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

} // namespace engine
