#pragma once

#include "app/options.hpp"
#include "engine/backend/sdl/frame_screenshots.hpp"

#include <memory>
#include <optional>
#include <string>

namespace app {

// Plays the game in a window. Returns the exit code, or nothing when no display could be
// opened (why_not says why), so the caller can fall back to a headless demo.
std::optional<int> run_window(const options& o, std::string& why_not);

// The renderer that writes the --screenshot frames of a headless run; none when none asked.
std::unique_ptr<engine::sdl::frame_screenshots> screenshot_renderer(const options& o);

} // namespace app
