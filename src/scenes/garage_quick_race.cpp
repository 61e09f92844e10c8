// The main menu's quick races: a drag race on any strip against any rival, started at once and never
// counted as a story mission.
#include "core/car_roster.h"
#include "core/quick_race.h"
#include "menus/close_button.h"
#include "menus/garage_refs.h"
#include "platform/core/engine.h"
#include "platform/ui/back_action.h"
#include "scenes/garage_screens.h"
#include "scenes/garage_ui.h"

#include <string>
#include <vector>

namespace sl::garagescreens {
namespace {
namespace style = ui::style;

// Runs parallel to kSceneTitles: the same index picks the scene, its title and its tab, and
// lastStrip is such an index. The loop in BuildQuickRacePopUp counts to 3 as a plain number, so a
// new strip needs all three places changed.
const char* const kDragScenes[] = {"DragTrack", "Runway", "Tunnel"};
const char* const kSceneTitles[] = {"DRAG STRIP", "AIRFIELD RUNWAY", "NIGHT TUNNEL"};
// The strip tab last picked in this run: back from a race, the pop-up opens on the same strip.
size_t lastStrip = 0;

void QuickRaceTile(GameObject* grid, const RosterCar& car, const std::string& scene, bool open, float x, float y,
                   float width, float height) {
    // Scene and roster index together keep the names apart, since each car has a tile on every
    // strip.
    std::string name = "QuickRace_" + scene + "_" + std::to_string(car.index);
    Button* button = ui::MakeButton(grid, name, ui::At(x, y, width, height), "", open ? style::kPanel : style::kTrack);
    auto* race = button->gameObject()->AddComponent<QuickRace>();
    race->Scene = scene;
    race->EnemyIndex = car.index;
    race->EnemyPR = car.StockPR;
    race->EnemyName = car.DisplayName;
    // The reward follows from the rival's stock rating and is stored on the component; the "WIN $"
    // label below reads it back from there, so the sum shown cannot differ from the one stored.
    race->Reward = QuickRace::RewardFor(car.StockPR);
    button->AddOnClick(button->gameObject(), "StartRace");
    Label* carName = ui::MakeLabel(button, "Car", ui::At(16, 10, width - 32, 28), car.DisplayName, style::kBodySize - 2,
                                   open ? style::kText : style::kTextDim, TextAlign::Left);
    carName->bold = true;
    carName->shrinkToFit = true;
    ui::MakeLabel(button, "Rating", ui::At(16, 38, width - 32, 20),
                  car.CarName + "  \u00b7  PR " + std::to_string(car.StockPR), style::kSmallSize - 2, style::kTextDim,
                  TextAlign::Left);
    ui::MakeLabel(button, "Pays", ui::At(16, 10, 150, 24).Anchor({0, 1}), "WIN $" + std::to_string(race->Reward),
                  style::kSmallSize, open ? style::kSuccess : style::kTextDim, TextAlign::Left)
        ->bold = true;
    ui::MakeLabel(button, "Go", ui::At(16, 10, 110, 24).Anchor({1, 1}), open ? "RACE  >" : "CLOSED",
                  style::kSmallSize - 2, open ? style::kAccent : style::kTextDim, TextAlign::Right)
        ->bold = true;
}

}  // namespace

void BuildQuickRacePopUp(GarageRefs& g, GarageMenus& m) {
    Sprite* card = nullptr;
    m.quickRacePopUp = garageui::PopUp(g.canvas, "QuickRacePopUp", 1200, 560, "QUICK RACE", &card);
    ui::MakeLabel(card, "Note", ui::At(24, 58, 800, 22),
                  "Pick a strip and a rival. You race the car chosen in the garage; a win pays the cash shown. "
                  "PRACTICE LANE: the strip alone, for nothing.",
                  style::kSmallSize, style::kTextDim, TextAlign::Left);
    Button* close = ui::MakeButton(card, "CloseButton", ui::At(20, 20, 150, 52).Anchor({1, 0}), "CLOSE", style::kPanel);
    close->gameObject()->AddComponent<CloseButton>()->myMain = m.quickRacePopUp;
    close->AddOnClick(close->gameObject(), "OnClick");
    ui::SetBackButton(close);

    const std::vector<RosterCar>& roster = CarRoster::Game().Cars();
    constexpr int kColumns = 4;
    constexpr float kGap = 12, kTileHeight = 100, kGridTop = 160, kWidth = 1152;
    // Four columns have three gaps between them: (1152 - 36) / 4 = 279 per tile.
    const float tileWidth = (kWidth - kGap * (kColumns - 1)) / kColumns;
    GameObject* tabs = ui::MakeNode(card, "StripTabs", ui::At(24, 96, kWidth, 48));
    std::vector<Ref<GameObject>> grids;
    std::vector<Ref<Button>> tabButtons;
    // Every strip's grid is built up front, closed ones included, so changing tabs later is just a
    // matter of showing and hiding.
    for (size_t r = 0; r < 3; ++r) {
        std::string scene = kDragScenes[r];
        bool open = SceneRegistry::Has(scene);
        // The height comes to 560 - 160 - 24 = 376. Three rows take 3 * 112 - 12 = 324, so twelve
        // cars fit, while a fourth row would end at 436.
        GameObject* grid = ui::MakeNode(card, "Strip" + scene, ui::At(24, kGridTop, kWidth, 560 - kGridTop - 24));
        if (!open)
            ui::MakeLabel(grid, "Soon", ui::At(0, -40, 600, 28).Anchor({1, 0}), "THIS STRIP IS NOT OPEN YET",
                          style::kSmallSize, style::kTextDim, TextAlign::Right);
        // Fills row by row: car 5 lands in column 1, row 1, at x = 291 and y = 112.
        for (size_t i = 0; i < roster.size(); ++i)
            QuickRaceTile(grid, roster[i], scene, open, (tileWidth + kGap) * static_cast<float>(i % kColumns),
                          (kTileHeight + kGap) * static_cast<float>(i / kColumns), tileWidth, kTileHeight);
        // The same test picks the tab's colour below, so the visible grid and the lit tab agree
        // from the start.
        grid->SetActive(r == lastStrip);
        grids.push_back(grid);
        tabButtons.push_back(ui::MakeButton(tabs, "Tab" + scene, ui::At(240.0f * static_cast<float>(r), 0, 228, 48),
                                            kSceneTitles[r], r == lastStrip ? style::kAccent : style::kPanel));
    }
    // A second loop, because each handler takes copies of both lists. Were it added while the
    // lists were still growing, the first tab would know only the first grid and could not hide
    // the others.
    for (size_t r = 0; r < tabButtons.size(); ++r)
        tabButtons[r]->AddOnClick([grids, tabButtons, r] {
            lastStrip = r;
            for (size_t k = 0; k < grids.size(); ++k) {
                // The handler outlives this function and holds references, so each one is tested
                // before use in case its object is gone.
                if (grids[k]) grids[k]->SetActive(k == r);
                if (tabButtons[k]) tabButtons[k]->DeriveColors(k == r ? style::kAccent : style::kPanel);
            }
        });
    // The practice lane on the strip whose tab is chosen: the garage's car alone, for nothing.
    Button* practice = ui::MakeButton(card, "PracticeLane", ui::At(24, 96, 260, 48).Anchor({1, 0}), "PRACTICE LANE",
                                      style::kAccentAlt);
    // Captures nothing: lastStrip is a file-level variable read at the moment of the click, so the
    // button follows the tab chosen by then. A scene that is not registered makes the click do
    // nothing.
    practice->AddOnClick([] {
        if (SceneRegistry::Has(kDragScenes[lastStrip])) QuickRace::StartPractice(kDragScenes[lastStrip]);
    });
    // With no cars the loops above leave the grids empty, and this line tells the player why.
    if (roster.empty())
        ui::MakeLabel(card, "NoCars", ui::Centered(900, 40, 0, 60), "The car roster could not be read.",
                      style::kBodySize, style::kDanger);
}

}  // namespace sl::garagescreens
