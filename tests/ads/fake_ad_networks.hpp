#pragma once

#include "game/ads/ad_networks.hpp"
#include "game/ads/reward_target.hpp"

#include <functional>
#include <string>
#include <vector>

namespace ads_test {

// Every call the facade makes on a fake network, in order, as "network.operation(args)".
using call_list = std::vector<std::string>;

// Flattens a request into one comparable string. Unit "u" at 320 by 50 with margin 0 and name "b"
// reads "u,320x50,", then the position's text, then ",0,b".
inline std::string describe(const velmaro::banner_request& r) {
    return r.unit_id + "," + std::to_string(r.size.width) + "x" + std::to_string(r.size.height) +
           "," + velmaro::to_string(r.position) + "," + std::to_string(r.vertical_margin) + "," +
           r.instance_name;
}

// Scripted AdMob: the flags say what is loaded; a show uses the ad up.
class fake_admob : public velmaro::admob_network {
public:
    // Keeps a pointer to the caller's list, which must outlive the fake. Giving several fakes the
    // same list is what yields one common order.
    explicit fake_admob(call_list& calls) : calls_(&calls) {}

    // Only a test raises these; the load calls below are recorded but make nothing ready.
    bool interstitial = false;
    bool rewarded = false;
    // Subscriptions add up and are never dropped, so subscribing twice means hearing each event
    // twice.
    std::vector<velmaro::admob_event_listener> banner_listeners;
    std::vector<velmaro::admob_event_listener> rewarded_listeners;

    void initialize(const std::string& app_id) override { note("initialize(" + app_id + ")"); }
    void load_interstitial(const std::string& unit_id) override {
        note("load_interstitial(" + unit_id + ")");
    }
    // The question is recorded too, so a test sees which networks were asked and not only which
    // one showed. Asking leaves the flag as it is.
    bool interstitial_ready() override {
        note("interstitial_ready");
        return interstitial;
    }
    // Recorded whether or not an ad was ready, so a show without a check before it stays visible
    // in the list.
    void show_interstitial() override {
        note("show_interstitial");
        interstitial = false;
    }
    void show_banner(const velmaro::banner_request& r) override {
        note("show_banner(" + describe(r) + ")");
    }
    void remove_banner(const std::string& name) override { note("remove_banner(" + name + ")"); }
    void show_native_banner(const velmaro::banner_request& r) override {
        note("show_native_banner(" + describe(r) + ")");
    }
    void remove_native_banner(const std::string& name) override {
        note("remove_native_banner(" + name + ")");
    }
    void subscribe_banner_events(velmaro::admob_event_listener l) override {
        note("subscribe_banner_events");
        banner_listeners.push_back(std::move(l));
    }
    void load_rewarded_video(const std::string& unit_id) override {
        note("load_rewarded_video(" + unit_id + ")");
    }
    bool rewarded_video_ready() override {
        note("rewarded_video_ready");
        return rewarded;
    }
    void show_rewarded_video() override {
        note("show_rewarded_video");
        rewarded = false;
    }
    void subscribe_rewarded_video_events(velmaro::admob_event_listener l) override {
        note("subscribe_rewarded_video_events");
        rewarded_listeners.push_back(std::move(l));
    }

    // Goes through a copy of the listeners: one that subscribes another while being called would
    // otherwise invalidate the loop. The newcomer hears the next event first.
    void raise_banner_event(const std::string& name, const std::string& msg) {
        for (const auto& l : std::vector(banner_listeners)) {
            l(name, msg);
        }
    }
    void raise_rewarded_event(const std::string& name, const std::string& msg) {
        for (const auto& l : std::vector(rewarded_listeners)) {
            l(name, msg);
        }
    }

private:
    void note(const std::string& what) { calls_->push_back("admob." + what); }
    call_list* calls_;
};

// Scripted Chartboost. The location goes into the recorded text only; one flag answers for all
// locations.
class fake_chartboost : public velmaro::chartboost_network {
public:
    explicit fake_chartboost(call_list& calls) : calls_(&calls) {}

    bool interstitial = false;
    bool rewarded = false;
    std::vector<velmaro::chartboost_completion_listener> completion_listeners;

    void cache_interstitial(const std::string& loc) override {
        note("cache_interstitial(" + loc + ")");
    }
    bool has_interstitial(const std::string& loc) override {
        note("has_interstitial(" + loc + ")");
        return interstitial;
    }
    void show_interstitial(const std::string& loc) override {
        note("show_interstitial(" + loc + ")");
        interstitial = false;
    }
    void cache_rewarded_video(const std::string& loc) override {
        note("cache_rewarded_video(" + loc + ")");
    }
    bool has_rewarded_video(const std::string& loc) override {
        note("has_rewarded_video(" + loc + ")");
        return rewarded;
    }
    void show_rewarded_video(const std::string& loc) override {
        note("show_rewarded_video(" + loc + ")");
        rewarded = false;
    }
    void subscribe_rewarded_video_completed(velmaro::chartboost_completion_listener l) override {
        note("subscribe_rewarded_video_completed");
        completion_listeners.push_back(std::move(l));
    }

    // Plays the end of a watched video. It needs no show before it, leaves the flags alone and
    // passes location and reward on unchanged. Like the AdMob events it is not recorded, since the
    // facade did not call it.
    void complete(const std::string& location, int reward) {
        for (const auto& l : std::vector(completion_listeners)) {
            l(location, reward);
        }
    }

private:
    void note(const std::string& what) { calls_->push_back("chartboost." + what); }
    call_list* calls_;
};

// Scripted Vantra. A call without a placement means the default one, which has a flag of its own.
class fake_vantra : public velmaro::vantra_network {
public:
    explicit fake_vantra(call_list& calls) : calls_(&calls) {}

    bool default_ready = false;
    bool rewarded_ready = false;
    // Holds the listener of the latest show only; a show without one leaves this empty.
    velmaro::vantra_result_listener last_listener;

    void initialize(const std::string& game_id, bool test_mode) override {
        note("initialize(" + game_id + "," + (test_mode ? "test" : "live") + ")");
    }
    // Among named placements only "rewardedVideo" can be ready; another name answers false
    // whatever the flags say.
    bool is_ready(const std::optional<std::string>& p) override {
        note("is_ready(" + name(p) + ")");
        return p ? (*p == "rewardedVideo" && rewarded_ready) : default_ready;
    }
    void show(const std::optional<std::string>& p, velmaro::vantra_result_listener l) override {
        // The listener is described here, before it is moved away below; afterwards it could no
        // longer be tested.
        note("show(" + name(p) + "," + (l ? "listener" : "no listener") + ")");
        (p ? rewarded_ready : default_ready) = false;
        // Kept, not called, so the test chooses when the video ends and with which result.
        last_listener = std::move(l);
    }

private:
    static std::string name(const std::optional<std::string>& p) { return p.value_or("default"); }
    void note(const std::string& what) { calls_->push_back("vantra." + what); }
    call_list* calls_;
};

// A garage stand-in: counts grants and lets a test look at the moment of the grant.
class counting_reward_target : public velmaro::reward_target {
public:
    int grants = 0;
    // Optional: left empty, a grant is only counted.
    std::function<void()> on_grant;

    void Grant_Rewarded() override {
        // Counted before the hook runs, so the hook already sees the new grant in the total.
        ++grants;
        if (on_grant) {
            on_grant();
        }
    }
};

} // namespace ads_test
