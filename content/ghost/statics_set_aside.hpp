#pragma once

#include <memory>

namespace velmaro {

// While it lives, the game's classes have none of their instances (the progress store, the
// level, the ad facade, the game services...): a second game built in the same process, as a
// ghost's re-simulation is, starts as a process of its own would and reaches nothing of the
// running one. Every static is put back as it was when it ends. A static added to a game
// class belongs in its list.
class statics_set_aside {
public:
    statics_set_aside();
    ~statics_set_aside();
    statics_set_aside(const statics_set_aside&) = delete;
    statics_set_aside& operator=(const statics_set_aside&) = delete;

private:
    static auto instance_statics();
    static auto value_statics();

    struct kept;
    std::unique_ptr<kept> kept_;
};

} // namespace velmaro
