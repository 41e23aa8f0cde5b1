#pragma once

namespace sdk {

// One ad a network loads: requested, then loaded after its delay, then used up by a show.
class ad_slot {
public:
    // Starts a load of `frames` ticks (at least one); a loading or loaded slot stays as it is.
    void request(int frames);
    // One frame; true when the load ends in this tick (the caller decides fill or failure).
    bool tick();
    void set_loaded() { state_ = state::loaded; }
    void clear() { state_ = state::empty; }
    bool loaded() const { return state_ == state::loaded; }
    bool loading() const { return state_ == state::loading; }

private:
    enum class state { empty, loading, loaded };
    state state_ = state::empty;
    int frames_left_ = 0;
};

} // namespace sdk
