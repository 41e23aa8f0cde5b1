#pragma once

#include "content/ghost/game_statics.hpp"

namespace velmaro {

// While it lives, the game's classes have none of their instances (the progress store, the
// level, the ad facade, the game services...): a second game built in the same process, as a
// ghost's re-simulation is, starts as a process of its own would and reaches nothing of the
// running one. The values stay as they were (the second game's own start sets what it reads).
// Every static is put back as it was when it ends.
class statics_set_aside {
public:
    statics_set_aside() { game_statics::clear_live_instances(); }
    ~statics_set_aside() { running_.swap_with_live(); }
    statics_set_aside(const statics_set_aside&) = delete;
    statics_set_aside& operator=(const statics_set_aside&) = delete;

private:
    game_statics running_;
};

} // namespace velmaro
