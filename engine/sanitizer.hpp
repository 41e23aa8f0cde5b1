#pragma once

namespace engine {

// Whether this build runs under AddressSanitizer, which reserves terabytes of address space
// up front: a limit on a process's address space stops such a build from starting at all.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool address_sanitizer_build = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool address_sanitizer_build = true;
#else
inline constexpr bool address_sanitizer_build = false;
#endif
#else
inline constexpr bool address_sanitizer_build = false;
#endif

} // namespace engine
