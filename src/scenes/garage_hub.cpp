// The garage hub: the wallet, the timed reward's status and a quick race on every drag strip against
// every opponent model. The real garage, with its car list, shops, story and season menus, replaces
// this scene when it is built.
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

#include <string>
#include <vector>

namespace sl {
namespace {
namespace style = ui::style;

// The scene names the strips are registered and raced under. kSceneTitles holds the captions in
// the same order, and the loop over strips in BuildGarageHub counts to three, so all three places
// change together.
const char* const kDragScenes[] = {"DragTrack", "Runway", "Tunnel"};
const char* const kSceneTitles[] = {"DRAG STRIP", "AIRFIELD RUNWAY", "NIGHT TUNNEL"};
// The strip tab last picked in this run: back from a race, the hub opens on the same strip.
size_t lastStrip = 0;

// Makes one chip of the wallet and returns its value label, which the caller hands to
// CreditManager; the "0" is only the starting text. Chips are 206 wide and set 214 apart, so the
// fourth ends at 642 + 206 = 848, the wallet's width.
Ref<Label> Balance(GameObject* wallet, float x, const std::string& caption, Color color) {
    Sprite* chip = ui::MakePanel(wallet, "Chip" + caption, ui::At(x, 0, 206, 72));
    ui::MakeSprite(chip, "Accent", ui::At(0, 0, 5, 72), color)->cornerRadius = 2;
    ui::MakeLabel(chip, "Caption", ui::At(20, 8, 180, 22), caption, style::kSmallSize - 2, style::kTextDim,
                  TextAlign::Left);
    Label* value =
        ui::MakeLabel(chip, "Value", ui::At(20, 30, 180, 36), "0", style::kHeadingSize, style::kText, TextAlign::Left);
    value->bold = true;
    return value;
}

// One rival on a strip: its full name, badge and rating, and what a win pays.
void QuickRaceTile(GameObject* grid, const CarSpec& car, const std::string& scene, bool open, float x, float y,
                   float width, float height) {
    // Every rival has a tile on every strip, so the name needs both parts to be unique, as in
    // "QuickRace_Runway_4".
    std::string name = "QuickRace_" + scene + "_" + std::to_string(car.index);
    // The button's own caption stays empty, since the labels below are laid out over it.
    Button* button =
        ui::MakeButton(grid, name, ui::At(x, y, width, height), "", open ? style::kPanelRaised : style::kPanel);
    // The race's settings live on the button's own object, so the StartRace message sent to that
    // object finds the QuickRace for this very tile.
    auto* race = button->gameObject()->AddComponent<QuickRace>();
    race->Scene = scene;
    race->EnemyIndex = car.index;
    race->EnemyPR = car.StockPR;
    race->EnemyName = car.DisplayName;
    // Worked out once from the rival's stock rating and kept; the "WIN $" label below prints this
    // same field, so the tile cannot promise another sum than the race was given.
    race->Reward = QuickRace::RewardFor(car.StockPR);
    button->AddOnClick(button->gameObject(), "StartRace");
    Label* carName = ui::MakeLabel(button, "Car", ui::At(20, 14, width - 40, 32), car.DisplayName, style::kBodySize,
                                   open ? style::kText : style::kTextDim, TextAlign::Left);
    // Names differ in length while the tile's width is fixed, so a long one shrinks to stay on its
    // line.
    carName->bold = true;
    carName->shrinkToFit = true;
    ui::MakeLabel(button, "Rating", ui::At(20, 48, width - 40, 24),
                  car.CarName + "  \u00b7  PR " + std::to_string(car.StockPR), style::kSmallSize, style::kTextDim,
                  TextAlign::Left);
    // Anchored to the tile's bottom left, with RACE or CLOSED at the bottom right, so both keep
    // their distance from the lower edge if the tile's height changes.
    ui::MakeLabel(button, "Pays", ui::At(20, 14, 150, 28).Anchor({0, 1}), "WIN $" + std::to_string(race->Reward),
                  style::kBodySize - 2, open ? style::kSuccess : style::kTextDim, TextAlign::Left)
        ->bold = true;
    ui::MakeLabel(button, "Go", ui::At(20, 14, 120, 28).Anchor({1, 1}), open ? "RACE  >" : "CLOSED", style::kSmallSize,
                  open ? style::kAccent : style::kTextDim, TextAlign::Right)
        ->bold = true;
}

// Builds the whole scene in one pass: camera, canvas, wallet, timed reward, then the quick races.
// All three strips get their full grid of tiles up front, and a tab only changes which grid is
// active, so nothing is built on a click.
void BuildGarageHub() {
    EnsureAdObject();

    GameObject* camera = GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<Camera>()->backgroundColor = startlook::kBackdrop;

    GameObject* canvas = ui::MakeSprite(nullptr, "GarageCanvas", ui::Fill(), startlook::kBackdrop)->gameObject();

    // The wallet.
    GameObject* wallet = ui::MakeNode(canvas, "CreditManager", ui::At(24, 24, 848, 72));
    // Sits on the wallet node and is given the four value labels, one per balance.
    auto* credits = wallet->AddComponent<CreditManager>();
    credits->MoneyLabel = Balance(wallet, 0, "MONEY", style::kSuccess);
    credits->GoldLabel = Balance(wallet, 214, "GOLD", style::kGold);
    credits->TokenLabel = Balance(wallet, 428, "TOKENS", startlook::kTokens);
    credits->ModLabel = Balance(wallet, 642, "MOD POINTS", startlook::kModPoints);

    // The timed reward's status button.
    Button* statusButton =
        ui::MakeButton(canvas, "TimeRewardStatus", ui::At(24, 24, 360, 72).Anchor({1, 0}), "", style::kPanelRaised);
    // Added to the button's own object because the click sends ShowStatus there.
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
    // One strip at a time: a tab per strip over a grid of its rivals, weakest first.
    const std::vector<CarSpec>& roster = CarRoster::Game().Cars();
    constexpr int kColumns = 4;
    // The grid starts 16 below the tabs, which end at 204 + 52 = 256. It is 720 - 272 - 24 = 424
    // high, enough for three rows: 3 * 128 + 2 * 16 = 416. A roster that needs a fourth row does
    // not fit.
    constexpr float kGap = 16.0f, kTileHeight = 128.0f, kGridTop = 272.0f;
    // Four columns with three gaps across 1232: (1232 - 48) / 4 = 296.
    const float tileWidth = (1232.0f - kGap * (kColumns - 1)) / kColumns;
    GameObject* tabs = ui::MakeNode(canvas, "StripTabs", ui::At(24, 204, 1232, 52));
    // The click handlers keep copies of these lists after this function has returned, so they hold
    // Refs, which the handlers test before use, and not plain pointers.
    std::vector<Ref<GameObject>> grids;
    std::vector<Ref<Button>> tabButtons;
    for (int r = 0; r < 3; ++r) {
        std::string scene = kDragScenes[r];
        // A strip counts as open when a scene is registered under its name. It decides only the
        // look and the captions here; a closed strip still gets its tab and its tiles.
        bool open = SceneRegistry::Has(scene);
        GameObject* grid = ui::MakeNode(canvas, "Strip" + scene, ui::At(24, kGridTop, 1232, 720 - kGridTop - 24));
        if (!open)
            ui::MakeLabel(grid, "Soon", ui::At(0, -44, 600, 32).Anchor({1, 0}), "THIS STRIP IS NOT OPEN YET",
                          style::kSmallSize, style::kTextDim, TextAlign::Right);
        // Tiles follow the roster's own order and nothing here sorts them, so the "weakest first"
        // text depends on how the roster is ordered.
        for (size_t i = 0; i < roster.size(); ++i) {
            // The remainder gives the column and the quotient the row. Car 5 goes to column 1, row
            // 1: x = 312 and y = 144.
            float x = (tileWidth + kGap) * static_cast<float>(i % kColumns);
            float y = (kTileHeight + kGap) * static_cast<float>(i / kColumns);
            QuickRaceTile(grid, roster[i], scene, open, x, y, tileWidth, kTileHeight);
        }
        // The last row's free slot names the strip, so the grid reads on its own.
        if (!roster.empty() && roster.size() % kColumns != 0) {
            // The roster's size serves as the index of the next free cell: ten cars give column 2,
            // row 2, at x = 624 and y = 288. When the last row is full there is no free cell in it
            // and the card is left out.
            float x = (tileWidth + kGap) * static_cast<float>(roster.size() % kColumns);
            float y = (kTileHeight + kGap) * static_cast<float>(roster.size() / kColumns);
            Sprite* info = ui::MakeSprite(grid, "StripInfo", ui::At(x, y, tileWidth, kTileHeight), style::kTrack);
            info->cornerRadius = style::kButtonRadius;
            ui::MakeLabel(info, "Strip", ui::At(20, 14, tileWidth - 40, 32), kSceneTitles[r], style::kBodySize,
                          open ? style::kAccent : style::kTextDim, TextAlign::Left)
                ->bold = true;
            ui::MakeLabel(info, "Count", ui::At(20, 48, tileWidth - 40, 24),
                          std::to_string(roster.size()) + " RIVALS, WEAKEST FIRST", style::kSmallSize, style::kTextDim,
                          TextAlign::Left);
            ui::MakeLabel(info, "Hint", ui::At(20, 14, tileWidth - 40, 28).Anchor({0, 1}), "Stronger rivals pay more.",
                          style::kSmallSize, style::kTextDim, TextAlign::Left);
        }
        // lastStrip starts at 0 and takes only tab indices, so exactly one grid is active.
        grid->SetActive(static_cast<size_t>(r) == lastStrip);
        grids.push_back(grid);
        Button* tab =
            ui::MakeButton(tabs, "Tab" + scene, ui::At(252.0f * static_cast<float>(r), 0, 240, 52), kSceneTitles[r],
                           static_cast<size_t>(r) == lastStrip ? style::kAccent : style::kPanel);
        tabButtons.push_back(tab);
    }
    // A second loop, because each handler copies both lists. Wired inside the first loop, a
    // handler would know only the strips made before it and could not hide the later ones.
    for (size_t r = 0; r < tabButtons.size(); ++r)
        tabButtons[r]->AddOnClick([grids, tabButtons, r] {
            // Kept outside the scene's objects, so the choice is still there when the hub is built
            // again after a race.
            lastStrip = r;
            for (size_t k = 0; k < grids.size(); ++k) {
                if (grids[k]) grids[k]->SetActive(k == r);
                // Sets the button's colours anew from one base colour, the same two as at building
                // time, so the picked tab alone has the accent.
                if (tabButtons[k]) tabButtons[k]->DeriveColors(k == r ? style::kAccent : style::kPanel);
            }
        });
    // With no cars the tabs still stand over empty grids, so the message explains why there are no
    // rivals.
    if (roster.empty())
        ui::MakeLabel(canvas, "NoCars", ui::Centered(900, 40, 0, 80), "The car roster could not be read.",
                      style::kBodySize, style::kDanger);

    reward->Blocker = RewardMenuBlocker();
}

// A file-scope object: it is constructed during static initialization, and ties the name "Garage"
// to its builder without a call from elsewhere.
SceneRegistrar reg("Garage", &BuildGarageHub);
}  // namespace
}  // namespace sl
