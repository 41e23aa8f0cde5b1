/*
 * Ties a level number to its scene and its picture: level 3 gives "Level3" and "track:Level3", so
 * both follow one prefix.
 */
#include "game/level_select/level_names.hpp"

namespace velmaro {

namespace {

constexpr const char* level_scene_prefix = "Level";
constexpr const char* track_sprite_prefix = "track:";

} // namespace

std::string level_scene_name(int level) {
    return level_scene_prefix + std::to_string(level);
}

std::string level_picture_sprite(int level) {
    return track_sprite_prefix + level_scene_name(level);
}

} // namespace velmaro
