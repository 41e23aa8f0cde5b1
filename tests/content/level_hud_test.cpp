#include "content/front_run.hpp"
#include "content/level_run.hpp"
#include "content/screen_boxes.hpp"
#include "content/tracks/track.hpp"
#include "content/tracks/track_file.hpp"
#include "content/ui/objective_words.hpp"
#include "content/ui/race_readout.hpp"
#include "engine/render/touch_controls.hpp"
#include "engine/render/world_view.hpp"
#include "game/ads/admob_ads.hpp"
#include "game/cameras/camera_manager.hpp"
#include "game/laps/lap_system.hpp"
#include "sdk/ad_overlay.hpp"
#include "vehicle/car_look.hpp"
#include "vehicle/vehicle_controller.hpp"

#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace {

using content::test::level_run;
namespace ct = content::test;

constexpr int level_frame_limit = 60 * 200;

engine::game_object* child_named(const engine::game_object& parent, const std::string& name) {
    for (engine::game_object* c : parent.children()) {
        if (c->name() == name) {
            return c;
        }
        if (engine::game_object* deeper = child_named(*c, name)) {
            return deeper;
        }
    }
    return nullptr;
}

std::string text_in(const engine::game_object& parent, const std::string& name) {
    const engine::game_object* o = child_named(parent, name);
    return o != nullptr && o->get<engine::text>() != nullptr ? o->get<engine::text>()->value
                                                             : "(no " + name + ")";
}

TEST(HudCaptions, LapPlaceSpeedAndTheOpponentsFinish) {
    EXPECT_EQ(content::lap_caption(0, 2), "LAP 1/2");
    EXPECT_EQ(content::lap_caption(1, 2), "LAP 2/2");
    // The lap that ends the race does not count on to a third.
    EXPECT_EQ(content::lap_caption(2, 2), "LAP 2/2");
    EXPECT_EQ(content::lap_caption(0, 1), "LAP 1/1");

    struct place_case {
        content::race_progress player;
        content::race_progress opponent;
        int place;
    };
    const place_case places[] = {
        {{0, 0}, {0, 0}, 1},   // the start: a dead heat leads
        {{0, 10}, {0, 11}, 2}, // one checkpoint behind
        {{1, 2}, {0, 69}, 1},  // a lap counts more than checkpoints
        {{0, 69}, {1, 0}, 2},  // the opponent has just crossed the line
    };
    for (const auto& c : places) {
        EXPECT_EQ(content::race_place(c.player, c.opponent, 70), c.place)
            << c.player.laps << ":" << c.player.checkpoint << " against " << c.opponent.laps << ":"
            << c.opponent.checkpoint;
    }
    EXPECT_EQ(content::place_caption(1), "1ST");
    EXPECT_EQ(content::place_caption(2), "2ND");

    EXPECT_FALSE(content::opponent_finished(0, 1, 2));
    EXPECT_TRUE(content::opponent_finished(1, 2, 2));
    EXPECT_FALSE(content::opponent_finished(2, 2, 2)); // both done: the result says the rest
    EXPECT_TRUE(content::opponent_finished(0, 1, 1));

    EXPECT_EQ(content::speed_caption(0), "0 km/h");
    EXPECT_EQ(content::speed_caption(123.4f), "123 km/h");
    EXPECT_EQ(content::speed_caption(-0.2f), "0 km/h");
}

// The head-start run: the player waits, the opponent wins; the HUD says so before the result.
TEST(LevelHud, TheOpponentsFinishIsAnnouncedUntilTheResult) {
    level_run run("hud_opponent");
    run.start_level("Level1");
    const engine::game_object& hud = *run.level().gamePlayDialogue;
    run.frame();
    EXPECT_EQ(text_in(hud, "lap text"), "LAP 1/2");
    EXPECT_EQ(text_in(hud, "place text"), "1ST");
    EXPECT_EQ(text_in(hud, "speed text"), "0 km/h");
    engine::game_object* notice = child_named(hud, "opponent finished");
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(notice->active_self());

    run.autopilot = false;
    const auto* rival = run.level().oppo_vehicles1->get<velmaro::Lap_System>();
    ASSERT_TRUE(run.run_until([&] { return rival->laps_completed() >= 1; }, level_frame_limit));
    run.frame();
    EXPECT_EQ(text_in(hud, "place text"), "2ND");
    ASSERT_TRUE(run.run_until([&] { return rival->laps_completed() >= 2; }, level_frame_limit));
    run.frame();
    EXPECT_TRUE(notice->active_in_hierarchy());
    EXPECT_EQ(text_in(*notice, "opponent finished caption"), "OPPONENT FINISHED");

    run.autopilot = true;
    const auto* player = run.level().current_car->get<vehicle::vehicle_controller>();
    ASSERT_TRUE(run.run_until([&] { return player->speed() > 30; }, 600));
    run.frame();
    EXPECT_EQ(text_in(hud, "speed text"), content::speed_caption(player->speed()));
    // Still up on the last lap, until the level's result takes the HUD away.
    ASSERT_TRUE(
        run.run_until([&] { return run.ended() || !notice->active_self(); }, level_frame_limit));
    EXPECT_TRUE(run.ended());
    EXPECT_TRUE(notice->active_self());
}

TEST(LevelHud, ADriftLevelHasNoRacePlace) {
    level_run run("hud_drift");
    run.start_level("Level0");
    run.frame();
    const engine::game_object& hud = *run.level().gamePlayDialogue;
    EXPECT_EQ(text_in(hud, "lap text"), "LAP 1/2");
    EXPECT_EQ(child_named(hud, "place text"), nullptr);
    EXPECT_EQ(child_named(hud, "opponent finished"), nullptr);
}

// The mini-map is opaque and its dots wear the colours of the cars they follow.
TEST(LevelHud, MiniMapDotsTakeTheCarsColours) {
    level_run run("hud_map");
    run.start_level("Level4");
    run.frame();
    const engine::game_object& map = *run.level().map;
    EXPECT_EQ(map.get<engine::image>()->color.a, 1.0f);
    const auto paint = [&](const char* dot) {
        const engine::game_object* o = child_named(map, dot);
        return o != nullptr ? o->get<engine::image>()->color : engine::color{};
    };
    const auto same = [](engine::color a, engine::color b) {
        return a.r == b.r && a.g == b.g && a.b == b.b;
    };
    EXPECT_TRUE(same(paint("player dot paint"), vehicle::body_colour(*run.level().current_car)));
    EXPECT_TRUE(
        same(paint("opponent dot paint"), vehicle::body_colour(*run.level().oppo_vehicles1)));
    EXPECT_FALSE(same(paint("player dot paint"), paint("opponent dot paint")));
}

// The areas the ads take during a level: the top-left banner and the native ad beside the
// pause and result dialogues.
std::vector<ct::named_area> ad_areas() {
    return {{"banner", sdk::banner_area({"banner", velmaro::admob_ads::banner_size,
                                         velmaro::ad_position::top_left,
                                         velmaro::admob_ads::vertical_margin, "banner"})},
            {"native ad", sdk::native_area({"native", velmaro::admob_ads::native_size,
                                            velmaro::ad_position::bottom_left,
                                            velmaro::admob_ads::vertical_margin, "native"})}};
}

// Every HUD piece of every level stays off the others, the ads and the canvas's edges, and
// the objective panel off the pieces showing with it, in windows from small to large; and off
// the touch pads, on a 16:9 screen and a phone's.
TEST(LevelHud, NoHudPieceOverlapsAnotherOrTheAdsInAnyLevel) {
    for (int level = 0; level < content::track_count; ++level) {
        const std::string scene = content::track_scene_name(level);
        level_run run("hud_layout_" + scene);
        run.world().load_scene_now(scene);
        ASSERT_TRUE(run.run_until([&] { return run.button_active("Tap_ToContinue"); }, 120));
        std::vector<ct::named_area> pieces;
        for (const engine::game_object* o : run.level().gamePlayDialogue->children()) {
            pieces.push_back(ct::area_of(*o));
        }
        ASSERT_GE(pieces.size(), 9u) << scene;
        const auto objective = ct::area_of(*run.level().game_Objective_obj->children().front());
        // Shown only once driving, so never beside the objective panel.
        const std::set<std::string> hidden_at_start{"wrongway", "opponent finished"};
        const engine::rect canvas{0, 0, engine::layout_width, engine::layout_height};
        for (const ct::window_size size : ct::window_sizes) {
            const std::string where = scene + " at " + std::to_string(size.width) + "x" +
                                      std::to_string(size.height) + ": ";
            const ct::pixel_box edges = ct::pixels_of(canvas, size);
            for (std::size_t i = 0; i < pieces.size(); ++i) {
                const auto a = ct::pixels_of(pieces[i].second, size);
                EXPECT_TRUE(a.left >= edges.left && a.top >= edges.top && a.right <= edges.right &&
                            a.bottom <= edges.bottom)
                    << where << pieces[i].first << " runs off the canvas";
                for (std::size_t j = i + 1; j < pieces.size(); ++j) {
                    EXPECT_FALSE(ct::overlap(a, ct::pixels_of(pieces[j].second, size)))
                        << where << pieces[i].first << " overlaps " << pieces[j].first;
                }
                for (const auto& [ad, area] : ad_areas()) {
                    EXPECT_FALSE(ct::overlap(a, ct::pixels_of(area, size)))
                        << where << pieces[i].first << " lies under the " << ad;
                }
                if (!hidden_at_start.contains(pieces[i].first)) {
                    EXPECT_FALSE(ct::overlap(a, ct::pixels_of(objective.second, size)))
                        << where << "the objective panel covers " << pieces[i].first;
                }
            }
        }
        // The pads show while the car is driven, over every piece but the objective panel.
        constexpr const char* pad_names[] = {"steer left", "steer right", "brake", "throttle",
                                             "handbrake"};
        for (const ct::window_size size : ct::touch_window_sizes) {
            const std::string where = scene + " at " + std::to_string(size.width) + "x" +
                                      std::to_string(size.height) + ": ";
            for (const auto& [name, area] : pieces) {
                for (const engine::render::touch_pad_place& pad : engine::render::touch_pads()) {
                    EXPECT_FALSE(
                        ct::overlap(ct::pixels_of(area, size), ct::pixels_of(pad.area, size)))
                        << where << name << " lies under the "
                        << pad_names[static_cast<std::size_t>(pad.pad)] << " pad";
                }
            }
        }
    }
}

// What a dialogue shows: every button and every line of text below it.
void shown_pieces(const engine::game_object& o, std::vector<ct::named_area>& out) {
    for (const engine::game_object* c : o.children()) {
        if (!c->active_self()) {
            continue;
        }
        const auto* t = c->get<engine::text>();
        if (c->get<engine::button>() != nullptr || (t != nullptr && !t->value.empty())) {
            out.push_back(ct::area_of(*c));
        }
        shown_pieces(*c, out);
    }
}

// A dialogue sits in the middle of the window at every size, its buttons and lines inside its
// box, its buttons apart, and none of them under the banner or the native ad shown with it.
void expect_centred_and_clear(const engine::game_object& box, const std::string& what) {
    std::vector<ct::named_area> pieces;
    shown_pieces(box, pieces);
    ASSERT_FALSE(pieces.empty()) << what;
    const engine::rect area = box.get<engine::ui_rect>()->absolute();
    const engine::rect canvas{0, 0, engine::layout_width, engine::layout_height};
    for (const ct::window_size size : ct::dialogue_window_sizes) {
        const std::string where =
            what + " at " + std::to_string(size.width) + "x" + std::to_string(size.height) + ": ";
        const ct::pixel_box b = ct::pixels_of(area, size);
        const ct::pixel_box window = ct::pixels_of(canvas, size);
        EXPECT_LE(std::abs((b.left + b.right) - (window.left + window.right)), 2)
            << where << "off centre across";
        EXPECT_LE(std::abs((b.top + b.bottom) - (window.top + window.bottom)), 2)
            << where << "off centre up and down";
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const ct::pixel_box p = ct::pixels_of(pieces[i].second, size);
            EXPECT_TRUE(p.left >= b.left && p.top >= b.top && p.right <= b.right &&
                        p.bottom <= b.bottom)
                << where << pieces[i].first << " leaves the box";
            for (const auto& [ad, ad_area] : ad_areas()) {
                EXPECT_FALSE(ct::overlap(p, ct::pixels_of(ad_area, size)))
                    << where << pieces[i].first << " lies under the " << ad;
            }
        }
        EXPECT_FALSE(ct::overlap(b, ct::pixels_of(ad_areas()[1].second, size)))
            << where << "the native ad covers the box";
    }
}

// Every dialogue of every level, with its lines filled as a run shows them.
TEST(DialogueLayout, EveryLevelDialogueIsCentredAndClearOfTheAds) {
    for (int level = 0; level < content::track_count; ++level) {
        const std::string scene = content::track_scene_name(level);
        level_run run("dialogue_layout_" + scene);
        run.world().load_scene_now(scene);
        ASSERT_TRUE(run.run_until([&] { return run.button_active("Tap_ToContinue"); }, 120));
        auto& gm = run.level();
        expect_centred_and_clear(*gm.game_Objective_obj->children().front(), scene + " objective");
        for (const auto* d :
             {&gm.pauseDialogue, &gm.completeDialogue, &gm.failedDialogue, &gm.respawnDialogue}) {
            (*d)->set_active(true);
            run.frame();
            run.frame();
            expect_centred_and_clear(*(*d)->children().front(), scene + " " + (*d)->name());
            (*d)->set_active(false);
        }
    }
}

// The front screens' dialogues, opened as a player opens them.
TEST(DialogueLayout, EveryFrontDialogueIsCentredAndClearOfTheAds) {
    content::test::front_run run("dialogue_layout_front");
    engine::world& w = run.world();
    w.load_scene_now("Store");
    run.frame();
    ASSERT_GE(run.run_until([&] { return run.button_active("play"); }, 300), 0);
    const auto frame_of = [&](const char* cover) { return w.find(cover)->children().front(); };
    run.press("setting");
    expect_centred_and_clear(*frame_of("Settings Dialogue"), "settings");
    run.back_key();
    run.back_key();
    expect_centred_and_clear(*frame_of("Quit Dialogue"), "quit");
    run.back_key();
    run.press("play");
    ASSERT_GE(run.run_until([&] { return run.button_active("Start_"); }, 300), 0);
    run.press("Upgrade_Drift");
    expect_centred_and_clear(*frame_of("Drift Upgrade Panel"), "drift upgrade");
    run.back_key();
    run.press("Rewarded_Dialogue");
    expect_centred_and_clear(*frame_of("Rewarded Dialogue"), "free cash");
}

} // namespace

namespace {

// A drift's first points, before any combo, sit on a backdrop of their own height; the combo's
// line brings the backdrop's lower half.
TEST(LevelHud, TheDriftBackdropCoversOnlyWhatItShows) {
    level_run run("hud_drift_backdrop");
    run.start_level("Level0");
    run.autopilot = false;
    auto& gm = run.level();
    const auto& backdrop = *gm.driftBg->get<engine::ui_rect>();
    const float full = gm.driftBg->parent()->get<engine::ui_rect>()->area.height;
    gm.driftBg->set_active(true);
    gm.skid_text->value = "16";
    gm.comboText->value.clear();
    run.frame();
    EXPECT_LT(backdrop.area.height, full * 0.75f) << "no empty lower half under the count";
    gm.comboText->value = "Combo";
    run.frame();
    EXPECT_EQ(backdrop.area.height, full);
}

// Whichever camera drives the level, the opponent's finish notice stays off the player's car.
TEST(LevelHud, TheOpponentsFinishNoticeNeverCoversTheCar) {
    level_run run("hud_notice_cameras");
    run.start_level("Level1");
    // Up to speed: a chasing camera leads the car, which then sits lower on the screen.
    run.run_until([] { return false; }, 600);
    auto& gm = run.level();
    auto& cameras = *gm.current_car->get<velmaro::Camera_Manager>();
    const engine::game_object* notice = child_named(*gm.gamePlayDialogue, "opponent finished");
    ASSERT_NE(notice, nullptr);
    const engine::rect banner = notice->get<engine::ui_rect>()->absolute();
    // Half the car's length, with a margin: the picture the notice must leave clear.
    constexpr float car_reach = 3;
    for (std::size_t i = 0; i < cameras.player_Cameras.size(); ++i) {
        velmaro::Camera_Manager::camera_NO = static_cast<std::int32_t>(i);
        cameras.switch_camera();
        run.run_until([] { return false; }, 90);
        const engine::render::world_view view(*cameras.player_Cameras[i]);
        const engine::vec3 at = gm.current_car->position();
        const engine::vec2 centre = view.to_layout({at.x, at.y});
        const float reach = car_reach * view.scale();
        const engine::rect car{centre.x - reach, centre.y - reach, 2 * reach, 2 * reach};
        EXPECT_FALSE(banner.x < car.x + car.width && car.x < banner.x + banner.width &&
                     banner.y < car.y + car.height && car.y < banner.y + banner.height)
            << "camera " << i << " shows the car at " << centre.x << "," << centre.y;
    }
}

// The objective panel before the start says what the level's card says.
TEST(LevelHud, TheObjectivePanelSaysTheCardsWords) {
    for (const char* scene : {"Level0", "Level1", "Level2"}) {
        level_run run(std::string("objective_words_") + scene);
        run.world().load_scene_now(scene);
        run.frame();
        const auto t = content::read_track_file(content::track_file_path(scene));
        EXPECT_EQ(run.level().Game_Objective_Text->value,
                  content::objective_words(t.level, t.flags.size()))
            << scene;
    }
}

} // namespace
