// The blueprint shop: one tile per car and the shop's one buy button.
#include "core/car_roster.h"
#include "garage/buy_blue_prints.h"
#include "garage/purchase_blue_print.h"
#include "platform/core/game_object.h"
#include "platform/ui/layout.h"
#include "scenes/garage_car_look.h"
#include "scenes/garage_car_panels.h"

#include <string>

namespace sl::garage {
namespace {
namespace style = ui::style;

constexpr float kTileH = 118.0f;
constexpr float kTileW = carlook::kTileWidth;

// The parts of the shared buy button, gathered so that each tile can be handed the same ones. It
// holds plain pointers and owns nothing, so it can be copied freely.
struct BuyBar {
    GameObject* button = nullptr;
    Label* price = nullptr;
    Label* car = nullptr;
    GameObject* gold = nullptr;
    GameObject* cash = nullptr;
};

// Builds the button once per screen, before the tiles, because MakeTile copies these pointers into
// each tile's BuyBluePrints.
BuyBar MakeBuyButton(GameObject* screen) {
    BuyBar bar;
    Button* b = ui::MakeButton(screen, "BuyButton", ui::At(0, 0, 460, 72).Anchor({0.5f, 1}), "", style::kAccent);
    bar.button = b->gameObject();
    b->gameObject()->AddComponent<PurchaseBluePrint>();
    // The handler is looked up by the name "OnClick", so renaming that method on the component
    // means changing this string too.
    b->AddOnClick(b->gameObject(), "OnClick");
    Label* caption = ui::MakeLabel(b, "Caption", ui::At(24, 10, 260, 28), "BUY ONE BLUEPRINT", style::kBodySize,
                                   style::kText, TextAlign::Left);
    caption->bold = true;
    // Left empty here; the click handler added in MakeTile writes the chosen car's display name
    // into it.
    bar.car = ui::MakeLabel(b, "CarName", ui::At(24, 38, 260, 24), "", style::kSmallSize, Color{1, 1, 1, 0.85f},
                            TextAlign::Left);
    Sprite* chip = ui::MakeSprite(b, "PriceChip", ui::At(14, 14, 150, 44).Anchor({1, 0}), Color{0, 0, 0, 0.3f});
    chip->cornerRadius = 22;
    // Both currency icons take the same place on the chip and would overlap if both were active.
    // Each tile gets both, along with its own isPro flag.
    bar.gold = carlook::MakeBadge(chip, "GoldIcon", ui::At(8, 8, 28, 28), "G", style::kGold, Color{0, 0, 0, 0.8f})
                   ->gameObject();
    bar.cash = carlook::MakeBadge(chip, "CashIcon", ui::At(8, 8, 28, 28), "$", style::kSuccess, Color{0, 0, 0, 0.8f})
                   ->gameObject();
    bar.price =
        ui::MakeLabel(chip, "PriceLabel", ui::At(44, 0, 96, 44), "0", style::kBodySize, style::kText, TextAlign::Left);
    bar.price->bold = true;
    // Starts hidden, as no car is chosen yet and the name and price are still blank or zero.
    bar.button->SetActive(false);
    return bar;
}

void MakeTile(GameObject* grid, const RosterCar& car, const BuyBar& bar, const CarPanelContext& c, GameObject* screen,
              float x, float y) {
    Sprite* base = carlook::MakeTile(grid, "Tile_" + car.CarName, ui::At(x, y, kTileW, kTileH), carlook::kNotFound);
    GameObject* tile = base->gameObject();
    auto* t = tile->AddComponent<BuyBluePrints>();
    t->CarName = car.CarName;
    t->CarIndex = car.index;
    t->TotalBluePrints = car.TotalBluePrints;
    // The amount and its currency come from the same price entry and must stay together. An amount
    // of 5 with inGold set later reads "G 5 EACH" in the gold colour; without it, "$ 5 EACH".
    t->Price = ShopBluePrintPrice(car.index).amount;
    t->isPro = ShopBluePrintPrice(car.index).inGold;
    t->Base = base;
    t->FoundColor = carlook::kFound;
    t->DefaultColor = carlook::kBuilt;
    t->BuyButton = bar.button;
    t->PriceLabel = bar.price;
    t->GoldIcon = bar.gold;
    t->CashIcon = bar.cash;
    t->PurchasePopUp = c.purchasePopUp;
    t->ErrorPopUp = c.errorPopUp;
    // FindBelow gives null when the pop-up is null or has no "OkButton" under it, so the pop-ups
    // must be complete before the shop is built.
    t->PurchaseDone = carlook::FindBelow(c.purchasePopUp, "OkButton");
    t->ErrorContinue = carlook::FindBelow(c.errorPopUp, "OkButton");
    t->MyMain = screen;
    ui::MakeSprite(tile, "CarIcon", ui::At(10, 14, 120, 54), Color::White(), carlook::CarImage(car));
    // Starting at 138 with a width of kTileW - 150 leaves a margin of 12 at the tile's right edge.
    Label* name = ui::MakeLabel(tile, "CarName", ui::At(138, 16, kTileW - 150, 28), car.DisplayName,
                                style::kBodySize - 2, style::kText, TextAlign::Left);
    name->bold = true;
    name->shrinkToFit = true;
    // The number found is not known here, so a car with 40 blueprints starts as "? / 40".
    t->BluePrintsLabel = ui::MakeLabel(tile, "BluePrintsLabel", ui::At(138, 46, kTileW - 150, 24),
                                       "? / " + std::to_string(car.TotalBluePrints), style::kSmallSize, style::kTextDim,
                                       TextAlign::Left);
    const std::string price = (t->isPro ? "G " : "$ ") + std::to_string(t->Price) + " EACH";
    ui::MakeLabel(tile, "Price", ui::At(14, 10, 200, 24).Anchor({0, 1}), price, style::kSmallSize - 2,
                  t->isPro ? style::kGold : style::kSuccess, TextAlign::Left);
    Button* button = carlook::MakeTileButton(tile);
    button->AddOnClick(tile, "OnClick");
    // The handler runs long after this call, so it keeps its own label reference and its own copy
    // of the name. Capturing bar by reference would leave it pointing at a local of
    // BuildBluePrintShop.
    Ref<Label> carLabel = bar.car;
    std::string display = car.DisplayName;
    button->AddOnClick([carLabel, display] { SetLabelText(carLabel, display); });
}

}  // namespace

// Needs the canvas and both pop-ups in the context. The screen comes back from MakeScreen
// inactive, and is handed on through out.bluePrintMain.
void BuildBluePrintShop(const CarPanelContext& c, CarPanels& out) {
    GameObject* screen = carlook::MakeScreen(c.canvas, "BluePrintMain", "BLUEPRINTS",
                                             "Buy blueprints one at a time. A car can be built in the garage once "
                                             "all of its blueprints are found.");
    BuyBar bar = MakeBuyButton(screen);
    // Keeps 84 free above for the title and subtitle, and 88 below for the buy button, which is 72
    // high.
    GameObject* grid = ui::MakeNode(screen, "Tiles", ui::Fill(0, 84, 0, 88));
    const std::vector<RosterCar>& roster = CarRoster::Game().Cars();
    for (size_t k = 0; k < roster.size(); ++k) {
        Vector2 at = carlook::GridCell(k, kTileH);
        MakeTile(grid, roster[k], bar, c, screen, at.x, at.y);
    }
    out.bluePrintMain = screen;
}

}  // namespace sl::garage
