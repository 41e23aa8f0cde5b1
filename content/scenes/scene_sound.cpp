/*
 * Gives a scene its music source and its sound player, with the interface clips already assigned.
 * The camera must exist before the call, since the player is linked to it.
 */
#include "content/scenes/scene_sound.hpp"

#include "engine/world.hpp"
#include "game/menu/my_audio_settings.hpp"

#include <memory>

namespace content {

namespace {

// A clip here is just a name and a length in seconds, shared as const so that its holders cannot
// change it.
engine::clip_ref clip(const char* name, float seconds) {
    return std::make_shared<const engine::audio_clip>(engine::audio_clip{name, seconds});
}

} // namespace

velmaro::PlaySound& build_scene_sound(engine::world& w, engine::game_object& main_camera) {
    auto& music_object = w.create("Music");
    auto& music = music_object.add<engine::audio_source>();
    music.clip = clip("music", 32);
    music.loop = true;
    music.volume = 0.5f;
    auto& player_object = w.create("PlaySound");
    auto& player = player_object.add<velmaro::PlaySound>();
    player.buttonClickSound = clip("click", 0.08f);
    player.countDownClip = clip("countdown", 0.5f);
    player.LetsGoClip = clip("start", 0.8f);
    player.main_camera = &main_camera;
    // The looping music source is handed to the player through this list.
    player.awakeAudioSources = {&music};
    // Keeps the "SFX" and "BackgroundSound" preferences, made on the first start.
    player_object.add<velmaro::MyAudioSettings>();
    return player;
}

} // namespace content
