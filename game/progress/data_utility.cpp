#include "game/progress/data_utility.hpp"

#include "engine/files.hpp"
#include "engine/game_object.hpp"
#include "engine/world_services.hpp"
#include "game/ads/ads_integration.hpp"
#include "game/progress/cash.hpp"
#include "game/progress/nrbf_writer.hpp"
#include "game/progress/player_data_reader.hpp"

#include <array>
#include <filesystem>
#include <stdexcept>
#include <string_view>

namespace velmaro {

engine::handle<Data_Utility> Data_Utility::instance;
std::vector<int> Data_Utility::_Player;
int Data_Utility::Current_Player = 0;
std::vector<int> Data_Utility::_PlayerDrift;
int Data_Utility::PlayerCurrentDrift = 0;
std::vector<int> Data_Utility::_Level;
int Data_Utility::_Current_Level = 0;
int Data_Utility::Total_Cash = 0;

namespace {

constexpr std::string_view save_file_name = "Velmaro.dat";
constexpr std::string_view lock_file_name = "Velmaro.lock";
constexpr int first_start_quality = 1;
// Entries of _PlayerDrift per car, one per drift level; one spare entry follows the last car's.
constexpr std::size_t drift_entries_per_car = drift_levels_per_car;

// The level scenes whose completion unlocks a level: "LevelN" unlocks entry N + 1.
constexpr std::array<std::string_view, 11> unlockable_levels = {
    "Level0", "Level1", "Level2", "Level3", "Level4", "Level5",
    "Level6", "Level7", "Level8", "Level9", "Level10"};

std::vector<int> first_start_array(std::size_t length) {
    std::vector<int> a(length, 0);
    if (!a.empty()) {
        a[0] = 1;
    }
    return a;
}

// Copies the saved entries into the start of the live array, which keeps its length: a save
// from a build with more cars or levels gives up what does not fit, with a warning.
void copy_into(std::vector<int>& live, const std::vector<std::int32_t>& saved,
               std::string_view name, engine::log& log) {
    const std::size_t n = std::min(live.size(), saved.size());
    std::copy_n(saved.begin(), n, live.begin());
    if (saved.size() > live.size()) {
        log.warning(std::string(save_file_name) + ": " + std::string(name) + " holds " +
                    std::to_string(saved.size()) + " entries, only the first " +
                    std::to_string(live.size()) + " are kept");
    }
}

} // namespace

std::filesystem::path Data_Utility::save_path() const {
    return services().data_dir() / save_file_name;
}

Data_Utility& Data_Utility::keeper() {
    return instance ? *instance : *this;
}

const Data_Utility& Data_Utility::keeper() const {
    return instance ? *instance : *this;
}

void Data_Utility::stop_saving(const std::string& why) {
    Data_Utility& k = keeper();
    if (k.not_saving_.empty()) {
        k.not_saving_ = why;
        k.notice_ = why;
        services().log().error(why);
    }
}

void Data_Utility::awake() {
    if (!instance) {
        instance = this;
        object().keep_across_scene_loads();
        const std::filesystem::path& dir = services().data_dir();
        lock_ = std::make_unique<engine::file_lock>(dir / lock_file_name);
        if (!lock_->held()) {
            // Whoever cannot be sure it is alone writes nothing: two writers lose progress.
            const std::string why =
                lock_->busy() ? "Another Velmaro Drift is using " + dir.string() +
                                    ": this one plays without saving"
                              : "Cannot tell whether another Velmaro Drift is using " +
                                    dir.string() + " (" + std::string(lock_file_name) + ": " +
                                    lock_->error().message() + "): this one plays without saving";
            services().leave_data_dir_unwritten(why);
            stop_saving(why);
        } else {
            remove_stale_temporaries(dir);
        }
    } else {
        object().destroy();
    }
    _Player = first_start_array(static_cast<std::size_t>(std::max(Total_Players, 0)));
    _Level = first_start_array(static_cast<std::size_t>(std::max(Total_Levels, 0)));
    _PlayerDrift = first_start_array(drift_entries_per_car * _Player.size() + 1);
    PlayerCurrentDrift = 0;
    Current_Player = 0;
    Total_Cash = 0;
    sound = 1;
    music = 1;
    quality_value = first_start_quality;
    _Current_Level = 0;
    Load_Data();
    Save_Data();
    AdsIntegration::RemoveAdmobNative();
    AdsIntegration::ShowAdmobBannerTopLeft();
    AdsIntegration::ShowInterCBADMOB();
}

// Temporary files of saves that a killed game never finished; only the lock holder may judge
// that their writers are gone.
void Data_Utility::remove_stale_temporaries(const std::filesystem::path& dir) {
    for (const std::filesystem::path& file : engine::remove_dead_temporaries(dir)) {
        services().log().message("Removed " + file.string() + ", left by a game that was killed");
    }
}

void Data_Utility::Load_Data() {
    if (!progress_saved_) {
        // A game that does not save said so once already.
        if (saving()) {
            services().log().warning(
                "Velmaro.dat not read back: it is older than the progress in memory");
        }
        return;
    }
    const std::filesystem::path path = save_path();
    std::error_code missing;
    if (!std::filesystem::exists(path, missing) && !missing) {
        services().log().error("File Velmaro.dat Not Found!");
        return;
    }
    std::vector<std::uint8_t> bytes;
    try {
        bytes = engine::read_file(path, max_save_file_bytes);
    } catch (const std::system_error& e) {
        // A file too large to be a save is damage; any other failure says nothing about the
        // file, which may be whole, so it is not saved over.
        if (e.code() != std::errc::file_too_large) {
            stop_saving(std::string(save_file_name) + " cannot be read (" + e.code().message() +
                        "): progress is not saved");
            throw save_load_error(path.string() + " cannot be loaded: " + e.what());
        }
        keeper().damaged_file_ = true;
        throw save_load_error(path.string() + " cannot be loaded: " + e.what());
    }
    player_data saved;
    try {
        saved = decode_player_data(bytes);
    } catch (const std::exception& e) {
        // Nothing is copied, and the operation that wanted the progress ends here.
        keeper().damaged_file_ = true;
        throw save_load_error(path.string() + " cannot be loaded: " + e.what());
    }
    engine::log& log = services().log();
    const save_limits limits{static_cast<int>(_Player.size()), static_cast<int>(_Level.size())};
    for (const out_of_range_member& m : reset_out_of_range(saved, limits)) {
        log.warning(std::string(save_file_name) + ": " + m.describe());
    }
    copy_into(_Player, saved._p, "_p", log);
    copy_into(_Level, saved.lev, "lev", log);
    copy_into(_PlayerDrift, saved.PD, "PD", log);
    Current_Player = saved.C_P;
    PlayerCurrentDrift = saved.PCD;
    Total_Cash = saved.t_C;
    sound = saved.sou;
    music = saved.mus;
    quality_value = saved.q;
    _Current_Level = saved.c_l;
}

// Before a file that did not load is replaced, it is kept beside it; false when it could not be
// (then nothing is saved over it).
bool Data_Utility::keep_damaged_file() {
    Data_Utility& k = keeper();
    if (!k.damaged_file_) {
        return true;
    }
    try {
        if (const auto copy = engine::keep_aside(save_path())) {
            k.notice_ = std::string(save_file_name) + " could not be loaded; it is kept as " +
                        copy->filename().string();
            services().log().warning(k.notice_);
        }
    } catch (const std::system_error& e) {
        services().log().error(std::string("Progress not saved: ") + e.what());
        return false;
    }
    k.damaged_file_ = false;
    return true;
}

void Data_Utility::Save_Data() {
    if (!saving() || !keep_damaged_file()) {
        progress_saved_ = false;
        return;
    }
    player_data record;
    record._p.assign(_Player.begin(), _Player.end());
    record.lev.assign(_Level.begin(), _Level.end());
    record.PD.assign(_PlayerDrift.begin(), _PlayerDrift.end());
    record.C_P = Current_Player;
    record.PCD = PlayerCurrentDrift;
    record.t_C = Total_Cash;
    record.sou = sound;
    record.mus = music;
    record.q = quality_value;
    record.c_l = _Current_Level;
    const std::vector<std::uint8_t> bytes = encode_player_data(record);
    try {
        engine::write_file_atomically(save_path(), bytes);
        progress_saved_ = true;
    } catch (const std::exception& e) {
        // The previous file is still whole; the change lives on in memory until a later save.
        progress_saved_ = false;
        services().log().error(std::string("Progress not saved: ") + e.what());
    }
}

void change_cash(int amount) {
    const std::int64_t before = Data_Utility::Total_Cash;
    Data_Utility::Total_Cash = cash_with_reward(Data_Utility::Total_Cash, amount);
    if (const Data_Utility* store = Data_Utility::instance.get()) {
        store->services().events().emit("cash", {{"total", Data_Utility::Total_Cash},
                                                 {"change", Data_Utility::Total_Cash - before}});
    }
}

std::string unsaved_progress_notice() {
    const Data_Utility* store = Data_Utility::instance.get();
    if (store == nullptr) {
        return "";
    }
    // Why this game does not save, or which copy of an unloadable file it kept, says more than
    // the failed save.
    if (!store->notice().empty()) {
        return store->notice();
    }
    return !store->progress_saved() ? "Progress could not be saved!" : "";
}

void Data_Utility::Unlock_Nextlevel(const std::string& level_name) {
    for (std::size_t n = 0; n < unlockable_levels.size(); ++n) {
        if (level_name != unlockable_levels[n]) {
            continue;
        }
        if (n + 1 < _Level.size()) {
            _Level[n + 1] = 1;
        } else {
            services().log().warning("Unlock_Nextlevel: " + level_name + " would unlock level " +
                                     std::to_string(n + 1) + ", past the " +
                                     std::to_string(_Level.size()) + " level slots");
        }
        break;
    }
    Save_Data();
    Load_Data();
}

} // namespace velmaro
