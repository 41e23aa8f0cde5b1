/*
 * Reads a whole file into memory through POSIX calls, with a cap on its size. read_file opens the
 * path, appends chunk after chunk until read reports the end, and returns the bytes. Failures
 * leave as std::system_error, and file_descriptor closes the file either way.
 */
#include "game/progress/save_file.hpp"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace velmaro {

namespace {

constexpr std::size_t read_chunk_bytes = 4096;

[[noreturn]] void fail(int error, const std::string& action, const std::filesystem::path& path) {
    throw std::system_error(error, std::generic_category(), action + " " + path.string());
}

// Closes the descriptor on every path out of a function.
class file_descriptor {
public:
    explicit file_descriptor(int fd) : fd_(fd) {}
    ~file_descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    // Copying is deleted because two owners of one descriptor would close it twice.
    file_descriptor(const file_descriptor&) = delete;
    file_descriptor& operator=(const file_descriptor&) = delete;

    int get() const { return fd_; }

private:
    int fd_;
};

} // namespace

std::vector<std::uint8_t> read_file(const std::filesystem::path& path, std::size_t max_bytes) {
    file_descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0) {
        fail(errno, "cannot open", path);
    }
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[read_chunk_bytes];
    for (;;) {
        const ssize_t count = ::read(file.get(), chunk, sizeof(chunk));
        if (count < 0) {
            // A signal arrived before any byte was read; nothing was consumed, so the same read is
            // tried again.
            if (errno == EINTR) {
                continue;
            }
            fail(errno, "cannot read", path);
        }
        if (count == 0) {
            return bytes;
        }
        // Tested before the append, so bytes stays within max_bytes: with a limit of 5000, a
        // second chunk of 4096 throws at 8192.
        if (bytes.size() + static_cast<std::size_t>(count) > max_bytes) {
            throw std::system_error(std::make_error_code(std::errc::file_too_large),
                                    "cannot read " + path.string() + " (more than " +
                                        std::to_string(max_bytes) + " bytes)");
        }
        bytes.insert(bytes.end(), chunk, chunk + count);
    }
}

} // namespace velmaro
