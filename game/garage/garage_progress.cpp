/*
 * Gives the garage checked access to its price tables and to the stored drift flags, and one call
 * that writes the progress out and reads it back. The drift functions share one index formula.
 * Reading a flag outside the vector counts as not owned, whereas marking one throws, so a purchase
 * cannot lose its flag unnoticed.
 */
#include "game/garage/garage_progress.hpp"

#include "engine/handle.hpp"
#include "game/progress/data_utility.hpp"

#include <stdexcept>
#include <string>

namespace velmaro {

namespace {

constexpr int drift_entries_per_car = 3;

// The flags lie in blocks of three per car: level 1 of car 2 is entry 3 * 2 + 1 = 7.
int drift_flag_index(int car, int level) {
    return drift_entries_per_car * car + level;
}

bool valid_index(const std::vector<int>& v, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < v.size();
}

} // namespace

bool save_and_reload_progress() {
    if (!Data_Utility::instance) {
        throw engine::missing_reference_error(
            "Data_Utility.instance is not set: the progress store has not started");
    }
    // Saving comes before loading, because a load made first could replace the change in memory
    // with the stored values.
    Data_Utility::instance->Save_Data();
    Data_Utility::instance->Load_Data();
    return Data_Utility::instance->progress_saved();
}

int table_entry(const std::vector<int>& table, int index, std::string_view field) {
    if (!valid_index(table, index)) {
        throw std::out_of_range("Store_Manager." + std::string(field) + " has no entry " +
                                std::to_string(index) + " (it holds " +
                                std::to_string(table.size()) + ")");
    }
    return table[static_cast<std::size_t>(index)];
}

bool drift_level_owned(int car, int level) {
    const int i = drift_flag_index(car, level);
    return valid_index(Data_Utility::_PlayerDrift, i) &&
           Data_Utility::_PlayerDrift[static_cast<std::size_t>(i)] == 1;
}

void mark_drift_level_owned(int car, int level) {
    const int i = drift_flag_index(car, level);
    if (!valid_index(Data_Utility::_PlayerDrift, i)) {
        throw std::out_of_range("Data_Utility._PlayerDrift has no entry " + std::to_string(i) +
                                " for drift level " + std::to_string(level) + " of car " +
                                std::to_string(car));
    }
    Data_Utility::_PlayerDrift[static_cast<std::size_t>(i)] = 1;
}

} // namespace velmaro
