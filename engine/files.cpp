#include "engine/files.hpp"

#include "engine/host.hpp"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace engine {

namespace {

constexpr mode_t save_file_mode = 0644;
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
    file_descriptor(const file_descriptor&) = delete;
    file_descriptor& operator=(const file_descriptor&) = delete;

    int get() const { return fd_; }

    // Closes now so that a failing close is reported; returns errno or 0.
    int close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int fd_;
};

void write_all(int fd, std::span<const std::uint8_t> bytes, const std::filesystem::path& path) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t count = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail(errno, "cannot write", path);
        }
        written += static_cast<std::size_t>(count);
    }
}

void write_temporary(const std::filesystem::path& temporary, std::span<const std::uint8_t> bytes) {
    file_descriptor file(
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, save_file_mode));
    if (file.get() < 0) {
        fail(errno, "cannot create", temporary);
    }
    write_all(file.get(), bytes, temporary);
    if (::fsync(file.get()) != 0) {
        fail(errno, "cannot flush", temporary);
    }
    if (const int error = file.close(); error != 0) {
        fail(error, "cannot close", temporary);
    }
}

void sync_directory(const std::filesystem::path& directory) {
    file_descriptor dir(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0) {
        fail(errno, "cannot open directory", directory);
    }
    if (::fsync(dir.get()) != 0) {
        fail(errno, "cannot flush directory", directory);
    }
}

} // namespace

void write_file_atomically(const std::filesystem::path& target,
                           std::span<const std::uint8_t> bytes) {
    if (target.has_parent_path()) {
        // A first save may come before anything else made the data directory.
        std::error_code ignored;
        std::filesystem::create_directories(target.parent_path(), ignored);
    }
    std::filesystem::path temporary = target;
    temporary += ".tmp";
    try {
        write_temporary(temporary, bytes);
        if (::rename(temporary.c_str(), target.c_str()) != 0) {
            fail(errno, "cannot rename " + temporary.string() + " to", target);
        }
    } catch (const std::system_error&) {
        ::unlink(temporary.c_str());
        throw;
    }
    const std::filesystem::path directory =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    sync_directory(directory);
    host::data_dir_changed();
}

void write_file_atomically(const std::filesystem::path& target, std::string_view bytes) {
    write_file_atomically(
        target, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                              bytes.size()));
}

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
            if (errno == EINTR) {
                continue;
            }
            fail(errno, "cannot read", path);
        }
        if (count == 0) {
            return bytes;
        }
        if (bytes.size() + static_cast<std::size_t>(count) > max_bytes) {
            throw std::system_error(std::make_error_code(std::errc::file_too_large),
                                    "cannot read " + path.string() + " (more than " +
                                        std::to_string(max_bytes) + " bytes)");
        }
        bytes.insert(bytes.end(), chunk, chunk + count);
    }
}

} // namespace engine
