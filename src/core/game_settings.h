#pragma once

#include "platform/ads/house_ads.h"

#include <string>

namespace sl {

// Ad unit identifiers of the three ad kinds, and which set to use.
struct AdUnitSettings {
    std::string FullScreenID;
    std::string FullScreenTestID;
    std::string AppOpenID;
    std::string AppOpenTestID;
    std::string RewardedID;
    std::string RewardedTestID;
    bool TestAds = false;

    const std::string& AppOpenUnit() const { return TestAds ? AppOpenTestID : AppOpenID; }
};

// The game's settings file, content/settings.json: ad units, the house-ads network, the address the
// connectivity indicator probes and the link of the loading screen's information panel.
struct GameSettings {
    AdUnitSettings Ads;
    HouseAdsSettings HouseAds;
    std::string ConnectivityProbeURL;
    std::string InformationURL;

    // Parses a whole settings document. On an error nothing of `out` changes and `error` names the
    // file and the field.
    static bool Read(const Json& doc, const std::string& file, GameSettings& out, std::string& error);
    static bool LoadFile(const std::string& path, GameSettings& out, std::string& error);

    // The settings of this run: read from content/settings.json on first use. A broken file is logged
    // and the built-in defaults are used, so the game still starts.
    static const GameSettings& Get();
    static void Override(const GameSettings& settings);  // tests and tools
};

}  // namespace sl
