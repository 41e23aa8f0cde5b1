/*
 * Checks the layout built from track data by measuring it against the centre line, where s is the
 * distance along the lap and lateral the offset from the line, positive to the left. Most tests
 * walk the shipped tracks, which are loaded once and shared read-only. The helpers inside and
 * gates_entered move a point along the line and record the checkpoint boxes it enters. The last
 * test builds its own small circle to try different head starts.
 */
#include "content/track_text.hpp"
#include "content/tracks/track.hpp"
#include "content/tracks/track_file.hpp"
#include "content/tracks/track_geometry.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using geometry::vec2d;

// The static local is filled on the first call and handed out by reference afterwards, so the
// files are read once however many tests ask. If a load throws, the static stays unset and the
// next call tries again.
const std::vector<content::track>& shipped_tracks() {
    static const std::vector<content::track> tracks = [] {
        std::vector<content::track> all;
        for (int level = 0; level < content::track_count; ++level) {
            all.push_back(content::load_track(content::track_scene_name(level)));
        }
        return all;
    }();
    return tracks;
}

// Gives a unit vector: 90 degrees divided by 57.3 is 1.571 radians, which yields (0, 1).
geometry::vec2d direction_of(double angle_deg) {
    const double a = angle_deg / geometry::radians_to_degrees<double>;
    return {std::cos(a), std::sin(a)};
}

// Splits the offset from the centre into a part along the box's heading and a part across it, and
// compares each with its half extent; the border counts as inside. For a box at 90 degrees with
// half extents (1, 10), a point 5 m to the side is inside and a point 5 m ahead is not.
bool inside(const content::oriented_box& box, geometry::vec2d p) {
    const geometry::vec2d along = direction_of(box.angle_deg);
    const geometry::vec2d d = p - box.centre;
    return std::abs(geometry::dot(d, along)) <= box.half_extents.x &&
           std::abs(geometry::dot(d, geometry::left_normal(along))) <= box.half_extents.y;
}

// The checkpoints a point driving along the line at a fixed offset enters, in order.
std::vector<int> gates_entered(const content::track_geometry& g, double from_s, double distance,
                               double lateral) {
    // The step has to stay shorter than a checkpoint box is deep, or the point could jump over one
    // unseen.
    constexpr double step = 0.25;
    const std::size_t gates = g.checkpoints.size();
    const double spacing = g.line.length() / static_cast<double>(gates);
    std::vector<int> entered;
    // Holds the checkpoint the point was in at the previous step, and is empty between
    // checkpoints.
    std::optional<int> current;
    for (double s = from_s; s <= from_s + distance; s += step) {
        const geometry::vec2d p = g.line.offset_point_at(s, lateral);
        std::optional<int> now;
        // Only the checkpoints on either side of s can hold the point.
        const auto nearest_gate = static_cast<std::size_t>(g.line.wrap(s) / spacing);
        // Index k belongs to the checkpoint at (k + 1) * spacing. With a spacing of 9 m and s = 20
        // the quotient is 2, so indices 1, 2 and 3 are tried, at 18, 27 and 36 m. Adding gates
        // before taking 1 away keeps the unsigned index from wrapping below zero: quotient 0 gives
        // 69 of 70, the checkpoint on the start line.
        for (const std::size_t k : {nearest_gate + gates - 1, nearest_gate, nearest_gate + 1}) {
            const auto& gate = g.checkpoints[k % gates];
            if (inside(gate.box, p)) {
                now = gate.number;
            }
        }
        // Several steps fall inside one box, so a number is noted only when it changes.
        if (now && now != current) {
            entered.push_back(*now);
        }
        // Must also run when now is empty; otherwise entering the same checkpoint again after
        // leaving it would go unnoticed.
        current = now;
    }
    return entered;
}

TEST(TrackGeometry, CheckpointsRunInOrderAndEndOnTheStartLine) {
    for (const auto& track : shipped_tracks()) {
        SCOPED_TRACE(track.data.scene);
        const auto& g = track.geometry;
        const double lap = g.line.length();
        ASSERT_EQ(g.checkpoints.size(), 70u);
        for (std::size_t i = 0; i < g.checkpoints.size(); ++i) {
            const auto& gate = g.checkpoints[i];
            EXPECT_EQ(gate.number, static_cast<int>(i) + 1);
            // Checkpoint 1 lies one spacing past the start line and checkpoint 70 a full lap from
            // it, which puts the last one back on the line.
            EXPECT_NEAR(gate.s, lap * (i + 1) / 70.0, 1e-6);
            EXPECT_NEAR(geometry::distance(gate.box.centre, g.line.point_at(gate.s)), 0.0, 1e-9);
            EXPECT_NEAR(gate.box.angle_deg, g.line.heading_deg_at(gate.s), 1e-9);
            EXPECT_DOUBLE_EQ(gate.box.half_extents.x, content::checkpoint_depth_m / 2.0);
            EXPECT_DOUBLE_EQ(gate.box.half_extents.y, g.half_width + content::wall_margin_m);
        }
        const auto& last = g.checkpoints.back();
        // The last s is the lap length itself, not wrapped to 0, although both name the same
        // point.
        EXPECT_DOUBLE_EQ(last.s, lap);
        EXPECT_NEAR(geometry::distance(last.box.centre, track.data.centre_line.front()), 0.0, 1e-9);
        EXPECT_NEAR(geometry::distance(g.finish.centre, last.box.centre), 0.0, 1e-9);
        EXPECT_NEAR(g.finish.angle_deg, last.box.angle_deg, 1e-9);
    }
}

TEST(TrackGeometry, DrivingTheLineEntersEveryCheckpointInOrderAcrossTheWidth) {
    // A drive of two laps from the player's start ends where it began, past checkpoint 70 and
    // short of checkpoint 1, so the expected list is exactly 1 to 70 twice.
    std::vector<int> two_laps;
    for (int round = 0; round < 2; ++round) {
        for (int number = 1; number <= 70; ++number) {
            two_laps.push_back(number);
        }
    }
    for (const auto& track : shipped_tracks()) {
        SCOPED_TRACE(track.data.scene);
        const auto& g = track.geometry;
        // Half a metre in from the edge of the surface.
        const double edge = g.half_width - 0.5;
        for (const double lateral : {-edge, 0.0, edge}) {
            EXPECT_EQ(gates_entered(g, g.player_start.s, 2.0 * g.line.length(), lateral), two_laps)
                << "driving " << lateral << " m off the centre line";
        }
    }
}

TEST(TrackGeometry, CarsStartBetweenTheStartLineAndCheckpointOne) {
    for (const auto& track : shipped_tracks()) {
        SCOPED_TRACE(track.data.scene);
        const auto& g = track.geometry;
        const bool races = track.data.level.current_Level_Type != velmaro::LevelType::SimpleDrift;
        ASSERT_EQ(g.opponent_start.has_value(), races);
        std::vector<content::start_pose> starts{g.player_start};
        if (g.opponent_start) {
            starts.push_back(*g.opponent_start);
        }
        const double gate_one = g.checkpoints.front().s;
        for (const auto& start : starts) {
            // The distance between centres at which a car and a checkpoint box just touch: half
            // the box depth plus half the car length.
            const double half = content::checkpoint_depth_m / 2.0 + content::start_half_length_m;
            // The start line's checkpoint is centred on s = 0, so the car's s alone must cover
            // that distance.
            EXPECT_GE(start.s - half, 0.0) << "touches the start line's checkpoint";
            EXPECT_LE(start.s + half, gate_one) << "touches checkpoint 1";
            EXPECT_NEAR(start.heading_deg, g.line.heading_deg_at(start.s), 1e-9);
            // The two checks above work on s; this one tests the real position against all the
            // boxes, including those of other stretches that might pass close by.
            for (const auto& gate : g.checkpoints) {
                EXPECT_FALSE(inside(gate.box, start.position))
                    << "inside checkpoint " << gate.number;
            }
        }
        const auto player = g.line.nearest(g.player_start.position);
        // A car without a rival starts on the centre line. The continue also keeps the empty
        // opponent_start from being dereferenced below.
        if (!g.opponent_start) {
            EXPECT_NEAR(player.lateral, 0.0, 1e-6);
            continue;
        }
        // Side by side: the player on the right, the opponent on the left, ahead by its head
        // start.
        const auto opponent = g.line.nearest(g.opponent_start->position);
        // Each car stands in the middle of its half of the road: at a width of 16 m that is 4 m to
        // either side.
        EXPECT_NEAR(player.lateral, -track.data.width / 4.0, 0.05);
        EXPECT_NEAR(opponent.lateral, track.data.width / 4.0, 0.05);
        EXPECT_NEAR(g.opponent_start->s - g.player_start.s, track.data.opponent->head_start_m,
                    1e-9);
    }
}

TEST(TrackGeometry, WallsFollowTheLineAtHalfWidthPlusMargin) {
    for (const auto& track : shipped_tracks()) {
        SCOPED_TRACE(track.data.scene);
        const auto& g = track.geometry;
        const double offset = g.half_width + content::wall_margin_m;
        // Wall point i is compared with line sample i, so the sizes must agree before the loop
        // indexes both.
        ASSERT_EQ(g.left_wall.size(), g.line.samples().size());
        ASSERT_EQ(g.right_wall.size(), g.line.samples().size());
        for (std::size_t i = 0; i < g.left_wall.size(); ++i) {
            const double s = g.line.samples()[i].s;
            EXPECT_NEAR(g.line.nearest(g.left_wall[i], s, 20.0).lateral, offset, 0.05);
            EXPECT_NEAR(g.line.nearest(g.right_wall[i], s, 20.0).lateral, -offset, 0.05);
        }
    }
}

TEST(TrackGeometry, EveryCornerIsWideEnoughForTenDegreesOfSteering) {
    for (const auto& track : shipped_tracks()) {
        SCOPED_TRACE(track.data.scene);
        for (const auto& sample : track.geometry.line.samples()) {
            // Curvature is one over the radius and carries a sign for the direction of the bend,
            // hence the absolute value. A radius of 50 m would give 0.02.
            ASSERT_LE(std::abs(sample.curvature), 1.0 / content::min_centre_radius_m)
                << "at s " << sample.s;
        }
    }
}

TEST(TrackGeometry, FlagsLieWhereADriverOnTheCentreLinePicksThemUp) {
    constexpr double car_half_width_m = 1.0;
    for (const auto& track : shipped_tracks()) {
        SCOPED_TRACE(track.data.scene);
        const auto& g = track.geometry;
        if (track.data.level.current_Level_Type != velmaro::LevelType::flagCollection) {
            EXPECT_TRUE(g.flags.empty());
            continue;
        }
        ASSERT_EQ(g.flags.size(), content::flags_per_flag_level);
        int reached = 0;
        for (std::size_t i = 0; i < g.flags.size(); ++i) {
            const auto hit = g.line.nearest(g.flags[i].position);
            EXPECT_NEAR(hit.s, g.flags[i].s, 0.05);
            // Laid-out flags keep the order of the file, so one index serves both lists.
            EXPECT_NEAR(hit.lateral, track.data.flags[i].offset, 0.05);
            // A flag counts as reached when the pickup radius plus half a car covers its distance
            // from the line.
            reached += hit.distance <= content::flag_pickup_radius_m + car_half_width_m ? 1 : 0;
        }
        // The rest may lie further out, where the driver has to steer for them.
        EXPECT_GE(reached, 8);
    }
}

TEST(TrackGeometry, HeadStartPutsTheOpponentAhead) {
    using content_test::track_json;
    // The head start is spliced in as JSON text. The level type stays SimpleDrift, so it is the
    // opponent field that brings opponent_start into being here.
    const auto level = [](const char* head_start) {
        return content::build_track_geometry(content::parse_track(
            track_json({{"opponent", std::string(R"({"head_start_m": )") + head_start + "}"}}),
            "test.json"));
    };
    const auto side_by_side = level("0");
    const auto ahead = level("2");
    const auto squeezed = level("2.4");
    EXPECT_DOUBLE_EQ(side_by_side.player_start.s, content::start_distance_m);
    EXPECT_DOUBLE_EQ(side_by_side.opponent_start->s, side_by_side.player_start.s);
    EXPECT_DOUBLE_EQ(ahead.opponent_start->s - ahead.player_start.s, 2.0);
    // The 628 m test lap leaves 8.98 m between checkpoints: a 2.4 m head start only fits
    // with the player moved back towards the start line.
    EXPECT_LT(squeezed.player_start.s, content::start_distance_m);
    // Moving the player back must not shorten the gap: the full 2.4 m remains.
    EXPECT_DOUBLE_EQ(squeezed.opponent_start->s - squeezed.player_start.s, 2.4);
}

} // namespace
