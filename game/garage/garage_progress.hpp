#pragma once

#include <string_view>
#include <vector>

namespace velmaro {

// Saves the progress and reads it back, as every garage change does right after it is made.
// False when the save failed: the change is kept in memory only.
bool save_and_reload_progress();

// Entry index of a table field of the garage; throws std::out_of_range naming the field and
// the index when the scene's table is too short.
int table_entry(const std::vector<int>& table, int index, std::string_view field);

// Drift upgrade flags of the progress: entry 3c + level of _PlayerDrift for car c.
bool drift_level_owned(int car, int level);
void mark_drift_level_owned(int car, int level);

} // namespace velmaro
