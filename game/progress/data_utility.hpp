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

    void Load_Data();
    void Save_Data();
    void Unlock_Nextlevel(const std::string& level_name);

    void awake() override;
    std::filesystem::path save_path() const;
};

} // namespace velmaro
