#include "scenes/persistent_objects.h"

#include <string>
#include <vector>

#include "ads/ad_manager.h"
#include "ads/app_open_ad_controller.h"
#include "career/reward_timer.h"
#include "core/game_settings.h"
#include "platform/core/content.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "core/widget_text.h"
#include "scenes/start_widgets.h"

namespace sl {
namespace {
using namespace startui;

// The first nine cars of the roster take part in the timed reward's draw.
void ReadRewardCars(RewardTimer* timer) {
    for (const RosterCar& car : ReadRosterCars()) {
        if (car.index >= 9) break;
        timer->CarNames.push_back(car.CarName);
        timer->CarDisplayName.push_back(car.DisplayName);
    }
}

GameObject* Notice(const char* name, GameObject* parent, const std::string& text) {
    GameObject* n = Panel(name, parent, {880, 24, 376, 64}, kPanelRaised);
    Panel("Stripe", n, {880, 24, 6, 64}, kAccent);
    Text("Text", n, {900, 24, 350, 64}, text, 20, kText, Align::Left);
    n->SetActive(false);
    return n;
}

GameObject* BottomBar(const char* name, GameObject* parent, Ref<Label>& timerLabel) {
    GameObject* bar = Panel(name, parent, {440, 676, 400, 40}, kShade);
    Text("Caption", bar, {456, 676, 200, 40}, "TIMED REWARD", 18, kMuted, Align::Left);
    timerLabel = Text("Timer", bar, {640, 676, 184, 40}, "15:00:00", 22, kAccent, Align::Right);
    bar->SetActive(false);
    return bar;
}
}  // namespace

std::vector<RosterCar> ReadRosterCars() {
    std::vector<RosterCar> out;
    Json doc;
    std::string error;
    const std::string path = ContentPath("cars.json");
    if (!LoadJsonFile(path, doc, error)) {
        Log::Error(error);
        return out;
    }
    if (!doc.is_object() || !doc.contains("cars") || !doc["cars"].is_array()) {
        Log::Error(path + ": cars: expected a list");
        return out;
    }
    const Json& cars = doc["cars"];
    for (size_t i = 0; i < cars.size(); ++i) {
        const Json& c = cars[i];
        RosterCar car;
        car.index = static_cast<int>(i);
        if (!c.is_object() || !c.contains("CarName") || !c["CarName"].is_string()) {
            Log::Error(path + ": cars[" + std::to_string(i) + "].CarName: expected a text");
            return {};
        }
        car.CarName = c["CarName"].get<std::string>();
        car.DisplayName = c.contains("DisplayName") && c["DisplayName"].is_string() ? c["DisplayName"].get<std::string>() : car.CarName;
        car.StockPR = c.contains("StockPR") && c["StockPR"].is_number_integer() ? c["StockPR"].get<int>() : 0;
        out.push_back(car);
    }
    return out;
}

GameObject* EnsureAdObject() {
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
    GameObject* root = Canvas("RewardSystem");
    DontDestroyOnLoad(root);
    auto* timer = root->AddComponent<RewardTimer>();
    timer->CompletedColor = kGreen;
    timer->NotCompletedColor = Color{0.32f, 0.34f, 0.40f, 1.0f};

    // The reward menu: the four tasks and the countdown or the claim button.
    GameObject* menu = Panel("RewardMenu", root, {0, 0, 1280, 720}, kShade);
    GameObject* card = Panel("Card", menu, {340, 110, 600, 500}, kPanel);
    Panel("Accent", card, {340, 110, 600, 6}, kAccent);
    Text("Title", card, {370, 134, 540, 44}, "TIMED REWARD", 34, kText, Align::Left);
    Text("Subtitle", card, {370, 178, 540, 28}, "Finish all four tasks to claim a random blueprint.", 18, kMuted,
         Align::Left);
    Text("StatusCaption", card, {640, 134, 170, 44}, "STATUS", 16, kMuted, Align::Right);
    timer->RewardMenuTextLabel = Text("Status", card, {814, 134, 100, 44}, "15:00:00", 22, kAccent, Align::Right);
    const char* tasks[] = {"Let the 15-minute countdown run out", "Finish a car series race", "Finish an online race",
                           "Watch two reward videos"};
    for (int i = 0; i < 4; ++i) {
        float y = 226.0f + 58.0f * static_cast<float>(i);
        Panel("TaskRow" + std::to_string(i), card, {370, y, 540, 48}, kPanelRaised);
        timer->DoneIcons.push_back(Panel("DoneIcon" + std::to_string(i), card, {384, y + 12, 24, 24}, timer->NotCompletedColor));
        Text("Task" + std::to_string(i), card, {424, y, 470, 48}, tasks[i], 20, kText, Align::Left);
    }
    GameObject* timerBase = Panel("TimerBase", card, {370, 468, 540, 64}, kPanelRaised);
    Text("Caption", timerBase, {390, 468, 260, 64}, "NEXT REWARD IN", 18, kMuted, Align::Left);
    timer->TextLabel = Text("Countdown", timerBase, {650, 468, 240, 64}, "15:00:00", 34, kText, Align::Right);
    timer->TimerBase = timerBase;
    timer->ClaimButton = ActionButton("ClaimButton", card, {370, 468, 540, 64}, "CLAIM YOUR BLUEPRINT", timer, "ClaimReward");
    timer->ClaimButton->SetActive(false);
    ActionButton("CloseButton", card, {740, 548, 170, 44}, "CLOSE", timer, "HideMenu", false);
    timer->RewardMenu = menu;
    menu->SetActive(false);

    // The claim menu: what the draw gave.
    GameObject* claim = Panel("ClaimMenu", root, {0, 0, 1280, 720}, kShade);
    GameObject* popup = Panel("ClaimMenuPopup", claim, {390, 150, 500, 420}, kPanel);
    Panel("Accent", popup, {390, 150, 500, 6}, kAccent);
    Text("Title", popup, {390, 174, 500, 40}, "BLUEPRINT DRAW", 30, kText);
    timer->UnknownIcon = Panel("UnknownIcon", popup, {580, 236, 120, 120}, kPanelRaised);
    Text("Mark", timer->UnknownIcon.Get(), {580, 236, 120, 120}, "?", 64, kMuted);
    timer->CarDetails = Text("CarDetails", popup, {410, 372, 460, 40}, "", 26, kAccent);
    ReadRewardCars(timer);
    for (size_t i = 0; i < timer->CarNames.size(); ++i) {
        GameObject* icon = Panel("CarIcon" + std::to_string(i), popup, {580, 236, 120, 120}, kAccentDim);
        Text("Name", icon, {580, 236, 120, 120}, timer->CarNames[i], 26, kText);
        icon->SetActive(false);
        timer->CarIcons.push_back(icon);
    }
    GameObject* notFound = Panel("NotFound", popup, {410, 236, 460, 176}, kPanelRaised);
    Text("Line1", notFound, {410, 270, 460, 40}, "NO BLUEPRINT THIS TIME", 26, kText);
    Text("Line2", notFound, {410, 316, 460, 40}, "That car's blueprints are all collected.", 18, kMuted);
    notFound->SetActive(false);
    timer->NotFound = notFound;
    ActionButton("NextCycle", popup, {490, 486, 300, 56}, "START THE NEXT CYCLE", timer, "ActivateReward");
    timer->ClaimMenu = claim;
    timer->ClaimMenuPopup = popup;
    claim->SetActive(false);

    // Notifications and the race screens' bottom bars.
    timer->ActivatedNotify = Notice("ActivatedNotify", root, "TIMED REWARD STARTED");
    timer->TaskCompleted = Notice("TaskCompleted", root, "COUNTDOWN TASK DONE");
    timer->VideoAdsCompleted = Notice("VideoAdsCompleted", root, "VIDEO TASK DONE");
    timer->CarSeriesCompleted = Notice("CarSeriesCompleted", root, "SERIES RACE TASK DONE");
    timer->MultiplayerCompleted = Notice("MultiplayerCompleted", root, "ONLINE RACE TASK DONE");
    timer->ReadyToClaim = Notice("ReadyToClaim", root, "YOUR REWARD IS READY TO CLAIM");
    timer->BottomBase = BottomBar("BottomBase", root, timer->BottomTimer);
    timer->RaceBottomBase = BottomBar("RaceBottomBase", root, timer->RaceBottomTimer);
    return root;
}

}  // namespace sl
