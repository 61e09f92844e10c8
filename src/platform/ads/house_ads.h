#pragma once

#include "platform/ads/ad_sdk.h"
#include "platform/core/content.h"
#include "platform/core/engine.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sl {

// One card the house network can show: a feature of the game it runs in.
struct HouseAdCreative {
    std::string headline;
    std::string body;
};

struct HouseAdsSettings {
    float fillRate = 1.0f;         // share of loads answered with an ad, 0..1
    float loadLatency = 0.5f;      // real seconds from a request to its answer
    float initLatency = 0.25f;     // real seconds until Initialize and consent updates answer
    float rewardedSeconds = 5.0f;  // how long a rewarded card runs before it pays
    bool consentRequired = false;  // the consent companion asks the player once per run
    std::vector<std::string> adapters = {"HouseAdsAdapter"};
    std::vector<std::string> testAdUnitIds;  // cards for these ids carry a "TEST AD" badge
    std::vector<HouseAdCreative> creatives;
};

// Reads the "HouseAds" object of the settings file. Absent fields keep their defaults; a field of the
// wrong type or out of range is an error naming `where` and the field, and nothing is changed.
bool ReadHouseAdsSettings(const Json& section, const std::string& where, HouseAdsSettings& out, std::string& error);

// The built-in ad provider: an offline network that serves the game's own cards. It behaves as a
// remote SDK does: answers come after a latency, some requests go unfilled, every event is delivered
// at the start of a later frame on the main loop, and a shown card is an overlay the player closes.
// Add it to the engine as a system so that its answers are delivered.
class HouseAds final : public AdSdk, public EngineSystem {
public:
    // `seed` feeds the provider's own generator for fill draws, so ads never disturb the game's draws.
    explicit HouseAds(HouseAdsSettings settings = {}, uint64_t seed = 0x5eed);
    ~HouseAds() override;

    void Initialize(InitCallback onInitialized) override;
    bool IsInitialized() const override;
    void Load(AdFormat format, const std::string& adUnitId, LoadCallback onLoaded) override;
    ConsentInformation& Consent() override;

    void BeginFrame() override;

    HouseAdsSettings& Settings();
    const HouseAdsSettings& Settings() const;

    // What happened so far, for tests, scripts and the debug overlay.
    int LoadRequests(AdFormat format) const;
    int Shows(AdFormat format) const;
    // The card on screen ("House Ad"), or null.
    GameObject* ShownCard() const;
    // Answers and events waiting for their frame.
    size_t PendingCount() const;

    struct State;

private:
    std::shared_ptr<State> state_;
    std::unique_ptr<ConsentInformation> consent_;
};

}  // namespace sl
