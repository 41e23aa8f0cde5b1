/*
 * Drives the front end through a scripted run, makes saving fail by blocking the world's data
 * directory, and reads the notice text the player would then see. A frame is run after each press
 * or activation before the label is read. The garage case also lifts the block and saves again to
 * see the notice go.
 */
#include "content/front_run.hpp"
#include "engine/ui.hpp"
#include "game/level_play/game_manager.hpp"
#include "game/progress/data_utility.hpp"
#include "support/blocked_save.hpp"

#include <gtest/gtest.h>
#include <string>

namespace content {
namespace {

using test::front_run;
using velmaro::Data_Utility;

constexpr int bar_frames = 130;
constexpr const char* unsaved = "Progress could not be saved!";

// A missing object fails the test, while an object without a text component reads as empty. The
// static string gives the returned reference something that outlives the call in both cases.
const std::string& label_of(engine::world& w, const std::string& name) {
    engine::game_object* o = w.find(name);
    EXPECT_NE(o, nullptr) << name;
    static const std::string none;
    return o != nullptr && o->get<engine::text>() != nullptr ? o->get<engine::text>()->value : none;
}

TEST(UnsavedNotice, TheGarageTellsOfAFailedSaveUntilASaveSucceeds) {
    front_run run("unsaved_garage");
    engine::world& w = run.world();
    w.load_scene_now("Store");
    run.frame();
    run.press("play");
    ASSERT_GE(run.run_until([&] { return run.button_active("Next_Vehicle"); }, bar_frames), 0);
    EXPECT_EQ(label_of(w, "Unsaved Notice"), "");

    test_support::block_save(w.data_dir());
    run.press("Next_Vehicle");
    run.frame();
    EXPECT_EQ(label_of(w, "Unsaved Notice"), unsaved);
    EXPECT_EQ(Data_Utility::Current_Player, 1) << "kept in memory";

    test_support::unblock_save(w.data_dir());
    run.press("Previous_Vehicle");
    run.frame();
    EXPECT_EQ(label_of(w, "Unsaved Notice"), "");
}

TEST(UnsavedNotice, TheLevelResultDialoguesTellOfAFailedSave) {
    for (const char* dialogue : {"completeDialogue", "failedDialogue"}) {
        front_run run(std::string("unsaved_") + dialogue);
        engine::world& w = run.world();
        w.load_scene_now("Level0");
        run.frame();
        test_support::block_save(w.data_dir());
        // The save fails before the dialogue is shown, so the dialogue has to pick up an earlier
        // failure when it appears, not only one that happens while it is open.
        Data_Utility::instance.require().Save_Data();
        auto& gm = velmaro::Game_Manager::instance.require();
        auto& shown =
            std::string(dialogue) == "completeDialogue" ? gm.completeDialogue : gm.failedDialogue;
        shown->set_active(true);
        run.frame();
        EXPECT_EQ(label_of(w, std::string(dialogue) + " unsaved"), unsaved) << dialogue;
    }
}

} // namespace
} // namespace content
