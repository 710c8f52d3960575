#pragma once
// Settings of the simulated ad networks and of the analytics service, read from the player's
// settings file (Settings: an environment variable OUTBREAK_<KEY IN CAPITALS> overrides each key). Publisher
// ids and keys live here and nowhere in code; the defaults are the networks' public test values or
// placeholders.
#include <filesystem>
#include <optional>
#include <string>

#include "Platform/Storage/Settings.h"

struct SdkSettings {
    // Both simulated networks.
    double adFillRate = 1.0;   // ad_fill_rate: share of loads that are filled, 0 to 1
    double adLoadDelay = 1.0;  // ad_load_delay: real seconds from a load to its result, 0 to 3600
    bool adFailLoads = false;  // ad_force_fail contains "load": every load fails with a network error
    bool adFailShows = false;  // ad_force_fail contains "show": every show fails
    // ad_auto_close: an open advert closes itself this many real seconds (0 to 3600) after it opened
    // (never before it may be closed); "never" (stored as -1): never. Unset: 5 in headless runs, where
    // nobody can press close, never in a window.
    std::optional<double> adAutoClose;
    bool videoAdsSupported = true;  // video_ads_supported: the second network's is-supported

    // Publisher values.
    std::string admobAppId = "ca-app-pub-3940256099942544~3347511713";           // AdMob's public test app
    std::string admobInterstitialId = "ca-app-pub-3940256099942544/1033173712";  // AdMob's test interstitial
    std::string admobRewardedId = "ca-app-pub-3940256099942544/5224354917";      // AdMob's test rewarded unit
    std::string videoAdsGameId = "1234567";                                      // placeholder
    std::string analyticsAppKey = "0123456789abcdef01234567";                    // placeholder

    // Resolved ad_auto_close; negative means never.
    double autoCloseSeconds() const;

    // Deterministic networks for tests: loads end at the next frame, all filled or none, no auto close.
    static SdkSettings Instant(bool filled);

    // The file, then the environment. A missing or malformed file gives the defaults and one warning
    // line; a bad value gives a warning naming its key and keeps the default; a publisher value not of
    // its network's form is logged as a warning without the value, and used all the same.
    static SdkSettings Load(const EnvLookup& env = {});
    // Where Load looks; empty when neither XDG_CONFIG_HOME nor HOME is set.
    static std::filesystem::path FilePath(const EnvLookup& env = {});

    // The settings the networks and the providers use: loaded at first use, replaceable (tests).
    static const SdkSettings& Current();
    static void SetCurrent(SdkSettings settings);
};
