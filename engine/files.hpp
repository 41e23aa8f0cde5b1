#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace engine {

// Who may read a written file: everyone, or only its owner (a secret such as a token).
enum class file_access { shared, owner_only };

// Replaces target with bytes so that, whatever happens, the file holds either its old or its
// new content: the bytes go to a temporary file of this process in the same directory
// ("<target>.<pid>-<n>.tmp", created new, never through a link), are flushed to storage,
// renamed over target, and the directory is flushed. Two processes saving the same target
// never share a temporary file. On failure the temporary file is removed and
// std::system_error is thrown naming the path and the system's reason.
void write_file_atomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                           file_access access = file_access::shared);
void write_file_atomically(const std::filesystem::path& target, std::string_view bytes,
                           file_access access = file_access::shared);

// Removes the temporary files write_file_atomically left in dir and the folders below it when
// its process was killed: those whose process is gone (a live one's may be in use). Returns
// the files removed. Links are not followed.
std::vector<std::filesystem::path> remove_dead_temporaries(const std::filesystem::path& dir);

// Reads the whole of a regular file; throws std::system_error naming the path when it cannot
// be read, is not a regular file (a FIFO or a device is never waited on) or is larger than
// max_bytes (std::errc::file_too_large).
std::vector<std::uint8_t> read_file(const std::filesystem::path& path, std::size_t max_bytes);

// The most copies keep_aside makes of one file.
inline constexpr int most_kept_copies = 1000;

// The name of copy n that keep_aside makes of file: "<file>.bad" for 0, else "<file>.bad.<n>".
std::filesystem::path kept_copy_path(const std::filesystem::path& file, int n);

// Keeps a copy of file beside it as "<file>.bad", else the first free "<file>.bad.N", never
// replacing one kept before; returns the copy's path, or nothing when there is no file to keep.
// Throws std::system_error naming the path when no copy can be made.
std::optional<std::filesystem::path> keep_aside(const std::filesystem::path& file);

} // namespace engine
