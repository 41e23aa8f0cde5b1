#pragma once

#include "game/progress/nrbf_stream.hpp"

#include <cstdint>
#include <span>

namespace velmaro::nrbf {

// Decodes one whole stream: the header, then records up to MessageEnd, with nothing after it.
// Object ids must be unique, every reference must name an object of the stream, and no
// reference cycle may run through the root. Lengths and counts are bounded by the bytes left,
// so a damaged stream costs no more memory than its own size. Throws save_format_error.
stream read_stream(std::span<const std::uint8_t> bytes);

} // namespace velmaro::nrbf
