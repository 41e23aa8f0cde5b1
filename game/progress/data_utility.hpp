#pragma once

#include "engine/component.hpp"
#include "engine/handle.hpp"
#include "game/progress/player_data.hpp"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmaro {

// A save file that exists but cannot be decoded; the values in memory are left as they were.
class save_load_error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The progress store: the player's progress in statics, the settings on the instance, and the
// save file "Velmaro.dat" in the persistent data directory.
class Data_Utility : public engine::component {
public:
    using playerData = player_data;

    int Total_Players = 6;
    int Total_Levels = 10;
    int sound = 0;
    int music = 0;
    int quality_value = 0;

    static engine::handle<Data_Utility> instance;
    static std::vector<int> _Player;
    static int Current_Player;
    static std::vector<int> _PlayerDrift;
    static int PlayerCurrentDrift;
    static std::vector<int> _Level;
    static int _Current_Level;
    static int Total_Cash;

    // While the last save failed, a load leaves the values in memory alone: they are newer
    // than the file, and every later save tries to write them again.
    void Load_Data();
    void Save_Data();
    void Unlock_Nextlevel(const std::string& level_name);
    // False from a failed save until a save succeeds; the screens tell the player.
    bool progress_saved() const { return progress_saved_; }

    void awake() override;
    std::filesystem::path save_path() const;

private:
    bool progress_saved_ = true;
};

// What the screens show while the progress is only in memory ("" when it is saved).
std::string unsaved_progress_notice();

} // namespace velmaro
