/*
 * Checks how a level is decided once the score, race result and flags are known. Each table row
 * sets up those inputs, calls one of the manager's three checks directly, and compares the
 * resulting status and the six marks on the failed dialogue. Every row runs twice, with the marks
 * first all shown and then all hidden, because a mark that was set to its old value looks the same
 * as one never touched.
 */
#include "level_scene.hpp"
#include "support/case_name.hpp"

#include <gtest/gtest.h>

namespace {

using level_test::level_options;
using level_test::level_scene;
using velmaro::GameStatus;
using velmaro::LevelType;

// Selects which of the manager's three checks a row calls.
enum class check { target, target_lap, flag_level };

// One row of the table: the inputs, the check to call and the outcome. In the rows below,
// win_number 0 stands for an undecided race, 1 for a won one and 2 for a lost one.
struct objective_case {
    const char* name;
    check call;
    LevelType type;
    bool enough_points;
    int win_number;
    int flags;
    bool is_complete; // Check_Flag_Level's argument
    GameStatus state_before;
    GameStatus state_after;
    // drift tick, drift cross, position tick, position cross, flag tick, flag cross:
    // '1' shown, '0' hidden, '-' left as it was.
    const char* marks;
};

// The order must match the characters of objective_case::marks, since both are walked by position.
constexpr const char* mark_names[] = {"drift_points_tick", "drift_points_cross", "position_tick",
                                      "position_cross",    "flag_tick",          "flag_cross"};

class ObjectiveChecks : public ::testing::TestWithParam<objective_case> {};

TEST_P(ObjectiveChecks, DecideTheLevelAndSetTheResultMarks) {
    const objective_case c = GetParam();
    // Run once with every mark shown and once with every mark hidden, so "left as it was"
    // can be told from both.
    for (const bool marks_before : {true, false}) {
        level_options o;
        o.type = c.type;
        // Far above what the drift below can earn, so the level can't be won before the check
        // under test is called.
        o.target = 1000000;
        level_scene s(o);
        s.start_driving();
        s.drift(c.enough_points ? 400 : 300); // 2000 or 1200 points
        // Ends the drift; frames then run before the row's real target goes in.
        s.grip();
        s.frames(16);
        // 2000 points against 2000 shows that reaching the target exactly is enough, while 1200
        // against 1500 falls short.
        s.gm->target_Skid_Points = c.enough_points ? 2000 : 1500;
        s.gm->winNumber = c.win_number;
        s.gm->flagCollected = c.flags;
        // Set last, after driving and scoring, so the check starts from exactly this status.
        s.gm->set_status(c.state_before);
        for (const char* m : mark_names) {
            // Overrides whatever the level start did to the marks, giving each pass a known
            // starting point.
            s.marks[m]->set_active(marks_before);
        }
        switch (c.call) {
        case check::target:
            s.gm->Check_Target_Skid_Points();
            break;
        case check::target_lap:
            s.gm->Check_Target_Skid_Points_Lap();
            break;
        case check::flag_level:
            s.gm->Check_Flag_Level(c.is_complete);
            break;
        }
        EXPECT_EQ(s.gm->current_Status, c.state_after) << c.name;
        std::string marks;
        for (const char* m : mark_names) {
            const bool shown = s.marks[m]->active_self();
            // A mark that differs from its starting value must have been set, so its new value is
            // recorded.
            marks += shown == marks_before ? '-' : (shown ? '1' : '0');
        }
        std::string expected = c.marks;
        // A mark set to the value it already had reads as "left as it was".
        for (char& ch : expected) {
            // Adapts the row to this pass. "0110--" becomes "0--0--" when the marks began shown
            // and "-11---" when they began hidden; between them the two passes confirm each digit,
            // and a '-' in the row has to hold in both.
            if ((ch == '1' && marks_before) || (ch == '0' && !marks_before)) {
                ch = '-';
            }
        }
        EXPECT_EQ(marks, expected) << c.name << (marks_before ? " (marks shown)" : " (hidden)");
    }
}

using enum LevelType;
using enum GameStatus;

// Some rows differ in a single input to mark a boundary: 8 flags win where 7 fail, and Halt blocks
// the plain target check but not the flag check. Each lap check row ends in Game_Failed, even with
// the points met. The first field of a row also names its test.
INSTANTIATE_TEST_SUITE_P(
    Table, ObjectiveChecks,
    ::testing::Values(
        objective_case{"drift target met while driving", check::target, SimpleDrift, true, 0, 0,
                       false, Game_Play, Game_Complete, "------"},
        objective_case{"met, with the respawn dialogue open", check::target, SimpleDrift, true, 0,
                       0, false, Game_Revive, Game_Complete, "------"},
        objective_case{"met, but the level is over", check::target, SimpleDrift, true, 0, 0, false,
                       Halt, Game_Failed, "------"},
        objective_case{"drift target missed", check::target, SimpleDrift, false, 0, 0, false,
                       Game_Play, Game_Failed, "------"},
        objective_case{"race won, points missed", check::target, Opponent_AndDrift, false, 1, 0,
                       false, Game_Play, Game_Failed, "0110--"},
        objective_case{"race undecided, points missed", check::target, Opponent_AndDrift, false, 0,
                       0, false, Game_Play, Game_Failed, "01----"},
        objective_case{"race won and points met", check::target, Opponent_AndDrift, true, 1, 0,
                       false, Game_Play, Game_Complete, "------"},
        objective_case{"lost race, points met", check::target_lap, Opponent_AndDrift, true, 2, 0,
                       false, Game_Play, Game_Failed, "1001--"},
        objective_case{"lost race, points missed", check::target_lap, Opponent_AndDrift, false, 2,
                       0, false, Game_Play, Game_Failed, "0101--"},
        objective_case{"late lap after a win, points met", check::target_lap, Opponent_AndDrift,
                       true, 1, 0, false, Game_Play, Game_Failed, "0101--"},
        objective_case{"lap check outside a race", check::target_lap, SimpleDrift, true, 2, 0,
                       false, Game_Play, Game_Failed, "------"},
        objective_case{"flags: first, points and 8 flags", check::flag_level, flagCollection, true,
                       0, 8, true, Game_Play, Game_Complete, "--10--"},
        objective_case{"flags: decided even from Halt", check::flag_level, flagCollection, true, 0,
                       8, true, Halt, Game_Complete, "--10--"},
        objective_case{"flags: only 7 flags", check::flag_level, flagCollection, true, 0, 7, true,
                       Game_Play, Game_Failed, "101001"},
        objective_case{"flags: points missed, 8 flags", check::flag_level, flagCollection, false, 0,
                       8, true, Game_Play, Game_Failed, "011010"},
        objective_case{"flags: points missed, 7 flags", check::flag_level, flagCollection, false, 0,
                       7, true, Game_Play, Game_Failed, "011001"},
        objective_case{"flags: all met but not first", check::flag_level, flagCollection, true, 0,
                       12, false, Game_Play, Game_Failed, "--01--"}),
    test_support::named_by<&objective_case::name>{});

} // namespace
