#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sl {

// The three kinds of ad the game asks for.
enum class AdFormat { FullScreen, AppOpen, Rewarded };
const char* AdFormatName(AdFormat format);

struct AdError {
    int code = 0;
    std::string message;
};

// Error codes every provider uses.
namespace AdErrorCode {
constexpr int kNoFill = 3;          // the network had no ad for this request
constexpr int kInvalidRequest = 1;  // empty or malformed ad unit id
constexpr int kNotInitialized = 2;
constexpr int kAlreadyShown = 10;  // an ad is shown at most once
constexpr int kAnotherAdShowing = 11;
constexpr int kDestroyed = 12;
}  // namespace AdErrorCode

// One mediation adapter in the answer to Initialize.
struct AdapterStatus {
    std::string name;
    bool ready = false;
    std::string description;
    float latencySeconds = 0.0f;
};

struct AdInitStatus {
    std::vector<AdapterStatus> adapters;
};

struct AdReward {
    std::string type;
    int amount = 0;
};

// A loaded ad. All its events arrive on the game's main loop, in a later frame than the call that
// caused them, never from inside Show().
class Ad {
public:
    virtual ~Ad() = default;

    virtual AdFormat Format() const = 0;
    virtual const std::string& AdUnitId() const = 0;
    // False once it was shown or destroyed.
    virtual bool CanShowAd() const = 0;
    // Full-screen and app-open ads.
    virtual void Show() = 0;
    // Rewarded ads: `onEarned` runs when the player has watched long enough to be paid.
    virtual void Show(std::function<void(const AdReward&)> onEarned) = 0;
    // Frees the ad: it raises no event afterwards and cannot be shown.
    virtual void Destroy() = 0;
    virtual bool IsDestroyed() const = 0;

    // Subscribed by the game after a successful load.
    std::function<void()> onOpened;
    std::function<void()> onClosed;
    std::function<void(const AdError&)> onFailedToShow;
    std::function<void()> onImpression;
    std::function<void()> onClicked;
    std::function<void(int64_t valueMicros, const std::string& currency)> onPaid;
};

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };

struct ConsentRequest {
    bool tagForUnderAgeOfConsent = false;
};

class ConsentForm {
public:
    virtual ~ConsentForm() = default;
    // `onDismissed` receives null when the player answered the form.
    virtual void Show(std::function<void(const AdError*)> onDismissed) = 0;
};

// The consent companion: whether the player must be asked before ads are requested.
class ConsentInformation {
public:
    virtual ~ConsentInformation() = default;
    virtual void RequestUpdate(const ConsentRequest& request, std::function<void(const AdError*)> onDone) = 0;
    virtual ConsentStatus Status() const = 0;
    virtual bool IsFormAvailable() const = 0;
    virtual bool CanRequestAds() const = 0;
    virtual void LoadForm(std::function<void(std::shared_ptr<ConsentForm>, const AdError*)> onLoaded) = 0;
};

// The ad SDK as the game sees it. Every answer (initialisation, loads, ad events) is delivered on the
// main loop, so handlers may touch game objects directly.
class AdSdk {
public:
    using InitCallback = std::function<void(const AdInitStatus&)>;
    // Exactly one of `ad` and `error` is set.
    using LoadCallback = std::function<void(std::shared_ptr<Ad> ad, const AdError* error)>;

    virtual ~AdSdk() = default;
    virtual void Initialize(InitCallback onInitialized) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void Load(AdFormat format, const std::string& adUnitId, LoadCallback onLoaded) = 0;
    virtual ConsentInformation& Consent() = 0;

    // The provider of this run; null when the build shows no ads.
    static AdSdk* Current();
    static void SetCurrent(AdSdk* sdk);
};

}  // namespace sl
