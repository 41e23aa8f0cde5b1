/*
 * Loads the shipped tracks by scene name, in level order, and checks what has to hold across the
 * set: size limits, enough levels of each type, and targets and laps that do not shrink. A name
 * without a file must be refused with the path that was tried.
 */
#include "content/loading/data_error.hpp"
#include "content/tracks/track.hpp"

#include <gtest/gtest.h>
#include <map>
#include <string>

namespace {

TEST(TrackLevels, EveryShippedTrackLoadsAndPassesItsChecks) {
    for (int level = 0; level < content::track_count; ++level) {
        const std::string scene = content::track_scene_name(level);
        SCOPED_TRACE(scene);
        const content::track track = content::load_track(scene);
        EXPECT_EQ(track.data.scene, scene);
        EXPECT_EQ(track.data.level.total_Positions, 70);
        EXPECT_GE(track.data.width, 14.0);
        EXPECT_LE(track.data.width, 18.0);
        EXPECT_FALSE(track.data.theme.name.empty());
    }
}

TEST(TrackLevels, EachLevelTypeHasThreeLevelsOfRisingDifficulty) {
    std::map<velmaro::LevelType, int> levels_of;
    std::map<velmaro::LevelType, int> last_target;
    double last_lap = 0.0;
    for (int level = 0; level < content::track_count; ++level) {
        const content::track track = content::load_track(content::track_scene_name(level));
        SCOPED_TRACE(track.data.scene);
        const auto type = track.data.level.current_Level_Type;
        ++levels_of[type];
        // The map creates a 0 for a type seen for the first time, so its first level passes with
        // any target from 0 up. Equal targets are allowed.
        EXPECT_GE(track.data.level.target_Skid_Points, last_target[type]);
        last_target[type] = track.data.level.target_Skid_Points;
        // Lap length is compared with the previous level of whatever type, unlike the target,
        // which is tracked per type.
        EXPECT_GE(track.geometry.line.length(), last_lap) << "later tracks are longer";
        last_lap = track.geometry.line.length();
    }
    EXPECT_GE(levels_of[velmaro::LevelType::SimpleDrift], 3);
    EXPECT_GE(levels_of[velmaro::LevelType::Opponent_AndDrift], 3);
    EXPECT_GE(levels_of[velmaro::LevelType::flagCollection], 3);
}

TEST(TrackLevels, UnknownSceneIsRefusedWithItsPath) {
    try {
        static_cast<void>(content::load_track("Level42"));
        // Fails the test if the load returns instead of throwing.
        FAIL() << "a scene without a file was loaded";
    } catch (const content::data_error& error) {
        EXPECT_EQ(error.file(), content::track_file_path("Level42").string());
    }
}

} // namespace
