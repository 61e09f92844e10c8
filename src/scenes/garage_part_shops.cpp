// The mod shop's part menus: a tile per design of the car's part kind (its name, its price in mod
// points, owned and fitted marks), the menu's one purchase button and its one apply button.
#include "garage/car_customization_data.h"
#include "garage/car_looks.h"
#include "garage/car_manager.h"
#include "garage/current_car_entry.h"
#include "garage/part_shop_buttons.h"
#include "garage/part_thumbnails.h"
#include "menus/garage_refs.h"
#include "menus/popup_buttons.h"
#include "platform/core/game_object.h"
#include "platform/ui/back_action.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"
#include "scenes/garage_screens.h"
#include "scenes/garage_ui.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace sl::garagescreens {
namespace {
namespace style = ui::style;

// A step of 72 with tiles 64 high leaves a gap of 8 between them.
constexpr float kTileH = 64;
constexpr float kTileStep = 72;

// Mod points for design `index` of a kind (the first design of each kind comes with the car).
int PriceOf(PartKind kind, int index) {
    // The kind's numeric value is the index here, so reordering or adding kinds means changing
    // this table as well. The price grows by one step per design: with a step of 30, design 0
    // costs 0 and design 3 costs 90.
    static constexpr int kStep[] = {30, 25, 20, 20, 30, 25, 60};  // in the order of kPartKinds
    return kStep[static_cast<int>(kind)] * index;
}

// The result points into the given entry and is not a copy, so it is good only while that entry
// lives and its lists stay unchanged. A value outside the listed kinds gives null, which FillShop
// handles like a car without an entry.
const std::vector<std::string>* DesignNames(const CarLookEntry& look, PartKind kind) {
    switch (kind) {
        case PartKind::Rim:
            return &look.Rims;
        case PartKind::Hood:
            return &look.Hoods;
        case PartKind::Headlight:
            return &look.Headlights;
        case PartKind::Scoop:
            return &look.Scoops;
        case PartKind::Spoiler:
            return &look.Spoilers;
        case PartKind::RSpoiler:
            return &look.RSpoilers;
        case PartKind::BodyKit:
            return &look.BodyKits;
    }
    return nullptr;
}

std::string Upper(std::string s) {
    // std::toupper is undefined for negative values other than EOF, and a plain char may be
    // negative, hence the cast to unsigned char first. The work goes byte by byte on the
    // function's own copy.
    for (char& ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return s;
}

// Carries the menu's shared buttons from MakeShopButtons to every tile; buy is the purchase
// component on the purchase object, kept so that FillShop can add the tiles to it.
struct ShopButtons {
    GameObject* purchase = nullptr;
    GameObject* apply = nullptr;
    PartPurchase* buy = nullptr;
};

// Builds both buttons on the same place of the card, so at most one should be active at a time.
// Both start hidden, and each tile gets references to the two.
ShopButtons MakeShopButtons(GarageRefs& g, GameObject* card, PartKind kind) {
    ShopButtons out;
    Button* buy = ui::MakeButton(card, "PurchaseButton", ui::At(0, 14, 392, 56).Anchor({0.5f, 1}), "", style::kAccent);
    out.purchase = buy->gameObject();
    out.buy = AddPartPurchase(out.purchase, kind);
    out.buy->carManager = g.carManager;
    Label* caption = ui::MakeLabel(buy, "Caption", ui::At(24, 0, 200, 56), "BUY AND FIT", style::kBodySize,
                                   style::kText, TextAlign::Left);
    caption->bold = true;
    Sprite* chip = ui::MakeSprite(buy, "PriceChip", ui::At(12, 8, 150, 40).Anchor({1, 0}), Color{0, 0, 0, 0.3f});
    chip->cornerRadius = 20;
    // The "0" is a placeholder, and the label is handed to the purchase component. The number is
    // right-aligned and ends at 92 inside the chip, just before the unit at 98, so longer prices
    // grow to the left.
    out.buy->PriceLabel =
        ui::MakeLabel(chip, "PriceLabel", ui::At(12, 0, 80, 40), "0", style::kBodySize, style::kText, TextAlign::Right);
    ui::MakeLabel(chip, "Unit", ui::At(98, 0, 44, 40), "MP", style::kSmallSize, Color{0.78f, 0.6f, 1, 1},
                  TextAlign::Left);
    buy->AddOnClick(out.purchase, "OnClick");
    Button* apply =
        ui::MakeButton(card, "ApplyButton", ui::At(0, 14, 392, 56).Anchor({0.5f, 1}), "FIT THIS PART", style::kSuccess);
    out.apply = apply->gameObject();
    AddPartApply(out.apply, kind)->carManager = g.carManager;
    apply->AddOnClick(out.apply, "OnClick");
    out.purchase->SetActive(false);
    out.apply->SetActive(false);
    return out;
}

// Makes one row of the list. The tile component gets the index, the price and the shared buttons;
// the returned object goes into the purchase component's list.
GameObject* MakeTile(GarageRefs& g, GameObject* list, CarCustomizationData& car, PartKind kind, int index,
                     const std::string& name, const ShopButtons& buttons) {
    Button* b = ui::MakeButton(list, "Tile_" + std::to_string(index), ui::At(0, index * kTileStep, 392, kTileH), "",
                               style::kPanel);
    GameObject* obj = b->gameObject();
    PartTile* tile = AddPartTile(obj, kind);
    tile->Index = index;
    tile->Price = PriceOf(kind, index);
    tile->carManager = g.carManager;
    tile->PurchaseButton = buttons.purchase;
    tile->ApplyButton = buttons.apply;
    // A light backdrop, so that black trim and carbon parts read.
    Sprite* icon = ui::MakeSprite(obj, "Icon", ui::At(6, 4, 56, 56), Color{0.42f, 0.44f, 0.5f, 1});
    icon->cornerRadius = 10;
    icon->gradient = 0.45f;
    // The design drawn from the car's own parts; its number where there is nothing to draw.
    Label* number =
        ui::MakeLabel(icon, "Number", ui::Fill(), std::to_string(index + 1), style::kBodySize, style::kAccent);
    number->bold = true;
    auto* thumbnail = icon->gameObject()->AddComponent<PartThumbnailIcon>();
    // The icon is tied to the car this menu was built for, not to the current car of carManager,
    // so menus of different cars keep their own pictures.
    thumbnail->car = &car;
    thumbnail->kind = kind;
    thumbnail->index = index;
    // Starts fully transparent and covers the icon up to a margin of 2, so the number beneath it
    // is what shows at first.
    thumbnail->picture = ui::MakeSprite(icon, "Picture", ui::Fill(2, 2, 2, 2), Color::Clear());
    thumbnail->standIn = number;
    Label* title = ui::MakeLabel(obj, "Name", ui::At(68, 8, 200, 28), Upper(name), style::kBodySize - 2, style::kText,
                                 TextAlign::Left);
    title->bold = true;
    tile->OwnedLabel = ui::MakeLabel(obj, "Owned", ui::At(68, 36, 200, 22), "", style::kSmallSize,
                                     Color{0.78f, 0.6f, 1, 1}, TextAlign::Left);
    // Needs the tile component made above, whose OwnedColor gives the ribbon its first colour.
    Sprite* ribbon = ui::MakeSprite(obj, "Ribbon", ui::At(10, 20, 110, 24).Anchor({1, 0}), tile->OwnedColor);
    ribbon->cornerRadius = 12;
    tile->Ribbon = ribbon;
    Label* label = ui::MakeLabel(ribbon, "Label", ui::Fill(), "AVAILABLE", style::kSmallSize - 3, style::kText);
    label->bold = true;
    tile->myLabel = label;
    b->AddOnClick(obj, "OnClick");
    return obj;
}

// One car's menu of one kind, under `parent`.
void FillShop(GarageRefs& g, GameObject* parent, PartKind kind, const std::string& title, CarCustomizationData& car) {
    // The card comes first, then the buttons, then the tiles, because every tile is given the
    // buttons when it is made.
    Sprite* card = garageui::Card(parent, "Card", ui::Fill(), title, "Tap a design to see it on the car");
    card->color = style::kPanelRaised;
    ShopButtons buttons = MakeShopButtons(g, card->gameObject(), kind);
    GameObject* list = ui::MakeNode(card, "Tiles", ui::Fill(24, 96, 24, 84));
    // A car without an entry in the looks still gets its menu, since names then stays null and the
    // loop makes up the captions.
    const CarLookEntry* look = CarLooks::Game().Find(car.CarName);
    const std::vector<std::string>* names = look ? DesignNames(*look, kind) : nullptr;
    // At most five designs are listed, however many the car has. The fifth tile starts at 4 * 72 =
    // 288 and ends at 352; a count of zero leaves the list empty.
    const int count = std::min(car.PartCount(kind), 5);
    for (int i = 0; i < count; ++i) {
        // The name list can be shorter than the part count, so the index is checked before use.
        // With two names and three parts, the third tile reads "Design 3", in capitals once
        // MakeTile has drawn it.
        std::string name = names && i < static_cast<int>(names->size()) ? (*names)[static_cast<size_t>(i)]
                                                                        : "Design " + std::to_string(i + 1);
        buttons.buy->Buttons.emplace_back(MakeTile(g, list, car, kind, i, name, buttons));
    }
}

}  // namespace

// Builds one pair of pop-ups and shares it among all the car models that have customization data,
// so g.canvas and g.carModels must be filled before the call.
void BuildModsPopUps(GarageRefs& g) {
    // Captures by reference, which is fine as the lambda is only called inside this function and
    // is not stored.
    auto popUp = [&](const char* name, const char* title, const char* text, Color accent) {
        Sprite* card = nullptr;
        GameObject* p = garageui::PopUp(g.canvas, name, 520, 250, title, &card);
        ui::MakeSprite(card, "Accent", ui::At(0, 0, 520, 6), accent);
        Label* message = ui::MakeLabel(card, "Message", ui::At(24, 84, 472, 60), text, style::kBodySize - 2,
                                       style::kTextDim, TextAlign::TopLeft);
        message->wrap = true;
        Button* ok = ui::MakeButton(card, "OkButton", ui::Anchored({0.5f, 1}, {0, -24}, {220, 60}), "OK", accent);
        // The button closes the pop-up through this component, so it is given the whole pop-up p
        // and not the card that holds the button.
        ok->gameObject()->AddComponent<PopupOkay>()->MainPopUp = p;
        ok->AddOnClick(ok->gameObject(), "OnClick");
        ui::SetBackButton(ok);
        return p;
    };
    GameObject* done = popUp("ModsPurchasePopUp", "PART FITTED", "It is yours, and on the car now.", style::kSuccess);
    GameObject* shortage = popUp("ModsErrorPopUp", "NOT ENOUGH MOD POINTS",
                                 "Win races to earn mod points, then come back for this part.", style::kDanger);
    for (GameObject* model : g.carModels) {
        auto* car = model->GetComponent<CarCustomizationData>();
        if (!car) continue;
        car->PurchasePopUp = done;
        car->ErrorPopUp = shortage;
        // The path relies on two node names: "Card" from the pop-up helper and "OkButton" from the
        // lambda above. The result is used unchecked, so renaming either means changing these
        // paths too.
        car->PurchaseContinue = done->transform()->Find("Card/OkButton")->gameObject();
        car->ErrorContinue = shortage->transform()->Find("Card/OkButton")->gameObject();
    }
}

GameObject* BuildPartShop(GarageRefs& g, const std::string& name, PartKind kind, const std::string& title,
                          CarCustomizationData& car, const ui::Place& place) {
    GameObject* menu = garageui::AnimatedPanel(g.canvas, name, place);
    FillShop(g, menu, kind, title, car);
    return menu;
}

// Unlike BuildPartShop, which serves one car, this makes one menu for the whole garage with a
// child entry per model, and CurrentCarEntry holds the list of them.
GameObject* BuildRimShop(GarageRefs& g, const ui::Place& place) {
    GameObject* menu = garageui::AnimatedPanel(g.canvas, "RimModsMenu", place);
    auto* entries = menu->AddComponent<CurrentCarEntry>();
    entries->carManager = g.carManager;
    for (GameObject* model : g.carModels) {
        auto* car = model->GetComponent<CarCustomizationData>();
        // A model without customization data still gets an empty entry, which keeps the entries in
        // step with g.carModels: entry 3 belongs to model 3. Skipping it would shift all the later
        // ones.
        GameObject* entry = ui::MakeNode(menu, "Car_" + (car ? car->CarName : std::string()), ui::Fill());
        entries->Entries.emplace_back(entry);
        // All entries fill the same area, so they start hidden and do not lie on top of each
        // other.
        entry->SetActive(false);
        if (!car) continue;
        FillShop(g, entry, PartKind::Rim, "RIMS", *car);
        // Each car points to the same shared menu, not to its own entry inside it.
        car->RimModsMenu = menu;
    }
    return menu;
}

}  // namespace sl::garagescreens
