// Feeds arbitrary text to the headless runner's script parser: it must return commands or
// throw script_error, and every command it returns is one a run can carry out.

#include "engine/backend/headless/script.hpp"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

bool in_range(float axis) {
    return std::isfinite(axis) && axis >= -1 && axis <= 1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        for (const engine::script_command& c : engine::parse_script(text, "fuzz.txt")) {
            const engine::driving_axes& a = c.axes;
            if (c.frames < 0 || c.line < 1 || !in_range(a.throttle) || !in_range(a.steer) ||
                !in_range(a.brake) || !in_range(a.handbrake)) {
                std::abort();
            }
        }
    } catch (const engine::script_error&) {
    }
    return 0;
}
