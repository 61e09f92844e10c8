// The car's customization screen (choose, paint, mods, upgrades) and the paint and mods screens it
// opens; the palettes and the parts' shops are named screens still to be filled.
#include "core/car_roster.h"
#include "garage/car_customization_data.h"
#include "menus/garage_refs.h"
#include "platform/core/game_object.h"
#include "scenes/garage_screens.h"
#include "scenes/garage_ui.h"

namespace sl::garagescreens {
namespace {
namespace style = ui::style;
using garageui::AnimatedPanel;
using garageui::Card;
using garageui::MenuTile;

// The column the paint, mods and shop screens share, so that one takes the place of another at the
// same spot.
const ui::Place kSide = ui::At(24, 104, 440, 592);

// One part kind of the mods screen: its button, its shop screen and where both go.
struct Kind {
    // The object name of the tile on the mods screen; `caption` is what the tile shows and `shop`
    // is the heading handed to the shop's builder.
    const char* button;
    const char* caption;
    const char* shop;
    // A pointer to the member of GarageMenus that collects this kind's shops, so one loop can fill
    // six different lists. Each list gets one entry per car model, in the order of g.carModels.
    std::vector<GameObject*> GarageMenus::*menus;
    PartKind kind;
    Ref<GameObject> CarCustomizationData::*menu;  // the car's own link to its menu
};

// The row order is the order of the tiles from top to bottom. A new kind needs a row here, with
// its own list in GarageMenus and its own link in CarCustomizationData.
const Kind kKinds[] = {
    {"HoodButton", "HOOD", "HOODS", &GarageMenus::hoodMenus, PartKind::Hood, &CarCustomizationData::HoodModsMenu},
    {"HeadlightButton", "HEADLIGHTS", "HEADLIGHTS", &GarageMenus::headlightMenus, PartKind::Headlight,
     &CarCustomizationData::HeadlightModsMenu},
    {"ScoopButton", "ROOF SCOOP", "ROOF SCOOPS", &GarageMenus::scoopMenus, PartKind::Scoop,
     &CarCustomizationData::ScoopModsMenu},
    {"SpoilerButton", "SPOILER", "SPOILERS", &GarageMenus::spoilerMenus, PartKind::Spoiler,
     &CarCustomizationData::SpoilerModsMenu},
    {"RSpoilerButton", "ROOF SPOILER", "ROOF SPOILERS", &GarageMenus::rSpoilerMenus, PartKind::RSpoiler,
     &CarCustomizationData::RSpoilerModsMenu},
    {"BodyKitButton", "BODY KIT", "BODY KITS", &GarageMenus::bodyKitMenus, PartKind::BodyKit,
     &CarCustomizationData::BodyKitModsMenu},
};

// Builds the entry screen and leaves its three buttons in m; no click is wired here. It also sets
// g.customizationMain, which BuildCarPanels passes on with the value it has at that moment.
void CustomizationMainScreen(GarageRefs& g, GarageMenus& m) {
    g.customizationMain = AnimatedPanel(g.canvas, "CustomizationMain", ui::Fill());
    Label* title = ui::MakeLabel(g.customizationMain, "Title", ui::At(28, 112, 600, 40), "CUSTOMIZE",
                                 style::kHeadingSize, style::kText, TextAlign::Left);
    title->bold = true;
    ui::MakeLabel(g.customizationMain, "Hint", ui::At(28, 150, 600, 24), "Drag to turn around the car",
                  style::kSmallSize, style::kTextDim, TextAlign::Left);
    // Four places of 280 with gaps of 16 fill the bar: 4 * 280 + 3 * 16 = 1168. The first belongs
    // to SelectSlot, so the tiles start at 296, 592 and 888.
    GameObject* bar = ui::MakeNode(g.customizationMain, "Actions", ui::At(0, 24, 1168, 84).Anchor({0.5f, 1}));
    GameObject* slot = ui::MakeNode(bar, "SelectSlot", ui::At(0, 0, 280, 84));
    (void)slot;
    m.paintButton =
        MenuTile(bar, "PaintButton", ui::At(296, 0, 280, 84), "PAINT", "Body and rims", style::kAccent)->gameObject();
    m.modsButton =
        MenuTile(bar, "ModsButton", ui::At(592, 0, 280, 84), "MODS", "Parts and body kits", style::kAccentAlt)
            ->gameObject();
    m.upgradesButton =
        MenuTile(bar, "UpgradesButton", ui::At(888, 0, 280, 84), "UPGRADES", "Engine to nitro", style::kSuccess)
            ->gameObject();
}

// The choice card and both palettes hang below ColorsTypeMain, so hiding that panel hides them
// too. NoColor is a panel of its own on the canvas and can show while ColorsTypeMain is hidden.
void PaintScreens(GarageRefs& g, GarageMenus& m) {
    m.colorsTypeMain = AnimatedPanel(g.canvas, "ColorsTypeMain", kSide);
    m.colorButtons = ui::MakeNode(m.colorsTypeMain, "ColorButons", ui::Fill());
    Sprite* card = Card(m.colorButtons, "Card", ui::At(0, 0, 440, 240), "PAINT", "Pick what to paint");
    MenuTile(card, "BodyPaintButton", ui::At(24, 96, 392, 58), "BODY", "Gloss or matte, 21 colours", style::kAccent);
    MenuTile(card, "RimPaintButton", ui::At(24, 162, 392, 58), "RIMS", "Their own colour and finish",
             style::kAccentAlt);
    // The last argument picks the palette: false for the body, true for the rims.
    m.bodyColorPalette = BuildPaintPalette(g, m.colorsTypeMain, false);
    m.rimColorPalette = BuildPaintPalette(g, m.colorsTypeMain, true);
    m.noColor = AnimatedPanel(g.canvas, "NoColor", kSide);
    Sprite* notice = Card(m.noColor, "Card", ui::At(0, 0, 440, 220), "PAINT");
    // The notice takes its car's name from the roster; if the roster has no such entry the
    // sentence starts with "This car" instead.
    const RosterCar* unpaintable = CarRoster::Game().Find(10);
    Label* text = ui::MakeLabel(notice, "Message", ui::At(24, 76, 392, 120),
                                (unpaintable ? "The " + unpaintable->DisplayName : std::string("This car")) +
                                    " keeps its factory finish: it leaves the paint bay as it came.",
                                style::kBodySize - 2, style::kTextDim, TextAlign::TopLeft);
    text->wrap = true;
}

// Builds one mods card for all cars, and in it one parts panel per car model. The rim shop is made
// once, outside the loop, while the part shops are made per car and per kind. The lists in m are
// filled in step with g.carModels, so a car's index finds its panel, its caption and its shops.
void ModsScreens(GarageRefs& g, GarageMenus& m) {
    m.customizationSub = AnimatedPanel(g.canvas, "CustomizationSub", kSide);
    Sprite* card = Card(m.customizationSub, "Card", ui::Fill(), "MODS", "Fit new parts, paid in mod points");
    MenuTile(card, "RimButton", ui::At(24, 96, 392, 54), "RIMS", "Wheels of every design", style::kAccent);
    m.rimModsMenu = BuildRimShop(g, kSide);
    for (size_t i = 0; i < g.carModels.size(); ++i) {
        auto* car = g.carModels[i]->GetComponent<CarCustomizationData>();
        // A model without customization data is named by its index, for example "CarSpecs_3", and
        // still gets a panel so that the indices of later cars do not shift.
        const std::string carName = car ? car->CarName : std::to_string(i);
        GameObject* partsPanel = ui::MakeNode(card, "CarSpecs_" + carName, ui::Fill(24, 158, 24, 16));
        // The panels of all cars fill the same part of the card, so each starts hidden; otherwise
        // they would lie on top of one another.
        partsPanel->SetActive(false);
        GameObject* caption = ui::MakeNode(partsPanel, "CarModsMenu", ui::At(0, 0, 392, 24));
        ui::MakeLabel(caption, "Car", ui::Fill(), car ? car->DisplayName : "", style::kSmallSize - 1, style::kTextDim,
                      TextAlign::Left);
        m.carSpecs.push_back(partsPanel);
        m.carModsMenus.push_back(caption);
        // Starts below the 24 high caption and moves on by 56, a tile of 50 and a gap of 6. A car
        // with all six kinds has its last tile at 30 + 5 * 56 = 310.
        float y = 30;
        for (const Kind& k : kKinds) {
            // True only when `car` is set, which is what makes the uses of `car` further down the
            // loop valid.
            const bool has = car && car->HasPart(k.kind);
            const std::string shopName = std::string(PartWord(k.kind)) + "ModsMenu_" + carName;
            // A kind the car does not have gets an empty panel under the usual name. It is pushed
            // like a real shop, because leaving it out would make the list shorter and put later
            // cars' shops at the wrong index.
            GameObject* shop = has ? BuildPartShop(g, shopName, k.kind, k.shop, *car, kSide)
                                   : garageui::AnimatedPanel(g.canvas, shopName, kSide);
            (m.*k.menus).push_back(shop);
            // Comes after the push on purpose, and before y moves on: a missing kind keeps its
            // list entry but leaves no gap between the tiles.
            if (!has) continue;
            // The car keeps its own link to the shop as well, so the shop can be reached from the
            // car without its index.
            car->*k.menu = shop;
            MenuTile(partsPanel, k.button, ui::At(0, y, 392, 50), k.caption, "", style::kAccentAlt);
            y += 56;
        }
    }
}

}  // namespace

void BuildCustomization(GarageRefs& g, GarageMenus& m) {
    CustomizationMainScreen(g, m);
    PaintScreens(g, m);
    ModsScreens(g, m);
}

}  // namespace sl::garagescreens
