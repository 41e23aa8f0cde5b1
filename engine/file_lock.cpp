#include "engine/file_lock.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace engine {

namespace {

constexpr mode_t lock_file_mode = 0644;

} // namespace

file_lock::file_lock(const std::filesystem::path& file) {
    if (file.has_parent_path()) {
        std::error_code ignored;
        std::filesystem::create_directories(file.parent_path(), ignored);
    }
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK,
                          lock_file_mode);
    if (fd < 0) {
        error_ = std::error_code(errno, std::generic_category());
        return;
    }
    // flock's lock belongs to this open file: it ends when the descriptor is closed, also when
    // the process is killed, so a lock is never left behind.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        error_ = std::error_code(errno, std::generic_category());
        busy_ = errno == EWOULDBLOCK;
        ::close(fd);
        return;
    }
    fd_ = fd;
}

file_lock::~file_lock() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

} // namespace engine
