#pragma once

#include <memory>

namespace velmaro {

// One game's worth of the statics of the game's classes: the instances they point at (the
// progress store, the level, the ad facade, the game services...) and the values they hold.
// Several games in one process each keep theirs in one of these while another runs, and swap
// them in to run. A static added to a game class belongs in its lists.
class game_statics {
public:
    // Copies of the live statics as they are now.
    game_statics();
    game_statics(const game_statics& other);
    game_statics& operator=(const game_statics& other);
    ~game_statics();

    // The live statics take these, and these the live ones.
    void swap_with_live();
    // The live statics point at no instance (the values stay): a game started now starts as
    // one in a process of its own would.
    static void clear_live_instances();

private:
    static auto instance_statics();
    static auto value_statics();

    struct held;
    std::unique_ptr<held> held_;
};

} // namespace velmaro
