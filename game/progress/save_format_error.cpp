/*
 * Joins subject, offset and detail into the message and keeps the offset separately as a number.
 */
#include "game/progress/save_format_error.hpp"

namespace velmaro {

save_format_error::save_format_error(const std::string& subject, std::size_t offset,
                                     const std::string& detail)
    : std::runtime_error(subject + " at offset " + std::to_string(offset) + ": " + detail),
      offset_(offset) {}

} // namespace velmaro
