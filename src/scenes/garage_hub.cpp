// The garage hub: the wallet, the timed reward's status and a quick race on every drag strip against
// every opponent model. The real garage, with its car list, shops, story and season menus, replaces
// this scene when it is built.
#include <string>

#include "career/time_reward_manager.h"
#include "core/credit_manager.h"
#include "core/quick_race.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "core/widget_text.h"
#include "scenes/persistent_objects.h"
#include "scenes/start_widgets.h"

namespace sl {
namespace {
using namespace startui;

const char* const kDragScenes[] = {"DragTrack", "Runway", "Tunnel"};
const char* const kSceneTitles[] = {"DRAG STRIP", "AIRFIELD RUNWAY", "NIGHT TUNNEL"};

Ref<Label> Balance(GameObject* parent, float x, const std::string& caption, Color color) {
    Panel("Chip" + caption, parent, {x, 24, 200, 64}, kPanel);
    Panel("ChipAccent" + caption, parent, {x, 24, 4, 64}, color);
    Text("Caption" + caption, parent, {x + 16, 28, 180, 22}, caption, 14, kMuted, Align::Left);
    return Text("Value" + caption, parent, {x + 16, 50, 180, 34}, "0", 26, kText, Align::Left);
}

void BuildGarageHub() {
    EnsureAdObject();
    EnsureRewardSystem();

    GameObject* camera = GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<Camera>()->backgroundColor = kBackdrop;

    GameObject* canvas = Canvas("GarageCanvas");
    Panel("Backdrop", canvas, {0, 0, 1280, 720}, kBackdrop);

    // The wallet.
    GameObject* wallet = GameObject::Create("CreditManager", canvas);
    auto* credits = wallet->AddComponent<CreditManager>();
    credits->MoneyLabel = Balance(wallet, 24, "MONEY", kGreen);
    credits->GoldLabel = Balance(wallet, 236, "GOLD", Color{1.0f, 0.8f, 0.2f, 1.0f});
    credits->TokenLabel = Balance(wallet, 448, "TOKENS", Color{0.35f, 0.65f, 1.0f, 1.0f});
    credits->ModLabel = Balance(wallet, 660, "MOD POINTS", Color{0.75f, 0.45f, 1.0f, 1.0f});

    // The timed reward's status button.
    GameObject* status = GameObject::Create("TimeRewardStatus", canvas);
    auto* reward = status->AddComponent<TimeRewardManager>();
    Panel("StatusBack", status, {904, 24, 352, 64}, kPanelRaised);
    Panel("StatusAccent", status, {904, 24, 352, 4}, kAccent);
    reward->CheckLabel = Text("CheckLabel", status, {920, 28, 180, 58}, "CHECK STATUS", 20, kText, Align::Left);
    reward->StatusTimerLabel = Text("StatusTimerLabel", status, {1100, 28, 140, 58}, "15:00:00", 24, kAccent, Align::Right);
    ActionButton("StatusButton", status, {904, 24, 352, 64}, "", reward, "ShowStatus", false);

    // Quick races.
    Text("QuickTitle", canvas, {24, 112, 800, 40}, "QUICK RACES", 30, kText, Align::Left);
    Text("QuickNote", canvas, {24, 150, 1232, 26},
         "Pick a strip and a rival. Your car is the one you chose in the garage; a win pays the cash shown.", 16,
         kMuted, Align::Left);
    const std::vector<RosterCar> roster = ReadRosterCars();
    const int columns = roster.empty() ? 1 : static_cast<int>(roster.size());
    const float gap = 6.0f;
    const float width = (1232.0f - gap * static_cast<float>(columns - 1)) / static_cast<float>(columns);
    for (int row = 0; row < 3; ++row) {
        float y = 192.0f + 168.0f * static_cast<float>(row);
        std::string scene = kDragScenes[row];
        bool open = SceneRegistry::Has(scene);
        Text("Strip" + scene, canvas, {24, y, 600, 32}, kSceneTitles[row], 22, open ? kAccent : kMuted, Align::Left);
        if (!open) Text("Soon" + scene, canvas, {640, y, 616, 32}, "THIS STRIP IS NOT OPEN YET", 16, kMuted, Align::Right);
        int column = 0;
        for (const RosterCar& car : roster) {
            float x = 24.0f + (width + gap) * static_cast<float>(column++);
            std::string name = "QuickRace_" + scene + "_" + std::to_string(car.index);
            GameObject* tile = GameObject::Create(name, canvas);
            auto* race = tile->AddComponent<QuickRace>();
            race->Scene = scene;
            race->EnemyIndex = car.index;
            race->EnemyPR = car.StockPR;
            race->EnemyName = car.DisplayName;
            race->Reward = QuickRace::RewardFor(car.StockPR);
            ActionButton("Button", tile, {x, y + 40, width, 112}, "", race, "StartRace", open);
            Text("Car", tile, {x, y + 52, width, 30}, car.CarName, 20, kText);
            Text("Rating", tile, {x, y + 84, width, 24}, "PR " + std::to_string(car.StockPR), 16, kMuted);
            Text("Pays", tile, {x, y + 110, width, 24}, "$" + std::to_string(race->Reward), 16, kGreen);
        }
    }

    // The timed reward's menu blocks the garage while it is open.
    reward->Blocker = Blocker("InputBlocker", canvas);
    reward->Blocker->SetActive(false);
}

SceneRegistrar reg("Garage", &BuildGarageHub);
}  // namespace
}  // namespace sl
