/*
 * Finds the running executable through the /proc/self/exe link and passes its path on; when the
 * link cannot be read, no check is requested.
 */
#include "app/score_checks.hpp"

#include "content/boot.hpp"

#include <filesystem>
#include <system_error>

namespace app {

void check_scores([[maybe_unused]] engine::world& w) {
#ifndef __EMSCRIPTEN__
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        content::prove_scores_with(w, self);
    }
#endif
}

} // namespace app
