/*
 * Builds an ad_settings from the defaults and lets preference keys that are present replace single
 * fields. The helpers write through a reference to the field, so a missing key leaves the default
 * there and the result is complete whatever the preferences hold.
 */
#include "sdk/ad_settings.hpp"

#include "sdk/settings_reader.hpp"

#include <string>

namespace sdk {

namespace {

// The name becomes the middle of the key: "vantra" reads sdk.vantra.fill and
// sdk.vantra.load_frames.
void read_network(const engine::preferences& prefs, engine::log& log, const std::string& name,
                  network_settings& out) {
    read_flag(prefs, "sdk." + name + ".fill", out.fill);
    read_frames(prefs, log, "sdk." + name + ".load_frames", out.load_frames);
}

// Compares the stored text with to_string() of each result, so the spelling must match exactly.
// Without a match, out is left alone and the error names the value kept; a missing key returns
// early with no error.
void read_vantra_result(const engine::preferences& prefs, engine::log& log,
                        velmaro::vantra_show_result& out) {
    const std::string key = "sdk.vantra.result";
    if (!prefs.has_key(key)) {
        return;
    }
    const std::string value = prefs.get_string(key);
    for (auto r : {velmaro::vantra_show_result::finished, velmaro::vantra_show_result::skipped,
                   velmaro::vantra_show_result::failed}) {
        if (value == velmaro::to_string(r)) {
            out = r;
            return;
        }
    }
    log.error("sdk settings: " + key + " = \"" + value +
              "\" is not Finished, Skipped or Failed; keeping " + velmaro::to_string(out));
}

} // namespace

ad_settings read_ad_settings(const engine::preferences& prefs, engine::log& log) {
    ad_settings s;
    read_network(prefs, log, "admob", s.admob);
    read_network(prefs, log, "chartboost", s.chartboost);
    read_network(prefs, log, "vantra", s.vantra);
    read_frames(prefs, log, "sdk.ads.interstitial_frames", s.interstitial_frames);
    read_frames(prefs, log, "sdk.ads.video_frames", s.video_frames);
    read_vantra_result(prefs, log, s.vantra_result);
    read_flag(prefs, "sdk.admob.rewarded_completes", s.admob_rewarded_completes);
    read_flag(prefs, "sdk.chartboost.rewarded_completes", s.chartboost_rewarded_completes);
    if (prefs.has_key("sdk.chartboost.reward")) {
        s.chartboost_reward = prefs.get_int("sdk.chartboost.reward");
    }
    read_flag(prefs, "sdk.chartboost.auto_cache", s.chartboost_auto_cache);
    return s;
}

} // namespace sdk
