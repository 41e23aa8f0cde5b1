// Feeds arbitrary text to the key bindings reader: every action keeps at least one key, and
// no message it logs carries a byte a terminal would act on.

#include "engine/backend/sdl/key_bindings.hpp"
#include "engine/log.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::log log;
    log.set_echo(false);
    engine::sdl::key_bindings keys;
    keys.apply(text, "keys.txt", log);
    for (std::size_t a = 0; a < engine::sdl::action_count; ++a) {
        if (keys.keys(static_cast<engine::sdl::action>(a)).empty()) {
            std::abort();
        }
    }
    for (const engine::log_entry& entry : log.captured()) {
        for (const char c : entry.text) {
            if (c < ' ' || c > '~') {
                std::abort();
            }
        }
    }
    return 0;
}
