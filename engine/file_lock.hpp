#pragma once

#include <filesystem>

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
    // True when another holder has the lock; a lock file that cannot be opened at all (a
    // read-only directory) is not busy, only not held.
    bool busy() const { return busy_; }

private:
    int fd_ = -1;
    bool busy_ = false;
};

} // namespace engine
