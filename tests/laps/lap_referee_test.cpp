/*
 * Tests the lap trackers against a minimal referee that stands in for the level. Cars receive
 * checkpoint entries by direct calls, while the referee supplies the checkpoint count and notes
 * the lap ends it is told about. A frame is run after the objects are created and before the cars
 * are driven. The checkpoint positions are static, one for the player and one for opponents, so
 * the notes can record them at the moment of the call.
 */
#include "engine/physics/colliders.hpp"
#include "engine/world.hpp"
#include "game/laps/lap_referee.hpp"
#include "game/laps/lap_system.hpp"
#include "support/scratch_dir.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using velmaro::Lap_System;

// A level of three checkpoints whose referee only writes down what the trackers tell it: the
// laps need nothing of the level play above them.
class noting_referee : public velmaro::lap_referee {
public:
    std::int32_t checkpoints_per_lap() const override { return 3; }
    bool counts_flags() const override { return false; }
    std::int32_t flags_picked() const override { return flags; }
    // Returns the count with the new flag included: the first pick gives 1.
    std::int32_t pick_flag() override { return ++flags; }
    void player_lap_ended(std::int32_t lap) override {
        // Reads the static position during the call, which shows that the tracker reports the lap
        // before it clears the position.
        notes.push_back("player lap " + std::to_string(lap) + " at checkpoint " +
                        std::to_string(Lap_System::player_Position));
    }
    void opponent_lap_ended(engine::game_object& car, std::int32_t lap) override {
        notes.push_back(car.name() + " lap " + std::to_string(lap) + " at checkpoint " +
                        std::to_string(Lap_System::opponent_Position));
    }

    std::int32_t flags = 0;
    std::vector<std::string> notes;
};

class LapReferee : public testing::Test {
protected:
    engine::collider& zone(const std::string& name, const std::string& tag) {
        engine::game_object& obj = w.create(name);
        obj.set_tag(tag);
        // The tests pass colliders to the tracker by hand, so the size and place of the box do not
        // matter here.
        auto& box = obj.add<engine::box_collider>(engine::vec2{1, 1});
        box.set_trigger(true);
        return box;
    }
    Lap_System& car(const std::string& name, bool player) {
        auto& laps = w.create(name).add<Lap_System>();
        laps.isPlayer = player;
        return laps;
    }
    // Enters the checkpoints in order, 1 to 3, without moving the car or running a frame.
    void drive_lap(Lap_System& laps) {
        for (engine::collider* checkpoint : checkpoints) {
            laps.on_trigger_enter(*checkpoint);
        }
    }

    engine::world w{{.data_dir = test_support::scratch_dir(), .echo_log = false}};
    // The initialisers call zone(), which creates objects in w, so w must stay declared above this
    // member.
    std::vector<engine::collider*> checkpoints{&zone("1", "LapCollider"), &zone("2", "LapCollider"),
                                               &zone("3", "LapCollider")};
};

TEST_F(LapReferee, HearsEveryLapEndWithThePositionItEndedAtWhichTheTrackerThenClears) {
    auto& referee = w.create("level").add<noting_referee>();
    Lap_System& player = car("player", true);
    Lap_System& rival = car("rival", false);
    w.run_frame();
    drive_lap(player);
    drive_lap(rival);
    // A second player lap after the rival's: its note must again say checkpoint 3, so the count
    // restarted from 0 and the rival's lap did not disturb it.
    drive_lap(player);
    EXPECT_EQ(referee.notes, (std::vector<std::string>{"player lap 1 at checkpoint 3",
                                                       "rival lap 1 at checkpoint 3",
                                                       "player lap 2 at checkpoint 3"}));
    EXPECT_EQ(Lap_System::player_Position, 0);
    EXPECT_EQ(Lap_System::opponent_Position, 0);
    EXPECT_EQ(player.laps_completed(), 2);
    EXPECT_EQ(player.last_checkpoint_passed(), 3) << "the lap's last, from the referee's count";
}

TEST_F(LapReferee, CountsThePlayersFlagsWithItAndNothingWithoutOne) {
    engine::collider& flag = zone("flag", "flag");
    Lap_System& player = car("player", true);
    w.run_frame();
    drive_lap(player);
    player.on_trigger_enter(flag);
    // Three checkpoints were entered, yet no lap counts without a referee to say how many make
    // one.
    EXPECT_EQ(player.laps_completed(), 0) << "a car outside a level tracks no laps";
    EXPECT_TRUE(flag.object().active_self());

    auto& referee = w.create("level").add<noting_referee>();
    // The player has already run a frame without a referee; after this one it must work with the
    // referee added later.
    w.run_frame();
    player.on_trigger_enter(flag);
    EXPECT_EQ(referee.flags, 1);
    EXPECT_FALSE(flag.object().active_self()) << "picked up";
}

} // namespace
