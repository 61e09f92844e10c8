/*
 * Creates the objects that outlast a scene change, each on first request. Both Ensure functions
 * look for a root object by name, return it if found, and otherwise build it, fill its components
 * from the settings or the car roster and mark it to survive loads. The name is thus what prevents
 * a second copy.
 */
#include "scenes/persistent_objects.h"

#include "ads/ad_manager.h"
#include "ads/app_open_ad_controller.h"
#include "career/reward_timer.h"
#include "core/car_roster.h"
#include "core/game_settings.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/style.h"
#include "scenes/reward_screens.h"
#include "scenes/start_look.h"

namespace sl {

GameObject* EnsureAdObject() {
    // The same string is used to find and to create the object; if the two differed, each call
    // would make another one.
    if (GameObject* existing = Engine::Current().FindRoot("Interstitial Ad")) return existing;
    const GameSettings& settings = GameSettings::Get();
    GameObject* obj = GameObject::Create("Interstitial Ad");
    auto* ads = obj->AddComponent<AdManager>();
    ads->FullScreenID = settings.Ads.FullScreenID;
    ads->TestID = settings.Ads.FullScreenTestID;
    ads->TestAds = settings.Ads.TestAds;
    auto* appOpen = obj->AddComponent<AppOpenAdController>();
    appOpen->AppOpenID = settings.Ads.AppOpenUnit();
    DontDestroyOnLoad(obj);
    return obj;
}

GameObject* EnsureRewardSystem() {
    if (GameObject* existing = Engine::Current().FindRoot("RewardSystem")) return existing;
    GameObject* root = GameObject::Create("RewardSystem");
    DontDestroyOnLoad(root);
    auto* timer = root->AddComponent<RewardTimer>();
    timer->CompletedColor = ui::style::kSuccess;
    timer->NotCompletedColor = startlook::kTaskOpen;
    // The first nine cars of the roster take part in the draw.
    for (const RosterCar& car : CarRoster::Game().Cars()) {
        // Stops at the first index of 9 or more, which relies on the roster being in index order.
        // Indexes 0 to 8 are taken.
        if (car.index >= 9) break;
        timer->CarNames.push_back(car.CarName);
        timer->CarDisplayName.push_back(car.DisplayName);
    }
    // Has to follow the loop above: the claim menu makes one icon per entry of CarNames, so an
    // empty list would give no icons.
    BuildRewardScreens(*timer);
    return root;
}

GameObject* RewardMenuBlocker() {
    auto* timer = EnsureRewardSystem()->GetComponent<RewardTimer>();
    return timer ? timer->InputBlocker.Get() : nullptr;
}

}  // namespace sl
