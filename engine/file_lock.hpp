#pragma once

#include <filesystem>
#include <system_error>

namespace engine {

// An advisory lock on a file, held from construction while the object lives: a second
// process asking for the same file's lock is told it is taken instead of waiting. The file is
// created when missing and left in place.
class file_lock {
public:
    explicit file_lock(const std::filesystem::path& file);
    ~file_lock();
    file_lock(const file_lock&) = delete;
    file_lock& operator=(const file_lock&) = delete;

    bool held() const { return fd_ >= 0; }
    // True when another holder has the lock. A lock file that cannot be opened or locked (a
    // directory, a dangling link, a read-only folder) is not busy, only not held: whether
    // another holds it cannot be told.
    bool busy() const { return busy_; }
    // Why the lock is not held; no error while it is.
    std::error_code error() const { return error_; }

private:
    int fd_ = -1;
    bool busy_ = false;
    std::error_code error_;
};

} // namespace engine
