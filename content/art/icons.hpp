#pragma once

namespace engine {
class picture_book;
}

namespace content {

// Adds the game's icons, which images name as their sprite (letter case ignored): "circle",
// "rounded" (a panel with round corners, stretched over the image), "arrow_left",
// "arrow_right", "arrow_up", "arrow_down", "lock", "star", "coin", "flag", "pause", "play",
// "check", "cross" and "car".
void add_icons(engine::picture_book& book);

} // namespace content
