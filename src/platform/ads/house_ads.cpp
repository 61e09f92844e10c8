/*
 * Serves ads and the consent form from the game's own settings, with no network behind them.
 * Requests and ad events go as callbacks into one queue in State; BeginFrame moves the State's
 * clock on and runs those that are due. HouseAds owns the State, while ads, forms and queued
 * callbacks hold weak pointers to it and do nothing more once it is gone. The State's card
 * reference is shared by ads and consent forms, so that one card at a time is on screen.
 * BeginFrame has to be called each frame, or no answer ever arrives.
 */
#include "platform/ads/house_ads.h"

#include "platform/ads/house_ad_card.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"

#include <algorithm>
#include <map>

namespace sl {
namespace {
// Ads and the consent form use the same object name.
const char* const kCardObjectName = "House Ad";

HouseAdCard::Kind CardKind(AdFormat format) {
    switch (format) {
        case AdFormat::FullScreen:
            return HouseAdCard::Kind::FullScreen;
        case AdFormat::AppOpen:
            return HouseAdCard::Kind::AppOpen;
        case AdFormat::Rewarded:
            return HouseAdCard::Kind::Rewarded;
    }
    return HouseAdCard::Kind::FullScreen;
}
}  // namespace

// ---- Provider state ---------------------------------------------------------------------------------

struct HouseAds::State {
    // One callback waiting for its time. due is measured on State::clock, and order separates
    // entries with the same due time.
    struct Pending {
        double due = 0;
        uint64_t order = 0;
        std::function<void()> fn;
    };

    HouseAdsSettings settings;
    Pcg32 rng;
    double clock = 0;  // real seconds seen by this provider
    uint64_t nextOrder = 0;
    std::vector<Pending> pending;
    bool initialized = false;
    std::map<AdFormat, int> loads;
    std::map<AdFormat, int> shows;
    Ref<GameObject> card;
    size_t nextCreative = 0;

    // Nothing runs inside Post, not even with a delay of 0; the callback waits for a later pass of
    // Deliver. With the clock at 10.0 and a delay of 0.5 it is due at 10.5. Negative delays count
    // as 0.
    void Post(double delay, std::function<void()> fn) {
        pending.push_back({clock + std::max(0.0, delay), nextOrder++, std::move(fn)});
    }

    // Delivers every answer that is due, in the order it became due.
    void Deliver() {
        // Due entries are moved out of pending before the first one runs, because a callback may
        // call Post and so change pending. What it posts waits for the next Deliver, even when it
        // is due at once.
        std::vector<Pending> due;
        // Entries not yet due are kept at the front. With the clock at 2.0 and due times 1.5, 2.5
        // and 2.0, the 2.5 stays, and 1.5 and then 2.0 are run; a due time equal to the clock
        // counts as due.
        auto split =
            std::stable_partition(pending.begin(), pending.end(), [&](const Pending& p) { return p.due > clock; });
        due.assign(std::make_move_iterator(split), std::make_move_iterator(pending.end()));
        pending.erase(split, pending.end());
        // Ties are common, as everything posted with no delay in one frame has the same due time.
        // The order number then keeps them in the order they were posted, which the pause and
        // close sequences rely on.
        std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        for (Pending& p : due) p.fn();
    }

    // Decides one load. Rates of 1 and above or 0 and below are settled without a draw, so the
    // generator does not move on. Otherwise a 32-bit draw is divided by 2^32: a draw of 1073741824
    // gives 0.25, which fills at a rate of 0.5 but not at 0.25.
    bool Fills() {
        if (settings.fillRate >= 1.0f) return true;
        if (settings.fillRate <= 0.0f) return false;
        return static_cast<float>(rng.Next()) / 4294967296.0f < settings.fillRate;
    }

    // Goes through the creatives in turn: with three of them the indices run 0, 1, 2, 0. The
    // remainder is taken at each call, so the list may change length between calls. An empty list
    // gives a built-in card and leaves the counter alone.
    HouseAdCreative NextCreative() {
        if (settings.creatives.empty()) return {"SHIFTLIGHT", "Back to the race in a moment."};
        HouseAdCreative c = settings.creatives[nextCreative % settings.creatives.size()];
        ++nextCreative;
        return c;
    }

    // A card on screen pauses the game as a phone's ad activity does: from the start of the next frame
    // until the frame after it closes, when the close event has been delivered first. The resume is
    // posted whatever becomes of the ad, so a card taken down with its ad never leaves the game paused.
    void CoverGame(bool covered) {
        // The engine is looked up at delivery and not when posting, as it may be gone by then.
        Post(0, [covered] {
            if (Engine* e = Engine::CurrentOrNull()) e->SetAppPaused(PauseCause::Ad, covered);
        });
    }

    bool IsTestId(const std::string& id) const {
        return std::find(settings.testAdUnitIds.begin(), settings.testAdUnitIds.end(), id) !=
               settings.testAdUnitIds.end();
    }
};

// ---- One loaded house ad ----------------------------------------------------------------------------

namespace {
// An ad for a single showing. The card's callbacks come in through ShowCard, and the game's
// handlers are called through Raise, so they run from Deliver and not from inside Show or the
// card's Update. It must be owned by a shared_ptr, since Raise and ShowCard call weak_from_this.
class HouseAd final : public Ad, public std::enable_shared_from_this<HouseAd> {
public:
    HouseAd(std::weak_ptr<HouseAds::State> state, AdFormat format, std::string unitId)
        : state_(std::move(state)), format_(format), unitId_(std::move(unitId)) {}

    AdFormat Format() const override { return format_; }
    const std::string& AdUnitId() const override { return unitId_; }
    // Speaks for this ad alone: it can be true while another card is on screen, in which case
    // ShowCard refuses with kAnotherAdShowing.
    bool CanShowAd() const override { return !shown_ && !destroyed_ && !state_.expired(); }
    bool IsDestroyed() const override { return destroyed_; }

    void Show() override { ShowCard({}); }
    void Show(std::function<void(const AdReward&)> onEarned) override { ShowCard(std::move(onEarned)); }

    void Destroy() override {
        // Set first, because Raise looks at it on delivery: events of this ad that are still
        // queued, or that the card's removal raises, are then dropped.
        destroyed_ = true;
        // A card still on screen goes with its ad, as an SDK tears its activity down.
        if (card_) sl::Destroy(card_.Get());
        card_.Reset();
    }

private:
    // Queues an event of this ad. The queue holds the ad weakly, so a waiting event does not keep
    // it alive. On delivery the locked pointer holds it until fn returns, which is why the callers
    // may capture a bare this.
    void Raise(const std::function<void()>& fn) {
        auto st = state_.lock();
        if (!st) return;
        std::weak_ptr<HouseAd> self = weak_from_this();
        st->Post(0, [self, fn] {
            auto ad = self.lock();
            if (ad && !ad->destroyed_ && fn) fn();
        });
    }
    // The error is copied into the callback, as it is delivered after this call has returned.
    void FailToShow(int code, const std::string& message) {
        AdError error{code, message};
        Raise([this, error] {
            if (onFailedToShow) onFailedToShow(error);
        });
    }

    void ShowCard(std::function<void(const AdReward&)> onEarned) {
        auto st = state_.lock();
        if (!st || destroyed_) return FailToShow(AdErrorCode::kDestroyed, "the ad was destroyed");
        if (shown_) return FailToShow(AdErrorCode::kAlreadyShown, "the ad was already shown");
        // Refusals come before shown_ is set, so an ad turned away because of another card can be
        // shown later.
        if (st->card) return FailToShow(AdErrorCode::kAnotherAdShowing, "another ad is on screen");
        if (!Engine::CurrentOrNull()) return FailToShow(AdErrorCode::kNotInitialized, "no engine to show the ad in");
        shown_ = true;
        // Counts cards that really come up; refused calls do not reach it.
        ++st->shows[format_];

        HouseAdCreative creative = st->NextCreative();
        HouseAdCard::Setup setup;
        setup.kind = CardKind(format_);
        setup.headline = creative.headline;
        setup.body = creative.body;
        setup.testAd = st->IsTestId(unitId_);
        setup.rewardSeconds = st->settings.rewardedSeconds;
        // The card's callbacks hold the ad weakly too, so the card does not own the ad that opened
        // it.
        std::weak_ptr<HouseAd> self = weak_from_this();
        // Other formats ignore a reward callback passed to Show.
        if (format_ == AdFormat::Rewarded) {
            setup.onEarned = [self, onEarned] {
                auto ad = self.lock();
                if (!ad) return;
                // Runs in the card's Update, so the game's reward handler is queued instead of
                // called here. It is posted before the card can close, and therefore arrives ahead
                // of the closed event.
                ad->Raise([onEarned] {
                    if (onEarned) onEarned(AdReward{"Reward", 1});
                });
            };
        }
        setup.onClosed = [self] {
            auto ad = self.lock();
            if (!ad) return;
            ad->card_.Reset();
            // Posted ahead of the resume below. Both are due at the same clock time, so the order
            // number delivers onClosed while the game is still paused.
            ad->Raise([ad = ad.get()] {
                if (ad->onClosed) ad->onClosed();
            });
            if (auto s = ad->state_.lock()) {
                s->card.Reset();
                s->CoverGame(false);
            }
        };

        GameObject* obj = GameObject::Create(kCardObjectName);
        DontDestroyOnLoad(obj);
        auto* card = obj->AddComponent<HouseAdCard>();
        card->Configure(std::move(setup));
        card_ = obj;
        // From here on every other Show is refused, until the card's onClosed resets this
        // reference.
        st->card = obj;
        // Posted before the events below, so the pause has been applied by the time onOpened runs.
        st->CoverGame(true);
        Log::Info(std::string("house ads: showing the ") + AdFormatName(format_) + " card for " + unitId_);
        // The three events go out in a single delivery, in this order. A handler that is not set
        // is skipped.
        Raise([this] {
            if (onOpened) onOpened();
            if (onImpression) onImpression();
            if (onPaid) onPaid(0, "USD");  // house ads earn nothing
        });
    }

    std::weak_ptr<HouseAds::State> state_;
    AdFormat format_;
    std::string unitId_;
    bool shown_ = false;
    bool destroyed_ = false;
    Ref<GameObject> card_;
};

// ---- Consent, answered on the device ----------------------------------------------------------------

class HouseConsentForm final : public ConsentForm {
public:
    // onAnswered runs as soon as the card closes; the callback given to Show follows in a later
    // delivery.
    HouseConsentForm(std::weak_ptr<HouseAds::State> state, std::function<void()> onAnswered)
        : state_(std::move(state)), onAnswered_(std::move(onAnswered)) {}

    void Show(std::function<void(const AdError*)> onDismissed) override {
        auto st = state_.lock();
        if (!st) return;
        // A form shares the single card slot with the ads. Both refusals, a card on screen and no
        // engine, report the same error code, and the game stays unpaused.
        if (st->card || !Engine::CurrentOrNull()) {
            st->Post(0, [onDismissed] {
                AdError e{AdErrorCode::kAnotherAdShowing, "the consent form cannot be shown now"};
                if (onDismissed) onDismissed(&e);
            });
            return;
        }
        HouseAdCard::Setup setup;
        setup.kind = HouseAdCard::Kind::Consent;
        setup.headline = "YOUR CHOICE";
        setup.body = "This game shows its own ads only. Nothing about you leaves this device.";
        std::weak_ptr<HouseAds::State> weak = state_;
        // Copied, so the card's callback does not depend on the form object, which the game may
        // let go while the card is up.
        auto answered = onAnswered_;
        setup.onClosed = [weak, answered, onDismissed] {
            auto s = weak.lock();
            if (!s) return;
            s->card.Reset();
            // Here the resume is posted before the dismissal, the other way round from an ad, so
            // onDismissed runs with the ad pause already lifted.
            s->CoverGame(false);
            // Called directly and not posted, so the status is already Obtained when onDismissed
            // arrives and CanRequestAds answers true there.
            if (answered) answered();
            s->Post(0, [onDismissed] {
                if (onDismissed) onDismissed(nullptr);
            });
        };
        GameObject* obj = GameObject::Create(kCardObjectName);
        DontDestroyOnLoad(obj);
        obj->AddComponent<HouseAdCard>()->Configure(std::move(setup));
        st->card = obj;
        st->CoverGame(true);
    }

private:
    std::weak_ptr<HouseAds::State> state_;
    std::function<void()> onAnswered_;
};

// Holds the consent status for this run, in memory only. It starts as Unknown, a delivered
// RequestUpdate makes it Required or NotRequired, and closing the form makes it Obtained. LoadForm
// hands out a form only if the status was Required at the time of the call.
class HouseConsent final : public ConsentInformation {
public:
    explicit HouseConsent(std::weak_ptr<HouseAds::State> state) : state_(std::move(state)) {}

    void RequestUpdate(const ConsentRequest& request, std::function<void(const AdError*)> onDone) override {
        auto st = state_.lock();
        if (!st) return;
        // Under the age of consent nothing is asked: house ads are never personalised.
        bool ask = st->settings.consentRequired && !request.tagForUnderAgeOfConsent;
        st->Post(st->settings.initLatency, [this, ask, onDone] {
            // Obtained is final: a later update does not bring the question back.
            if (status_ != ConsentStatus::Obtained)
                status_ = ask ? ConsentStatus::Required : ConsentStatus::NotRequired;
            if (onDone) onDone(nullptr);
        });
    }
    ConsentStatus Status() const override { return status_; }
    bool IsFormAvailable() const override { return status_ == ConsentStatus::Required; }
    // False while the status is Unknown, so a game has to wait for the answer to RequestUpdate
    // before it asks for ads.
    bool CanRequestAds() const override {
        return status_ == ConsentStatus::NotRequired || status_ == ConsentStatus::Obtained;
    }
    void LoadForm(std::function<void(std::shared_ptr<ConsentForm>, const AdError*)> onLoaded) override {
        auto st = state_.lock();
        if (!st) return;
        // Fixed at the time of the call. Calling LoadForm before the update has been delivered
        // therefore ends in "no consent form is needed", even if the status turns Required in the
        // meantime.
        bool available = IsFormAvailable();
        std::weak_ptr<HouseAds::State> weak = state_;
        st->Post(st->settings.initLatency, [this, weak, available, onLoaded] {
            if (!onLoaded) return;
            if (!available) {
                AdError e{AdErrorCode::kInvalidRequest, "no consent form is needed"};
                onLoaded(nullptr, &e);
                return;
            }
            // The bare this lasts as long as it is needed: HouseAds owns both this object and the
            // State, and the form calls back only after locking the State.
            onLoaded(std::make_shared<HouseConsentForm>(weak, [this] { status_ = ConsentStatus::Obtained; }), nullptr);
        });
    }

private:
    std::weak_ptr<HouseAds::State> state_;
    ConsentStatus status_ = ConsentStatus::Unknown;
};
}  // namespace

// ---- Provider ---------------------------------------------------------------------------------------

HouseAds::HouseAds(HouseAdsSettings settings, uint64_t seed) : state_(std::make_shared<State>()) {
    state_->settings = std::move(settings);
    state_->rng.Seed(seed);
    // Needs state_ to exist already, as it takes a weak pointer to it.
    consent_ = std::make_unique<HouseConsent>(state_);
}

HouseAds::~HouseAds() {
    // Clears the current SDK only if it is this provider, so one installed since then stays in
    // place.
    if (AdSdk::Current() == this) AdSdk::SetCurrent(nullptr);
    // The engine must not call BeginFrame on a destroyed system. Answers still queued go away with
    // the State and are never delivered.
    if (Engine* e = Engine::CurrentOrNull()) e->RemoveSystem(this);
}

void HouseAds::Initialize(InitCallback onInitialized) {
    // The callback is stored inside the State, so a shared pointer in it would form a cycle and
    // keep the State alive.
    std::weak_ptr<State> weak = state_;
    state_->Post(state_->settings.initLatency, [weak, onInitialized] {
        auto st = weak.lock();
        if (!st) return;
        // Turns true on delivery, just before the callback, so a handler that asks IsInitialized
        // gets true.
        st->initialized = true;
        AdInitStatus status;
        for (const std::string& name : st->settings.adapters)
            status.adapters.push_back(
                {name, true, "serves the game's own cards", static_cast<float>(st->settings.initLatency)});
        if (onInitialized) onInitialized(status);
    });
}

bool HouseAds::IsInitialized() const { return state_->initialized; }

void HouseAds::Load(AdFormat format, const std::string& adUnitId, LoadCallback onLoaded) {
    // Counts requests and not answers; an empty id or a load without fill is included.
    ++state_->loads[format];
    std::weak_ptr<State> weak = state_;
    if (adUnitId.empty()) {
        // Even a request that can be refused at once is answered through the queue, so onLoaded
        // never runs inside Load. No fill draw is spent on it.
        state_->Post(0, [onLoaded] {
            AdError e{AdErrorCode::kInvalidRequest, "the ad unit id is empty"};
            if (onLoaded) onLoaded(nullptr, &e);
        });
        return;
    }
    // Drawn at the time of the request, so for a given seed the outcome follows the order of the
    // Load calls and not the latencies.
    bool fills = state_->Fills();
    state_->Post(state_->settings.loadLatency, [weak, format, adUnitId, fills, onLoaded] {
        if (!onLoaded) return;
        if (!fills) {
            AdError e{AdErrorCode::kNoFill, "no fill"};
            onLoaded(nullptr, &e);
            return;
        }
        // The provider keeps no reference of its own. The ad lives only as long as the receiver
        // holds the pointer.
        onLoaded(std::make_shared<HouseAd>(weak, format, adUnitId), nullptr);
    });
}

ConsentInformation& HouseAds::Consent() { return *consent_; }

// Uses unscaled time, so latencies go on running while the game is paused. The clock moves before
// Deliver, so an answer that falls due in this frame goes out in this frame.
void HouseAds::BeginFrame() {
    state_->clock += Time::unscaledDeltaTime;
    state_->Deliver();
}

// Gives direct access to the live settings. Latencies and the fill rate are read at each request,
// so a change affects later requests, while queued answers keep their time and outcome.
HouseAdsSettings& HouseAds::Settings() { return state_->settings; }
const HouseAdsSettings& HouseAds::Settings() const { return state_->settings; }

int HouseAds::LoadRequests(AdFormat format) const {
    // Looks the format up with find, which adds no entry; a format not asked for yet counts as 0.
    auto it = state_->loads.find(format);
    return it == state_->loads.end() ? 0 : it->second;
}
int HouseAds::Shows(AdFormat format) const {
    auto it = state_->shows.find(format);
    return it == state_->shows.end() ? 0 : it->second;
}
GameObject* HouseAds::ShownCard() const { return state_->card.Get(); }
size_t HouseAds::PendingCount() const { return state_->pending.size(); }

// ---- Settings ---------------------------------------------------------------------------------------

bool ReadHouseAdsSettings(const Json& section, const std::string& where, HouseAdsSettings& out, std::string& error) {
    if (!section.is_object()) {
        error = where + ": expected an object";
        return false;
    }
    // All work is done on a copy and moved to out at the very end, so an error halfway leaves out
    // as it was. Absent fields keep whatever out held on entry.
    HouseAdsSettings s = out;
    // Returns true for an absent field, as that is no error. Both limits are allowed values. A
    // FillRate of 1.5 is refused with ".FillRate: 1.500000 is outside 0.000000..1.000000" after
    // the section's name.
    auto number = [&](const char* field, float& target, float lo, float hi) {
        if (!section.contains(field)) return true;
        const Json& v = section[field];
        if (!v.is_number()) {
            error = where + "." + field + ": expected a number";
            return false;
        }
        float f = v.get<float>();
        if (f < lo || f > hi) {
            error = where + "." + field + ": " + std::to_string(f) + " is outside " + std::to_string(lo) + ".." +
                    std::to_string(hi);
            return false;
        }
        target = f;
        return true;
    };
    // A list in the settings replaces the old one as a whole and is not added to it, so an empty
    // list clears the field.
    auto strings = [&](const char* field, std::vector<std::string>& target) {
        if (!section.contains(field)) return true;
        const Json& v = section[field];
        if (!v.is_array()) {
            error = where + "." + field + ": expected a list of strings";
            return false;
        }
        std::vector<std::string> tmp;
        for (size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_string()) {
                error = where + "." + field + "[" + std::to_string(i) + "]: expected a string";
                return false;
            }
            tmp.push_back(v[i].get<std::string>());
        }
        target = std::move(tmp);
        return true;
    };
    // Stops at the first bad field, so error names that one only.
    if (!number("FillRate", s.fillRate, 0.0f, 1.0f) || !number("LoadLatency", s.loadLatency, 0.0f, 60.0f) ||
        !number("InitLatency", s.initLatency, 0.0f, 60.0f) ||
        !number("RewardedSeconds", s.rewardedSeconds, 0.0f, 120.0f))
        return false;
    if (section.contains("ConsentRequired")) {
        if (!section["ConsentRequired"].is_boolean()) {
            error = where + ".ConsentRequired: expected true or false";
            return false;
        }
        s.consentRequired = section["ConsentRequired"].get<bool>();
    }
    if (!strings("Adapters", s.adapters) || !strings("TestAdUnitIds", s.testAdUnitIds)) return false;
    if (section.contains("Cards")) {
        const Json& cards = section["Cards"];
        if (!cards.is_array()) {
            error = where + ".Cards: expected a list";
            return false;
        }
        std::vector<HouseAdCreative> creatives;
        for (size_t i = 0; i < cards.size(); ++i) {
            std::string at = where + ".Cards[" + std::to_string(i) + "]";
            const Json& c = cards[i];
            // Both texts are required, though they may be empty strings. Other keys in the object
            // are ignored.
            if (!c.is_object() || !c.contains("Headline") || !c["Headline"].is_string() || !c.contains("Body") ||
                !c["Body"].is_string()) {
                error = at + ": expected {\"Headline\": text, \"Body\": text}";
                return false;
            }
            creatives.push_back({c["Headline"].get<std::string>(), c["Body"].get<std::string>()});
        }
        // An empty "Cards" list is accepted and leaves no creatives, in which case NextCreative
        // falls back to its built-in card.
        s.creatives = std::move(creatives);
    }
    out = std::move(s);
    return true;
}

}  // namespace sl
