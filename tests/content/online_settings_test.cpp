/*
 * Works the online scores switch in the settings dialogue and the name entry that opens over it,
 * with a score server in memory that replies when told to. The fixture installs the client, loads
 * the "Store" scene and opens the settings; tests then press buttons, type text and read the
 * entry's name and message. Together they follow a player from the untouched default through a
 * refused and an accepted name to a restart that still knows the registration.
 */
#include "content/front_run.hpp"
#include "content/ui/name_entry.hpp"
#include "engine/press_reach.hpp"
#include "game/leaderboard/online_scores.hpp"
#include "game/menu/menu_manager.hpp"
#include "testbed/fake_score_server.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

// The ONLINE SCORES switch of the settings and the name it asks for the first time it goes on.
namespace content {
namespace {

using test::front_run;

// An unset handle counts as not shown, and so does an object that is active itself but sits under
// an inactive parent.
bool shown(const engine::handle<engine::game_object>& o) {
    return o && o->active_in_hierarchy();
}

// A file that cannot be opened reads as an empty string, so a search in it finds nothing.
std::string text_of(const std::filesystem::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), {}};
}

class OnlineSettings : public ::testing::Test {
protected:
    // The client must exist before the scene loads. The menu pointer is valid for this scene only
    // and has to be fetched again after a restart.
    void open_settings() {
        velmaro::create_online_scores(run.world(), server.factory());
        run.world().load_scene_now("Store");
        run.frame();
        run.press("setting");
        menu = &velmaro::Menu_Manager::instance.require();
        ASSERT_TRUE(shown(menu->settingDialogue));
    }
    name_entry& entry() { return *run.world().find_components<name_entry>(true).front(); }
    bool entry_open() { return entry().object().active_in_hierarchy(); }
    std::string message() { return entry().message->value; }
    // Delivers the whole text as the typed input of a single frame.
    void type(const std::string& text) {
        engine::frame_input in;
        in.typed_text = text;
        run.world().run_frame(in);
    }

    front_run run{"online_settings"};
    testbed::fake_score_server server;
    velmaro::Menu_Manager* menu = nullptr;
};

// The preferences must not mention the switch at all, not even as off, and the 30 frames leave
// time for a late request to show up.
TEST_F(OnlineSettings, OffByDefaultAndOffNothingIsSentOrWritten) {
    open_settings();
    EXPECT_TRUE(shown(menu->onlineOff));
    EXPECT_FALSE(shown(menu->onlineOn));
    run.press("backToMenu");
    run.frames(30);
    EXPECT_TRUE(server.requests().empty());
    EXPECT_TRUE(server.made_for().empty());
    const auto dir = run.world().data_dir();
    EXPECT_FALSE(std::filesystem::exists(dir / "online"));
    EXPECT_EQ(text_of(dir / "preferences.txt").find("online_scores"), std::string::npos);
}

TEST_F(OnlineSettings, SwitchedOnItAsksTheNameTypedOrPressedAndShowsTheServersRefusal) {
    open_settings();
    run.press("online(true)");
    EXPECT_TRUE(shown(menu->onlineOn));
    ASSERT_TRUE(entry_open());
    // The dialogue over the settings takes the keys: Enter presses OK, which checks the name.
    EXPECT_TRUE(run.button_active("Name OK"));
    EXPECT_FALSE(run.button_active("Settings Close"));
    run.key(engine::key::confirm);
    EXPECT_EQ(message(), "a name has 3 to 16 characters, this one 0");
    EXPECT_TRUE(server.requests().empty());

    // Typed, with what a name may not hold left out, and pressed on the board.
    type("Dr ift!");
    run.press("Name Key _");
    run.press("Name Key 7");
    run.press("Name Key Erase");
    run.key(engine::key::erase);
    type("er");
    // "Dr ift!" loses its space and exclamation mark and leaves "Drift"; the two board keys make
    // it "Drift_7"; the board's erase and the erase key each take one character, back to "Drift";
    // "er" completes it.
    EXPECT_EQ(entry().name(), "Drifter");
    run.press("nameOk");
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].body, R"({"name":"Drifter"})");
    server.reply_next({409, R"({"error":"the name is taken"})", ""});
    run.frame();
    EXPECT_TRUE(entry_open());
    EXPECT_EQ(message(), "the name is taken");

    // A refusal keeps the typed name in the entry, so this appends to it and the second attempt
    // sends "Drifter_2".
    type("_2");
    run.press("nameOk");
    ASSERT_EQ(server.requests().size(), 2u);
    server.reply_next({201, R"({"id":3,"name":"Drifter_2","token":"t0ken"})", ""});
    run.frame();
    EXPECT_FALSE(entry_open()) << message();
    EXPECT_TRUE(shown(menu->settingDialogue));
    const velmaro::online_scores* online = velmaro::find_online_scores(run.world());
    ASSERT_NE(online, nullptr);
    EXPECT_EQ(online->player_name(), "Drifter_2");

    // Registered, the switch asks nothing more; off and on again keeps the registration.
    run.press("online(false)");
    run.press("online(true)");
    EXPECT_FALSE(entry_open());

    run.restart();
    velmaro::create_online_scores(run.world(), server.factory());
    run.world().load_scene_now("Store");
    run.frame();
    menu = &velmaro::Menu_Manager::instance.require();
    // The settings have not been opened since the restart, so the switch is read by its own flag;
    // shown() would also need its parents active.
    EXPECT_TRUE(menu->onlineOn->active_self());
    EXPECT_EQ(velmaro::find_online_scores(run.world())->player_id(), "3");
}

// Whether the name is asked depends on a registration being there, not on the switch having been
// on before, so cancelling does not use up the question.
TEST_F(OnlineSettings, CancelLeavesTheSwitchOnAndTheNameIsAskedAgainNextTime) {
    open_settings();
    run.press("online(true)");
    ASSERT_TRUE(entry_open());
    run.back_key();
    EXPECT_FALSE(entry_open());
    EXPECT_TRUE(shown(menu->settingDialogue)) << "the back key closed the name entry only";
    EXPECT_TRUE(shown(menu->onlineOn));
    run.press("online(false)");
    run.press("online(true)");
    EXPECT_TRUE(entry_open());
    EXPECT_EQ(entry().name(), "");
}

} // namespace
} // namespace content
