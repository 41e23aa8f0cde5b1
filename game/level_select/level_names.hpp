#pragma once

#include <string>

namespace velmaro {

// The scene of level n: "Level" followed by n in decimal ("Level0", "Level9").
std::string level_scene_name(int level);

// The picture of level n on the level select screens: the renderer draws the track of the
// level's scene for sprites named "track:<scene>".
std::string level_picture_sprite(int level);

} // namespace velmaro
