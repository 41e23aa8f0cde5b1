#pragma once

#include "engine/component.hpp"
#include "engine/file_lock.hpp"
#include "engine/handle.hpp"
#include "game/progress/player_data.hpp"
#include "game/progress/save_ranges.hpp"

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmaro {

// A save file that exists but cannot be read or decoded; the values in memory are left as they
// were.
class save_load_error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The progress store: the player's progress in statics, the settings on the instance, and the
// save file "Velmaro.dat" in the persistent data directory.
//
// The store that becomes the instance holds "Velmaro.lock" in the data directory for the run: a
// second game on the same directory plays without saving. A file that could not be decoded is
// kept beside it as "Velmaro.dat.bad" (".bad.1", ...) before the first save replaces it; a file
// that could not be read (permission, I/O) is never saved over. Each case is told on screen
// through notice().
class Data_Utility : public engine::component {
public:
    using playerData = player_data;

    int Total_Players = default_car_count;
    int Total_Levels = default_level_count;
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

    // What the player should know about the save file, for the screen; empty when nothing.
    const std::string& notice() const { return keeper().notice_; }
    // False when this run does not save (another game holds the data directory, or the file
    // could not be read).
    bool saving() const { return keeper().not_saving_.empty(); }

private:
    // The instance keeps the run's save state; a store that gives way to it uses the instance's.
    Data_Utility& keeper();
    const Data_Utility& keeper() const;
    void stop_saving(const std::string& why);
    bool keep_damaged_file();
    void remove_stale_temporaries(const std::filesystem::path& dir);

    std::unique_ptr<engine::file_lock> lock_;
    std::string not_saving_;
    std::string notice_;
    bool damaged_file_ = false;
    bool progress_saved_ = true;
};

// Adds amount to Total_Cash (a negative one pays; the sum stops at the int32 bounds, see
// cash_with_reward) and reports the new total and the change as a "cash" event of the store's
// world: every change of the cash goes through here.
void change_cash(int amount);

// What the screens show while the progress is only in memory, or what the player should know
// about the save file ("" when nothing).
std::string unsaved_progress_notice();

} // namespace velmaro
