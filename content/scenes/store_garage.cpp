/*
 * Builds the garage screen and fills in the fields of the Store_Manager that drives it. The
 * manager is added to the garage panel first, then each builder creates its widgets, stores
 * references to them in the manager and gives the buttons callbacks into it. Control thus runs
 * from a click to a manager method, and the manager reaches the labels, bars and dialogues through
 * those fields. The two dialogues are built with the rest but start hidden.
 */
#include "content/scenes/store_garage.hpp"

#include "content/ui/drift_card_marks.hpp"
#include "content/ui/front_widgets.hpp"
#include "content/ui/live_label.hpp"
#include "content/ui/unsaved_notice.hpp"
#include "engine/world.hpp"
#include "game/progress/data_utility.hpp"

namespace content {

namespace {

using store_ref = engine::handle<velmaro::Store_Manager>;

// Fully transparent, so the full-screen garage panel does not paint over the cars behind it.
constexpr engine::color clear{0, 0, 0, 0};
constexpr engine::color card_colour{0.12f, 0.14f, 0.19f, 1};

constexpr float cash_size = 52;
constexpr float car_name_size = 60;
constexpr float message_size = 40;
constexpr float price_size = 46;
constexpr float title_size = 60;
constexpr float body_size = 34;
constexpr float card_title_size = 48;

constexpr engine::rect coin_area{880, 30, 60, 60};
constexpr engine::rect cash_area{955, 20, 300, 80};
constexpr engine::rect free_cash_area{1270, 25, 250, 70};
constexpr engine::rect car_name_area{0, 140, engine::layout_width, 80};
// In the gaps between the shown car's podium and its neighbours', never over a car.
constexpr engine::rect previous_area{500, 420, 130, 180};
// Mirror of previous_area: its right edge is 500 units from the right side of the layout, as the
// other's left edge is from the left.
constexpr engine::rect next_area{engine::layout_width - 500 - 130, 420, 130, 180};
constexpr engine::rect message_area{0, 700, engine::layout_width, 60};
constexpr engine::rect unsaved_area{0, 225, engine::layout_width, 50};

// Three rows must fit in the panel's 260 units: they start at 70, 130 and 190, and the last ends
// at 190 + 56 = 246.
constexpr engine::rect specs_area{40, 780, 700, 260};
constexpr float spec_caption_width = 170;
constexpr float spec_row_height = 56;
constexpr float first_spec_row = 70;
constexpr float spec_row_step = 60;

constexpr engine::rect actions_area{1180, 780, 700, 260};
constexpr engine::rect price_area{30, 15, 640, 70};
// Covers the same band as the upgrade and start buttons together (30 to 670), so it must not be
// shown at the same time as either of them.
constexpr engine::rect buy_area{30, 100, 640, 130};
constexpr engine::rect upgrade_area{30, 100, 300, 130};
// Upgrade ends at 30 + 300 = 330, which leaves a gap of 20, and this ends at 350 + 320 = 670,
// level with the buy button.
constexpr engine::rect start_area{350, 100, 320, 130};

// Centred in the middle column that the ads keep clear of.
// Its edge is drawn outside it.
constexpr float drift_width = engine::dialogue_column_width - 20;
constexpr engine::rect drift_area{(engine::layout_width - drift_width) / 2, 160, drift_width, 760};
constexpr float drift_card_width = 460;
constexpr float drift_card_top = 190;
// The cards end at 190 + 350 = 540. Below them come the message from 560 to 620 and the close
// button from 640 to 730, inside the panel's 760, so a taller card means moving both.
constexpr float drift_card_height = 350;
constexpr float first_card_x = 30;
// Equals first_card_x + drift_card_width (30 + 460), so the second card begins where the first
// ends. A change to the card width has to move this too.
constexpr float second_card_x = 490;
constexpr float mark_width = 200;
// The ribbon sits at x = (460 - 200) / 2 = 130 and y = -22, so half of its height stands above the
// card's top edge.
constexpr float mark_height = 44;
constexpr float mark_size = 30;
constexpr engine::rect drift_message_area{0, 560, drift_width, 60};
constexpr engine::rect close_drift_area{(drift_width - 300) / 2, 640, 300, 90};

constexpr engine::rect reward_area{(engine::layout_width - 900) / 2,
                                   (engine::layout_height - 660) / 2, 900, 660};
// Centred in the dialogue: 390 + 120 / 2 = 450, half of its 900 width. The three text lines below
// start 60 apart and are 50 high.
constexpr engine::rect reward_coin{390, 130, 120, 120};
constexpr engine::rect reward_offer{0, 270, 900, 50};
constexpr engine::rect reward_notice{0, 330, 900, 50};
constexpr engine::rect reward_line{0, 390, 900, 50};
constexpr engine::rect watch_area{100, 490, 400, 110};
constexpr engine::rect close_reward_area{540, 490, 260, 110};

// The label spans the given width from x = 0, so callers pass the full width of their panel to
// have the title centred over it.
engine::text& title_label(engine::world& w, engine::game_object& panel, const std::string& name,
                          float width, const std::string& caption) {
    auto& t = ui_label(w, panel, name, {0, 30, width, 90}, caption, title_size);
    t.bold = true;
    t.color = palette::accent;
    return t;
}

void build_top_bar(engine::world& w, engine::game_object& garage, velmaro::Store_Manager& s) {
    // The callbacks keep this handle by value. Capturing the reference parameter s would leave
    // them with a dangling reference once the builder returns.
    const store_ref st(&s);
    // The car's name under the bar is the screen's heading.
    engine::game_object& bar = ui_top_bar(w, garage, "Garage Bar", "");
    give_keys(w,
              ui_button(
                  w, bar, "Garage Back", top_bar_back, "BACK", "back_To_Menu",
                  [st] { st->back_To_Menu(); }, "", palette::button_alt),
              button_keys::back);
    ui_panel(w, bar, "Cash Coin", coin_area, palette::accent, "coin");
    auto& cash = ui_label(w, bar, "Cash", cash_area, "0", cash_size, engine::text_align::left,
                          palette::accent);
    cash.bold = true;
    // The "0" above is just a starting text, and the manager gets the label here so that it can
    // show the real amount.
    s.Cash_text = &cash;
    ui_button(
        w, bar, "Free Cash", free_cash_area, "+ CASH", "Rewarded_Dialogue",
        [st] { st->Rewarded_Dialogue(); }, "", palette::good);
}

void build_specs(engine::world& w, engine::game_object& garage, velmaro::Store_Manager& s) {
    engine::game_object& panel = ui_panel(w, garage, "Specs Panel", specs_area);
    ui_label(w, panel, "Specs Title", {30, 10, 640, 50}, "SPECS", body_size,
             engine::text_align::left, palette::muted);
    const float bar_width = specs_area.width - 60;
    // Gives the area of row i, counted from 0, within the panel: row(2) starts at y = 70 + 60 * 2
    // = 190. The bar width of 700 - 60 = 640 leaves 30 units on each side.
    const auto row = [&](int i) {
        return engine::rect{30, first_spec_row + spec_row_step * static_cast<float>(i), bar_width,
                            spec_row_height};
    };
    s.Drift_Slider = &ui_labelled_bar(w, panel, "Drift Bar", row(0), "DRIFT", spec_caption_width);
    s.Speed_Slider = &ui_labelled_bar(w, panel, "Speed Bar", row(1), "SPEED", spec_caption_width);
    s.Brake_Slider = &ui_labelled_bar(w, panel, "Brake Bar", row(2), "BRAKE", spec_caption_width);
}

void build_actions(engine::world& w, engine::game_object& garage, velmaro::Store_Manager& s) {
    const store_ref st(&s);
    engine::game_object& panel = ui_panel(w, garage, "Actions Panel", actions_area);
    s.Vehicle_Price_Text = &ui_label(w, panel, "Vehicle Price", price_area, "", price_size,
                                     engine::text_align::left, palette::accent);
    // Getplayer shows the controls that fit the car; until then none shows.
    s.Buy_Btn = &ui_button(
                     w, panel, "Buy", buy_area, "BUY CAR", "Purchase_Vehicle",
                     [st] { st->Purchase_Vehicle(); }, "", palette::good)
                     .object();
    // The manager keeps the button's game object rather than the button, since what it switches is
    // whether the whole object is active.
    s.Update_Drift_Btn =
        &ui_button(w, panel, "Drift Upgrade", upgrade_area, "UPGRADE", "Upgrade_Drift", [st] {
             st->Upgrade_Drift();
         }).object();
    auto& start = ui_button(
        w, panel, "Start", start_area, "START", "Start_", [st] { st->Start_(); }, "",
        palette::good);
    give_keys(w, start, button_keys::confirm);
    s.Start_Btn = &start.object();
    // Runs after all three fields are set, as it goes through the manager's own references. The
    // braced list needs the three to be of one type.
    for (const auto& b : {s.Buy_Btn, s.Update_Drift_Btn, s.Start_Btn}) {
        b->set_active(false);
    }
}

// Builds one upgrade card. The level counts from 1 and serves both as the number in the widget
// names and as the argument of PurchaseDrift. The price parameter is a reference to one of the
// manager's fields, so the label made here ends up in the field the caller chose.
void build_drift_card(engine::world& w, engine::game_object& panel, int level, float x,
                      const std::string& detail, velmaro::Store_Manager& s,
                      engine::handle<engine::text>& price) {
    const store_ref st(&s);
    const std::string n = std::to_string(level);
    engine::game_object& card =
        ui_panel(w, panel, "Drift Card " + n,
                 {x, drift_card_top, drift_card_width, drift_card_height}, card_colour);
    auto& t = ui_label(w, card, "Drift Card " + n + " Title", {0, 20, drift_card_width, 60},
                       "LEVEL " + n, card_title_size);
    t.bold = true;
    ui_label(w, card, "Drift Card " + n + " Detail", {0, 90, drift_card_width, 50}, detail,
             body_size - 4, engine::text_align::center, palette::muted);
    price = &ui_label(w, card, "Drift Price " + n, {0, 150, drift_card_width, 60}, "", price_size,
                      engine::text_align::center, palette::accent);
    // The level is copied into the callback, so each card buys its own: a click on the second
    // calls PurchaseDrift(2).
    auto& action = ui_button(
        w, card, "Buy Drift " + n, {60, 235, drift_card_width - 120, 90}, "BUY", "PurchaseDrift",
        [st, level] { st->PurchaseDrift(level); }, n, palette::good);
    // A ribbon over the card's top edge says whether the shown car owns or drives it.
    auto& ribbon =
        ui_panel(w, card, "Drift Card " + n + " Mark",
                 {(drift_card_width - mark_width) / 2, -mark_height / 2, mark_width, mark_height},
                 palette::button_alt);
    // The component that marks the card gets the ribbon's image and caption as well as the buy
    // button and its caption, so all of these must be created before it is filled in.
    auto& marks = card.add<drift_card_marks>();
    marks.level = level;
    marks.badge = ribbon.get<engine::image>();
    marks.action = &action;
    marks.action_caption = &caption_of(action);
    marks.mark = &ui_label(w, ribbon, "Drift Card " + n + " Mark Caption",
                           {0, 0, mark_width, mark_height}, "", mark_size);
    marks.mark->bold = true;
    // Added switched off, so the card has no outline until something enables it.
    card.add<engine::outline>().set_enabled(false);
}

// Children go on the inner panel, but the outer dialogue is returned, because hiding that hides
// the whole thing.
engine::game_object& build_drift_panel(engine::world& w, engine::game_object& garage,
                                       velmaro::Store_Manager& s) {
    const store_ref st(&s);
    engine::game_object& dialogue = ui_dialogue(w, garage, "Drift Upgrade Panel", drift_area);
    engine::game_object& panel = dialogue_panel(dialogue);
    title_label(w, panel, "Drift Title", drift_area.width, "DRIFT UPGRADE");
    ui_label(w, panel, "Drift Intro", {0, 115, drift_area.width, 50},
             "A wider steering lock to hold the slide. The one you pick is driven.", body_size - 4,
             engine::text_align::center, palette::muted);
    build_drift_card(w, panel, 1, first_card_x, "Steering lock 35-40 degrees", s,
                     s.DriftCash_text1);
    build_drift_card(w, panel, 2, second_card_x, "Lock 35-40 and stability assist", s,
                     s.DriftCash_text2);
    s.purchased_text = &ui_label(w, panel, "Drift Message", drift_message_area, "", message_size,
                                 engine::text_align::center, palette::accent);
    // Close takes both the confirm and the back key. The buy buttons are given no keys, so a key
    // press here does not choose between two purchases.
    give_keys(w,
              ui_button(
                  w, panel, "Drift Close", close_drift_area, "CLOSE", "Close_Drift",
                  [st] { st->Close_Drift(); }, "", palette::button_alt),
              button_keys::confirm_and_back);
    return dialogue;
}

engine::game_object& build_rewarded_dialogue(engine::world& w, engine::game_object& garage,
                                             velmaro::Store_Manager& s) {
    const store_ref st(&s);
    engine::game_object& dialogue = ui_dialogue(w, garage, "Rewarded Dialogue", reward_area);
    engine::game_object& panel = dialogue_panel(dialogue);
    title_label(w, panel, "Rewarded Title", reward_area.width, "FREE CASH");
    ui_panel(w, panel, "Rewarded Coin", reward_coin, palette::accent, "coin");
    ui_label(w, panel, "Rewarded Offer", reward_offer, "Watch a short video and get 1000 cash.",
             body_size);
    auto& notice = ui_label(w, panel, "Not Enough Cash Notice", reward_notice,
                            "Not enough cash for this car yet.", body_size,
                            engine::text_align::center, palette::bad);
    // The manager gets the notice's object before it is hidden, so it can show the line when the
    // dialogue opens for lack of cash.
    s.Not_Enough_CashOnDialogue = &notice.object();
    notice.object().set_active(false);
    s.loading_text_Video = &ui_label(w, panel, "Video Line", reward_line, "", body_size,
                                     engine::text_align::center, palette::muted);
    // Here the keys are split, unlike in the drift dialogue: confirm starts the video and back
    // closes.
    give_keys(w,
              ui_button(
                  w, panel, "Watch Video", watch_area, "WATCH VIDEO", "Watch_Rewarded_Video",
                  [st] { st->Watch_Rewarded_Video(); }, "", palette::good),
              button_keys::confirm);
    give_keys(w,
              ui_button(
                  w, panel, "Rewarded Close", close_reward_area, "CLOSE", "Close_Rewarded_Dialogue",
                  [st] { st->Close_Rewarded_Dialogue(); }, "", palette::button_alt),
              button_keys::back);
    return dialogue;
}

} // namespace

// Returns the manager, which lives on the garage panel's object, so the reference is valid no
// longer than that panel.
velmaro::Store_Manager& build_garage_screen(engine::world& w, engine::game_object& canvas,
                                            const garage_prices& prices,
                                            const std::vector<std::string>& car_names) {
    engine::game_object& garage = ui_panel(w, canvas, "Garage Panel", full_screen, clear);
    // A screen keeps the one under it out of reach.
    garage.get<engine::image>()->blocks_pointer = true;
    // Must exist before the builders below run, because each of them writes widget references into
    // it.
    auto& s = garage.add<velmaro::Store_Manager>();
    const store_ref st(&s);
    s.Vehicle_Prices = prices.car_prices;
    s.drift_Prices = prices.drift_prices;

    build_top_bar(w, garage, s);
    auto& name = ui_label(w, garage, "Car Name", car_name_area, "", car_name_size);
    name.bold = true;
    auto& plate = name.object().add<live_label>();
    // The names are captured by copy because car_names is a reference to the caller's vector,
    // while this function is called later, whenever the label asks. The index is tested first:
    // with three names, 0 to 2 give a name, and -1 or 3 gives an empty string.
    plate.source = [car_names] {
        const int car = velmaro::Data_Utility::Current_Player;
        const bool known = car >= 0 && static_cast<std::size_t>(car) < car_names.size();
        return known ? car_names[static_cast<std::size_t>(car)] : std::string();
    };
    plate.label = &name;

    s.Previous_Btn = &ui_arrow_button(w, garage, "Previous Car", previous_area, "arrow_left",
                                      "Previous_Vehicle", [st] { st->Previous_Vehicle(); })
                          .object();
    s.Next_Btn =
        &ui_arrow_button(w, garage, "Next Car", next_area, "arrow_right", "Next_Vehicle", [st] {
             st->Next_Vehicle();
         }).object();
    // Starts empty and carries the text about a purchase on the garage screen itself. The drift
    // dialogue has its own line for this, purchased_text.
    s.Not_Enough_Cash = &ui_label(w, garage, "Purchase Message", message_area, "", message_size,
                                  engine::text_align::center, palette::accent);
    ui_unsaved_notice(w, garage, "Unsaved Notice", unsaved_area, body_size);
    build_specs(w, garage, s);
    build_actions(w, garage, s);

    engine::game_object& drift = build_drift_panel(w, garage, s);
    // Hidden only after its builder has finished and set the fields for its labels. The manager
    // then gets the object itself, so that it can open and close the dialogue.
    drift.set_active(false);
    s.drift_UpgradeObj = &drift;
    engine::game_object& reward = build_rewarded_dialogue(w, garage, s);
    reward.set_active(false);
    s.rewarded_Dialogue_Obj = &reward;
    return s;
}

} // namespace content
