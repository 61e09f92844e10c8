// The garage hub: the wallet, the timed reward's status and a quick race on every drag strip against
// every opponent model. The real garage, with its car list, shops, story and season menus, replaces
// this scene when it is built.
#include <string>

#include "career/time_reward_manager.h"
#include "core/car_roster.h"
#include "core/credit_manager.h"
#include "core/quick_race.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/ui/layout.h"
#include "scenes/persistent_objects.h"
#include "scenes/start_look.h"

namespace sl {
namespace {
namespace style = ui::style;

const char* const kDragScenes[] = {"DragTrack", "Runway", "Tunnel"};
const char* const kSceneTitles[] = {"DRAG STRIP", "AIRFIELD RUNWAY", "NIGHT TUNNEL"};

Ref<Label> Balance(GameObject* wallet, float x, const std::string& caption, Color color) {
    Sprite* chip = ui::MakePanel(wallet, "Chip" + caption, ui::At(x, 0, 206, 72));
    ui::MakeSprite(chip, "Accent", ui::At(0, 0, 5, 72), color)->cornerRadius = 2;
    ui::MakeLabel(chip, "Caption", ui::At(20, 8, 180, 22), caption, style::kSmallSize - 2, style::kTextDim, TextAlign::Left);
    Label* value = ui::MakeLabel(chip, "Value", ui::At(20, 30, 180, 36), "0", style::kHeadingSize, style::kText, TextAlign::Left);
    value->bold = true;
    return value;
}

void QuickRaceTile(GameObject* row, const CarSpec& car, const std::string& scene, bool open, float x, float width) {
    std::string name = "QuickRace_" + scene + "_" + std::to_string(car.index);
    Button* button = ui::MakeButton(row, name, ui::At(x, 40, width, 108), "", open ? style::kPanelRaised : style::kPanel);
    auto* race = button->gameObject()->AddComponent<QuickRace>();
    race->Scene = scene;
    race->EnemyIndex = car.index;
    race->EnemyPR = car.StockPR;
    race->EnemyName = car.DisplayName;
    race->Reward = QuickRace::RewardFor(car.StockPR);
    button->AddOnClick(button->gameObject(), "StartRace");
    Label* carName = ui::MakeLabel(button, "Car", ui::At(0, 12, width, 30).Anchor({0.5f, 0}), car.CarName,
                                   style::kBodySize, open ? style::kText : style::kTextDim);
    carName->bold = true;
    carName->shrinkToFit = true;
    ui::MakeLabel(button, "Rating", ui::At(0, 44, width, 24).Anchor({0.5f, 0}), "PR " + std::to_string(car.StockPR),
                  style::kSmallSize, style::kTextDim);
    ui::MakeLabel(button, "Pays", ui::At(0, 70, width, 24).Anchor({0.5f, 0}), "$" + std::to_string(race->Reward),
                  style::kSmallSize, open ? style::kSuccess : style::kTextDim);
}

void BuildGarageHub() {
    EnsureAdObject();

    GameObject* camera = GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<Camera>()->backgroundColor = startlook::kBackdrop;

    GameObject* canvas = ui::MakeSprite(nullptr, "GarageCanvas", ui::Fill(), startlook::kBackdrop)->gameObject();

    // The wallet.
    GameObject* wallet = ui::MakeNode(canvas, "CreditManager", ui::At(24, 24, 848, 72));
    auto* credits = wallet->AddComponent<CreditManager>();
    credits->MoneyLabel = Balance(wallet, 0, "MONEY", style::kSuccess);
    credits->GoldLabel = Balance(wallet, 214, "GOLD", style::kGold);
    credits->TokenLabel = Balance(wallet, 428, "TOKENS", startlook::kTokens);
    credits->ModLabel = Balance(wallet, 642, "MOD POINTS", startlook::kModPoints);

    // The timed reward's status button.
    Button* statusButton = ui::MakeButton(canvas, "TimeRewardStatus", ui::At(24, 24, 360, 72).Anchor({1, 0}), "",
                                          style::kPanelRaised);
    auto* reward = statusButton->gameObject()->AddComponent<TimeRewardManager>();
    statusButton->AddOnClick(statusButton->gameObject(), "ShowStatus");
    ui::MakeLabel(statusButton, "Caption", ui::At(20, 8, 200, 22), "TIMED REWARD", style::kSmallSize - 2,
                  style::kTextDim, TextAlign::Left);
    reward->CheckLabel = ui::MakeLabel(statusButton, "CheckLabel", ui::At(20, 30, 200, 36), "CHECK STATUS",
                                       style::kBodySize, style::kText, TextAlign::Left);
    reward->CheckLabel->bold = true;
    reward->StatusTimerLabel = ui::MakeLabel(statusButton, "StatusTimerLabel", ui::At(20, 0, 140, 72).Anchor({1, 0}),
                                             "15:00:00", style::kHeadingSize - 4, style::kAccent, TextAlign::Right);

    // Quick races.
    Label* title = ui::MakeLabel(canvas, "QuickTitle", ui::At(24, 124, 800, 40), "QUICK RACES", style::kHeadingSize,
                                 style::kText, TextAlign::Left);
    title->bold = true;
    ui::MakeLabel(canvas, "QuickNote", ui::At(24, 162, 1232, 26),
                  "Pick a strip and a rival. You race the car chosen in the garage; a win pays the cash shown.",
                  style::kSmallSize, style::kTextDim, TextAlign::Left);
    const std::vector<CarSpec>& roster = CarRoster::Game().Cars();
    const int columns = roster.empty() ? 1 : static_cast<int>(roster.size());
    const float gap = 8.0f;
    const float width = (1232.0f - gap * static_cast<float>(columns - 1)) / static_cast<float>(columns);
    for (int r = 0; r < 3; ++r) {
        std::string scene = kDragScenes[r];
        bool open = SceneRegistry::Has(scene);
        GameObject* row = ui::MakeNode(canvas, "Strip" + scene, ui::At(24, 200.0f + 170.0f * static_cast<float>(r), 1232, 156));
        Label* strip = ui::MakeLabel(row, "Title", ui::At(0, 0, 600, 32), kSceneTitles[r], style::kBodySize,
                                     open ? style::kAccent : style::kTextDim, TextAlign::Left);
        strip->bold = true;
        if (!open)
            ui::MakeLabel(row, "Soon", ui::At(0, 0, 600, 32).Anchor({1, 0}), "THIS STRIP IS NOT OPEN YET",
                          style::kSmallSize, style::kTextDim, TextAlign::Right);
        for (size_t i = 0; i < roster.size(); ++i)
            QuickRaceTile(row, roster[i], scene, open, (width + gap) * static_cast<float>(i), width);
    }
    if (roster.empty())
        ui::MakeLabel(canvas, "NoCars", ui::Centered(900, 40, 0, 80), "The car roster could not be read.",
                      style::kBodySize, style::kDanger);

    // The timed reward's screens go over everything else.
    reward->Blocker = BuildRewardScreens();
}

SceneRegistrar reg("Garage", &BuildGarageHub);
}  // namespace
}  // namespace sl
