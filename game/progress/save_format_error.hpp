#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace velmaro {

// A save stream that cannot be decoded. The message names the field or record that was wrong
// and the byte offset where it stands, e.g. "array length 2147483647 at offset 412: needs
// 8589934588 bytes, more than the 170 bytes left".
class save_format_error : public std::runtime_error {
public:
    save_format_error(const std::string& subject, std::size_t offset, const std::string& detail);

    std::size_t offset() const noexcept { return offset_; }

private:
    std::size_t offset_;
};

} // namespace velmaro
