/*
 * Writes a file by filling a temporary one beside it and renaming that over the target. The order
 * matters: the bytes are flushed before the rename, and the directory after it. Until the rename
 * succeeds the old file is untouched.
 */
#include "engine/atomic_file.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <string>
#include <system_error>
#include <unistd.h>

namespace engine {

namespace {

// Reads errno, so it has to follow the failed call before anything else changes it.
[[noreturn]] void fail(const std::string& what, const std::filesystem::path& path) {
    throw std::system_error(errno, std::generic_category(), what + " " + path.string());
}

// Failures are ignored here: the rename has already happened by then.
void sync_directory(const std::filesystem::path& dir) {
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

void write_file_atomically(const std::filesystem::path& target, std::string_view bytes) {
    const std::filesystem::path dir = target.parent_path();
    if (!dir.empty()) {
        std::error_code ec;
        // The error is dropped because a missing directory makes mkstemp fail next, and that is
        // reported.
        std::filesystem::create_directories(dir, ec);
    }
    // The same directory means the same file system, which rename needs. "saves/a.dat" gives
    // "saves/.a.dat.XXXXXX".
    std::string pattern = (dir / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        fail("cannot create a temporary file for", target);
    }
    const std::filesystem::path temp = pattern;
    auto abandon = [&](const std::string& what) {
        // close and unlink may overwrite errno.
        const int saved = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        errno = saved;
        fail(what, target);
    };
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            abandon("cannot write");
        }
        // write may take only part of the bytes.
        written += static_cast<std::size_t>(n);
    }
    // mkstemp creates the file readable by its owner only.
    if (::fchmod(fd, 0644) != 0 || ::fsync(fd) != 0) {
        abandon("cannot flush");
    }
    if (::close(fd) != 0) {
        ::unlink(temp.c_str());
        fail("cannot close", target);
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        const int saved = errno;
        ::unlink(temp.c_str());
        errno = saved;
        fail("cannot replace", target);
    }
    sync_directory(dir);
}

} // namespace engine
