#include "engine/file_lock.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace engine {

namespace {

constexpr mode_t lock_file_mode = 0644;

#ifdef __EMSCRIPTEN__
// A page's files are shared by every tab of the browser, which no flock sees: the page holds a
// Web Lock on them and tells here whether this tab has them (1), another tab has (2) or their
// read failed (3); 0 outside a page (node), where flock speaks.
enum class page_storage { none = 0, held = 1, other_tab = 2, unread = 3 };

// clang-format off
EM_JS(int, page_storage_state, (), {
    var s = typeof Module !== 'undefined' ? Module.pageStorage : undefined;
    return s === 'held' ? 1 : s === 'busy' ? 2 : s === 'unread' ? 3 : 0;
});
// clang-format on
#endif

} // namespace

file_lock::file_lock(const std::filesystem::path& file) {
#ifdef __EMSCRIPTEN__
    switch (static_cast<page_storage>(page_storage_state())) {
    case page_storage::other_tab:
        busy_ = true;
        error_ = std::make_error_code(std::errc::resource_unavailable_try_again);
        return;
    case page_storage::unread:
        error_ = std::make_error_code(std::errc::io_error);
        return;
    case page_storage::none:
    case page_storage::held:
        break;
    }
#endif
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
