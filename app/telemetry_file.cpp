/*
 * Opens the file once, emptying it, then for each call clears one reused buffer, has the observer
 * fill it and flushes the line.
 */
#include "app/telemetry_file.hpp"

#include "content/control_observation.hpp"

#include <stdexcept>

namespace app {

telemetry_file::telemetry_file(const std::filesystem::path& file) : out_(file, std::ios::trunc) {
    if (!out_) {
        throw std::runtime_error("cannot write the telemetry file " + file.string());
    }
}

void telemetry_file::write(engine::world& w) {
    line_.clear();
    observation_(w, line_);
    out_ << line_ << '\n' << std::flush;
}

} // namespace app
