#pragma once

#include <functional>
#include <optional>
#include <string>

namespace velmaro {

enum class vantra_show_result { failed, skipped, finished };

const char* to_string(vantra_show_result result);

// Called once, after the video, on the main thread.
using vantra_result_listener = std::function<void(vantra_show_result result)>;

// What the game uses of the Vantra network's SDK. A missing placement means the default one.
class vantra_network {
public:
    virtual ~vantra_network() = default;

    virtual void initialize(const std::string& game_id, bool test_mode) = 0;
    virtual bool is_ready(const std::optional<std::string>& placement) = 0;
    // An empty listener asks for no result.
    virtual void show(const std::optional<std::string>& placement,
                      vantra_result_listener listener) = 0;
};

} // namespace velmaro
