// The garage car list, the car selection list, the story menu's car tile and the select button.
#include "core/car_roster.h"
#include "garage/car_locked.h"
#include "garage/car_manager.h"
#include "garage/select_car.h"
#include "garage/select_ride.h"
#include "platform/core/game_object.h"
#include "platform/ui/layout.h"
#include "scenes/garage_car_look.h"
#include "scenes/garage_car_panels.h"

namespace sl::garage {
namespace {
namespace style = ui::style;

constexpr float kTileH = 150.0f;
// The subtitle made by MakeScreen ends at 42 + 26 = 68, so the tiles start 16 below it.
constexpr float kGridTop = 84.0f;

// Adds five hidden stars from left to right, so that index k in CarStarsSprites is the star at
// position k. With x 14 and size 22 they stand at 14, 40, 66, 92 and 118. Appending in another
// order would light the wrong stars for any code that counts from the front.
void MakeStars(GameObject* tile, CarLocked* e, float x, float y, float size) {
    for (int k = 0; k < 5; ++k) {
        Sprite* star = ui::MakeSprite(tile, "Star" + std::to_string(k), ui::At(x + k * (size + 4), y, size, size),
                                      carlook::kStarOff, carlook::StarImage());
        star->gameObject()->SetActive(false);
        e->CarStarsSprites.push_back(star->gameObject());
    }
}

// The rating badge of a built car.
void MakeRatingBadge(GameObject* tile, CarLocked* e) {
    // The anchor at the right edge keeps the badge in the tile's top right corner whatever the
    // tile's width.
    Sprite* base = ui::MakeSprite(tile, "PR_Base", ui::At(12, 12, 96, 30).Anchor({1, 0}), Color{0, 0, 0, 0.35f});
    base->cornerRadius = 15;
    ui::MakeLabel(base, "Caption", ui::At(12, 0, 30, 30), "PR", style::kSmallSize - 3, style::kTextDim,
                  TextAlign::Left);
    Label* pr = ui::MakeLabel(base, "CarPR_Label", ui::At(10, 0, 56, 30).Anchor({1, 0}), "0", style::kBodySize - 2,
                              style::kGold, TextAlign::Right);
    pr->bold = true;
    e->CarPR_Label = pr;
    e->PR_Base = base->gameObject();
    // Hiding the base hides its caption and number as well. The entry keeps both the base and the
    // label, so the number can be set apart from showing the badge.
    base->gameObject()->SetActive(false);
}

// Makes one tile for either list. The selection flag changes just isSelection and the look of the
// build badge; the rest is the same. GarageMain and CarsMain are not set here but by BuildRoster,
// so a new caller must fill them in too. The returned component belongs to its tile.
CarLocked* MakeEntry(GameObject* grid, const RosterCar& car, const CarPanelContext& c, bool selection, float x,
                     float y) {
    Sprite* base =
        carlook::MakeTile(grid, "Car_" + car.CarName, ui::At(x, y, carlook::kTileWidth, kTileH), carlook::kNotFound);
    GameObject* tile = base->gameObject();
    auto* e = tile->AddComponent<CarLocked>();
    e->CarName = car.CarName;
    e->CarIndex = car.index;
    e->TotalBluePrints = car.TotalBluePrints;
    // The figures copied here are the roster's stock values, not those of a tuned car.
    e->CarPR = car.StockPR;
    e->CarTopSpeed = car.TopSpeed;
    e->CarAccel = car.Accel;
    e->CarNitro = car.Nitro;
    e->CarStars = car.CarStars;
    e->SignatureCar = car.SignatureCar;
    e->isSelection = selection;
    e->ButtonBase = base;
    e->FoundColor = carlook::kFound;
    e->NotFoundColor = carlook::kNotFound;
    e->BuiltColor = carlook::kBuilt;
    e->LockedColor = carlook::kLockedIcon;
    e->LabelColor = style::kTextDim;
    e->StarColor = style::kGold;
    e->CarIcon = ui::MakeSprite(tile, "CarIcon", ui::At(10, 10, 140, 63), Color::White(), carlook::CarImage(car));
    Label* name = ui::MakeLabel(tile, "CarLabel", ui::At(14, 80, carlook::kTileWidth - 28, 28), car.DisplayName,
                                style::kBodySize, style::kText, TextAlign::Left);
    name->bold = true;
    name->shrinkToFit = true;
    e->CarLabel = name;
    // The blueprint count and the stars take the same strip at the bottom left. The text starts
    // empty and the stars start hidden, so whatever shows one should clear the other.
    e->BluePrintsLabel = ui::MakeLabel(tile, "BluePrintsLabel", ui::At(14, 112, 160, 26), "", style::kSmallSize,
                                       style::kTextDim, TextAlign::Left);
    MakeStars(tile, e, 14, 114, 22);
    MakeRatingBadge(tile, e);
    // Makes a badge that starts hidden, so a new tile shows no state until something switches one
    // on.
    auto badge = [&](const char* n, const char* caption, Color color, Color text, ui::Place place) {
        GameObject* b = carlook::MakeBadge(tile, n, place, caption, color, text)->gameObject();
        b->SetActive(false);
        return b;
    };
    // The searching and build badges share this corner and would cover each other if both were
    // active.
    const ui::Place corner = ui::At(12, 12, 128, 28).Anchor({1, 1});
    e->SearchButton = badge("SearchButton", "SEARCHING", Color{1, 1, 1, 0.08f}, style::kTextDim, corner);
    // Cars are built from the garage list; the selection list only says that one is ready.
    e->BuildIcon = selection
                       ? badge("BuildIcon", "READY TO BUILD", Color{1, 0.45f, 0.05f, 0.2f}, style::kAccent, corner)
                       : badge("BuildIcon", "TAP TO BUILD", style::kAccent, style::kText, corner);
    e->TestDriveIcon = badge("TestDriveIcon", "TEST DRIVE", Color{0, 0.78f, 1, 0.18f}, style::kAccentAlt,
                             ui::At(12, 12, 112, 26).Anchor({1, 0}));
    e->myPrompt = nullptr;
    // These pointers are passed on unchecked. The story and customization screens may be null, as
    // the builders further down allow for.
    e->ButtonEffect = c.buttonEffect;
    e->CustomizationMain = c.customizationMain;
    e->StoryMain = c.storyMain;
    e->carManager = c.carManager;
    e->backButton = c.backButton;
    Button* button = carlook::MakeTileButton(tile);
    button->AddOnClick(tile, "OnClick");
    return e;
}

// The free slot after the last car explains the list.
void HintCard(GameObject* grid, size_t slot, const std::string& heading, const std::string& text) {
    // Slots count from zero, so the roster's size is the first free one: 7 cars fill slots 0 to 6
    // and the card takes slot 7.
    Vector2 at = carlook::GridCell(slot, kTileH);
    Sprite* card = ui::MakeSprite(grid, "Hint", ui::At(at.x, at.y, carlook::kTileWidth, kTileH), style::kTrack);
    card->cornerRadius = style::kCornerRadius;
    ui::MakeLabel(card, "Heading", ui::At(16, 14, carlook::kTileWidth - 32, 28), heading, style::kBodySize - 2,
                  style::kAccent, TextAlign::Left)
        ->bold = true;
    ui::MakeLabel(card, "Text", ui::At(16, 46, carlook::kTileWidth - 32, 90), text, style::kSmallSize - 1,
                  style::kTextDim, TextAlign::TopLeft);
}

// Builds a whole list screen and returns it inactive. One entry per car is appended to entries in
// roster order; the list is not cleared first, so the caller should pass an empty one.
GameObject* BuildRoster(const CarPanelContext& c, const std::string& name, const std::string& title,
                        const std::string& subtitle, bool selection, std::vector<CarLocked*>& entries) {
    GameObject* screen = carlook::MakeScreen(c.canvas, name, title, subtitle);
    GameObject* grid = ui::MakeNode(screen, "Cars", ui::Fill(0, kGridTop, 0, 0));
    const std::vector<RosterCar>& roster = CarRoster::Game().Cars();
    for (size_t k = 0; k < roster.size(); ++k) {
        Vector2 at = carlook::GridCell(k, kTileH);
        CarLocked* e = MakeEntry(grid, roster[k], c, selection, at.x, at.y);
        // Both fields get the screen the tile stands on, in the garage list and in the selection
        // list alike.
        e->GarageMain = screen;
        e->CarsMain = screen;
        entries.push_back(e);
    }
    // The card is added when the last row has a gap, as on a full row it would start a new one. An
    // empty roster leaves no remainder either, so it gets the message below instead of a card.
    if (roster.size() % carlook::kColumns != 0)
        HintCard(grid, roster.size(), selection ? "BUILT CARS RACE" : "FINDING BLUEPRINTS",
                 selection ? "Only the cars you have built can be chosen. Build more in the garage."
                           : "Story rewards, the black market and the seasons pay blueprints. The shop sells them "
                             "one at a time.");
    if (roster.empty())
        ui::MakeLabel(grid, "NoCars", ui::Centered(900, 40), "The car roster could not be read.", style::kBodySize,
                      style::kDanger);
    return screen;
}

}  // namespace

// garageEntries is made from garageCars after the list is filled, so the same index means the same
// car in both. Both must start empty, or a second run would add the earlier entries again.
void BuildCarList(const CarPanelContext& c, CarPanels& out) {
    out.garageMain =
        BuildRoster(c, "GarageMain", "GARAGE",
                    "Tap a built car to tune it. Collect every blueprint of a car to build it.", false, out.garageCars);
    for (CarLocked* e : out.garageCars) out.garageEntries.push_back(e->gameObject());
}

void BuildCarSelection(const CarPanelContext& c, CarPanels& out) {
    // Needed just to satisfy BuildRoster. Dropping the list at the end does no harm, since the
    // components live on their tiles.
    std::vector<CarLocked*> entries;
    out.carSelectionMain = BuildRoster(c, "CarSelectionMain", "CHOOSE YOUR CAR",
                                       "Story races and online races use the car you choose here.", true, entries);
}

// Must run after BuildCarSelection, because it copies out.carSelectionMain, and before
// BuildSelectRide, which reads the out.selectCar set at the end.
void BuildStoryCarTile(const CarPanelContext& c, CarPanels& out) {
    // The tile goes on the story screen, or on the canvas if there is none. A "CarTileSlot" found
    // below that parent takes over, and the tile then fills the slot instead of using its own size
    // and corner.
    GameObject* parent = c.storyMain ? c.storyMain : c.canvas;
    ui::Place place = ui::At(24, 24, 400, 112).Anchor({1, 1});
    if (GameObject* slot = carlook::FindBelow(parent, "CarTileSlot")) {
        parent = slot;
        place = ui::Fill();
    }
    Sprite* card = ui::MakePanel(parent, "SelectCar", place, style::kPanelRaised);
    GameObject* tile = card->gameObject();
    auto* s = tile->AddComponent<SelectCar>();
    ui::MakeLabel(tile, "Caption", ui::At(20, 12, 240, 22), "RACING WITH", style::kSmallSize - 2, style::kTextDim,
                  TextAlign::Left);
    // Placeholder text, as is the "--" for the rating, until SelectCar is given a car to show.
    s->NameLabel = ui::MakeLabel(tile, "NameLabel", ui::At(20, 36, 260, 34), "No car chosen", style::kBodySize + 2,
                                 style::kText, TextAlign::Left);
    s->NameLabel->bold = true;
    s->NameLabel->shrinkToFit = true;
    Sprite* pr = ui::MakeSprite(tile, "PRBadge", ui::At(20, 16, 96, 30).Anchor({1, 0}), Color{0, 0, 0, 0.35f});
    pr->cornerRadius = 15;
    ui::MakeLabel(pr, "Caption", ui::At(12, 0, 30, 30), "PR", style::kSmallSize - 3, style::kTextDim, TextAlign::Left);
    s->PRLabel = ui::MakeLabel(pr, "PRLabel", ui::At(10, 0, 56, 30).Anchor({1, 0}), "--", style::kBodySize - 2,
                               style::kGold, TextAlign::Right);
    s->PRLabel->bold = true;
    s->SelectIcon = ui::MakeLabel(tile, "SelectIcon", ui::At(20, 12, 200, 26).Anchor({1, 1}), "CHANGE CAR  >",
                                  style::kSmallSize, style::kAccent, TextAlign::Right)
                        ->gameObject();
    s->SelectionMain = out.carSelectionMain;
    s->backButton = c.backButton;
    s->ButtonEffect = c.buttonEffect;
    s->StoryMain = c.storyMain;
    // The two lists run in parallel: the same index must give the same car's name and display
    // name, so always push to both.
    for (const RosterCar& car : CarRoster::Game().Cars()) {
        s->CarName.push_back(car.CarName);
        s->DisplayName.push_back(car.DisplayName);
    }
    s->carManager = c.carManager;
    carlook::MakeTileButton(tile)->AddOnClick(tile, "OnClick");
    out.selectCar = s;
}

// Uses the same parent rule as the story tile: the customization screen, else the canvas, with a
// "SelectSlot" below it taking priority.
void BuildSelectRide(const CarPanelContext& c, const CarPanels& panels) {
    GameObject* parent = c.customizationMain ? c.customizationMain : c.canvas;
    ui::Place place = ui::At(24, 24, 280, 60).Anchor({0.5f, 1});
    if (GameObject* slot = carlook::FindBelow(parent, "SelectSlot")) {
        parent = slot;
        place = ui::Fill();
    }
    Button* button = ui::MakeButton(parent, "SelectRide", place, "", style::kPanelRaised);
    auto* ride = button->gameObject()->AddComponent<SelectRide>();
    ride->carManager = c.carManager;
    // Null unless BuildStoryCarTile has already run on the same panels.
    ride->topDetails = panels.selectCar;
    Label* label = ui::MakeLabel(button, "SelectedLabel", ui::Fill(), "Select Car", style::kBodySize, style::kText);
    label->bold = true;
    ride->SelectedLabel = label;
    Sprite* mark = ui::MakeSprite(button, "SelectionSprite", ui::At(14, 0, 32, 32).Anchor({0, 0.5f}), style::kSuccess);
    mark->cornerRadius = 16;
    ui::MakeLabel(mark, "Tick", ui::Fill(), "\u2713", style::kBodySize, style::kText)->bold = true;
    // The tick starts hidden; SelectRide holds the sprite and the label so that it can change
    // both.
    mark->gameObject()->SetActive(false);
    ride->SelectionSprite = mark->gameObject();
    button->AddOnClick(button->gameObject(), "OnClick");
}

// The first four calls depend on their order: the selection screen is linked from the story tile,
// and the story tile from the select button. Moving a call up would store a null pointer without
// any error. The result is a set of pointers to objects that live in the scene.
CarPanels BuildCarScreens(const CarPanelContext& c) {
    CarPanels out;
    BuildCarList(c, out);
    BuildCarSelection(c, out);
    BuildStoryCarTile(c, out);
    BuildSelectRide(c, out);
    BuildBluePrintShop(c, out);
    BuildUpgrades(c, out);
    BuildNewCarPanel(c, out);
    BuildReveal(c, out);
    return out;
}

}  // namespace sl::garage
