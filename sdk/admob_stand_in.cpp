/*
 * Imitates the network with ad_slot countdowns in place of real loads. Interstitials and rewarded
 * videos have one slot each: a load request starts it, tick() marks it loaded if fill is on, and a
 * show empties it and hands the ad to the shared screen. Banners have no separate show step; a
 * request waits in a pending map under its instance name, and tick() moves it to the display when
 * its delay ends. Listeners are called from ticks, not from inside the request.
 */
#include "sdk/admob_stand_in.hpp"

namespace sdk {

namespace {

constexpr const char* network_name = "admob";
constexpr const char* no_fill_message = "No fill";

std::string describe(const velmaro::banner_request& r) {
    return r.instance_name + " " + std::to_string(r.size.width) + "x" +
           std::to_string(r.size.height) + " at " + velmaro::to_string(r.position);
}

} // namespace

void admob_stand_in::initialize(const std::string& app_id) {
    app_id_ = app_id;
    screen_->log("admob initialised with application id " + app_id);
}

void admob_stand_in::load_interstitial(const std::string& unit_id) {
    screen_->log("admob interstitial requested for " + unit_id);
    // All units share one slot, so a request while an ad is loading or loaded starts nothing, even
    // for another unit.
    interstitial_.request(settings_->admob.load_frames);
}

void admob_stand_in::show_interstitial() {
    if (!interstitial_.loaded()) {
        screen_->log("admob has no interstitial loaded to show");
        return;
    }
    // request() ignores a loaded slot, so without this no later load could start.
    interstitial_.clear();
    screen_->present(network_name, "interstitial", settings_->interstitial_frames, {});
}

// Replaces a pending load of the same name, which restarts its delay. With A on screen and B
// pending, asking for A again must get past the early return, or B would finish and replace A. The
// banner on screen stays until the new load ends.
void admob_stand_in::request_banner(std::map<std::string, banner_load>& pending,
                                    const banner_map& shown,
                                    const velmaro::banner_request& request) {
    // The same banner already on screen is not loaded again.
    if (auto it = shown.find(request.instance_name);
        it != shown.end() && it->second == request && !pending.contains(request.instance_name)) {
        return;
    }
    banner_load load{request, {}};
    load.slot.request(settings_->admob.load_frames);
    pending.insert_or_assign(request.instance_name, std::move(load));
}

void admob_stand_in::show_banner(const velmaro::banner_request& request) {
    request_banner(pending_banners_, screen_->display().banners, request);
}

void admob_stand_in::remove_banner(const std::string& instance_name) {
    // A pending load left here would bring the banner back when it finished.
    pending_banners_.erase(instance_name);
    if (screen_->display().banners.erase(instance_name) > 0) {
        screen_->log("admob banner " + instance_name + " removed");
    }
}

void admob_stand_in::show_native_banner(const velmaro::banner_request& request) {
    request_banner(pending_natives_, screen_->display().native_banners, request);
}

void admob_stand_in::remove_native_banner(const std::string& instance_name) {
    pending_natives_.erase(instance_name);
    if (screen_->display().native_banners.erase(instance_name) > 0) {
        screen_->log("admob native banner " + instance_name + " removed");
    }
}

void admob_stand_in::subscribe_banner_events(velmaro::admob_event_listener listener) {
    banner_listeners_.push_back(std::move(listener));
}

void admob_stand_in::load_rewarded_video(const std::string& unit_id) {
    screen_->log("admob rewarded video requested for " + unit_id);
    rewarded_unit_ = unit_id;
    rewarded_.request(settings_->admob.load_frames);
}

void admob_stand_in::show_rewarded_video() {
    if (!rewarded_.loaded()) {
        screen_->log("admob has no rewarded video loaded to show");
        return;
    }
    rewarded_.clear();
    // The callback runs in a later screen tick and reads the settings then. With the default
    // settings, a video watched to the end raises onRewardedVideoCompleted and then onAdClosed; a
    // skipped one raises only onAdClosed.
    screen_->present(network_name, "rewarded", settings_->video_frames,
                     [this](bool watched_to_end) {
                         if (watched_to_end && settings_->admob_rewarded_completes) {
                             raise(rewarded_listeners_, "onRewardedVideoCompleted", rewarded_unit_);
                         }
                         raise(rewarded_listeners_, "onAdClosed", rewarded_unit_);
                     });
}

void admob_stand_in::subscribe_rewarded_video_events(velmaro::admob_event_listener listener) {
    rewarded_listeners_.push_back(std::move(listener));
}

void admob_stand_in::raise(const std::vector<velmaro::admob_event_listener>& listeners,
                           const std::string& name, const std::string& message) {
    // A listener may subscribe more listeners; those hear the next event.
    const auto current = listeners;
    for (const auto& listener : current) {
        listener(name, message);
    }
}

void admob_stand_in::tick_banners(std::map<std::string, banner_load>& pending, banner_map& shown,
                                  const char* kind, bool raise_events) {
    // Ended loads leave pending before any event is raised, because a listener may request or
    // remove banners and so change the map being walked.
    std::vector<banner_load> finished;
    for (auto it = pending.begin(); it != pending.end();) {
        if (it->second.slot.tick()) {
            finished.push_back(std::move(it->second));
            it = pending.erase(it);
        } else {
            ++it;
        }
    }
    for (const banner_load& load : finished) {
        const std::string& name = load.request.instance_name;
        // Without fill, a banner of this name that is already on screen stays there.
        if (!settings_->admob.fill) {
            screen_->log(std::string("admob ") + kind + " " + name + " failed to load");
            if (raise_events) {
                raise(banner_listeners_, "onAdFailedToLoad", no_fill_message);
            }
            continue;
        }
        shown.insert_or_assign(name, load.request);
        screen_->record_show(network_name, kind, describe(load.request));
        if (raise_events) {
            raise(banner_listeners_, "onAdLoaded", name);
        }
    }
}

void admob_stand_in::tick() {
    // The slot's tick must stand first in the condition: with fill off it still has to count down
    // and return to empty, so that a new request can start.
    if (interstitial_.tick() && settings_->admob.fill) {
        interstitial_.set_loaded();
    }
    if (rewarded_.tick() && settings_->admob.fill) {
        rewarded_.set_loaded();
    }
    tick_banners(pending_banners_, screen_->display().banners, "banner", true);
    tick_banners(pending_natives_, screen_->display().native_banners, "native", false);
}

} // namespace sdk
