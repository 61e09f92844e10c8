// The paint screens of body and rims: a metallic and a matte palette of swatches from the car's
// own colours, their two tabs and the apply button.
#include "garage/apply_paint.h"
#include "garage/car_manager.h"
#include "garage/show_paint.h"
#include "garage/show_palette.h"
#include "menus/garage_refs.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"
#include "scenes/garage_screens.h"
#include "scenes/garage_ui.h"

#include <string>
#include <tuple>

namespace sl::garagescreens {
namespace {
namespace style = ui::style;

// Twenty-one swatches in rows of five make five rows, the last holding a single tile. MakePalette
// writes those five rows into its grid height as a plain number, so more than 25 swatches need
// that number raised too.
constexpr int kSwatches = 21;
constexpr int kColumns = 5;
constexpr float kTile = 70;
constexpr float kGap = 6;
constexpr Color kTabOn = style::kAccent;
constexpr Color kTabOff = style::kPanelRaised;

struct PaintScreen {
    GameObject* screen = nullptr;
    Label* title = nullptr;
    GameObject* apply = nullptr;
};

GameObject* MakeSwatch(GarageRefs& g, GameObject* grid, int index, bool rim, bool matte, GameObject* apply) {
    // Counts left to right, then down: index 7 is column 2, row 1, which puts the tile at x = 2 *
    // 76 = 152 and y = 76.
    const float x = (index % kColumns) * (kTile + kGap), y = (index / kColumns) * (kTile + kGap);
    Button* b =
        ui::MakeButton(grid, "Swatch_" + std::to_string(index), ui::At(x, y, kTile, kTile), "", style::kPanelRaised);
    auto* paint = b->gameObject()->AddComponent<ShowPaint>();
    // Both palettes number their swatches from 0, so the index alone does not name a paint;
    // isMatte and isRim below complete it.
    paint->myColorIndex = index;
    paint->carManager = g.carManager;
    paint->isRim = rim;
    paint->isMatte = matte;
    paint->ApplyButton = apply;
    Sprite* swatch = ui::MakeSprite(b, "Colour", ui::At(6, 6, kTile - 12, kTile - 30), Color::White());
    // The swatch is 58 wide and 40 high. For rims the radius is half the height, 20, which rounds
    // the ends fully; body swatches keep small corners.
    swatch->cornerRadius = rim ? (kTile - 30) / 2 : 6;
    if (!matte)  // a streak of light on the metallic swatches
        ui::MakeSprite(swatch, "Gloss", ui::At(6, 4, kTile - 30, 8), Color{1, 1, 1, 0.35f})->cornerRadius = 4;
    paint->Swatch = swatch;
    // The colour is read from the component added above, so ShowPaint must be on the button before
    // its ribbon is made.
    Sprite* ribbon = ui::MakeSprite(b, "Ribbon", ui::At(4, 4, kTile - 8, 18).Anchor({0, 1}), paint->OwnedColor);
    ribbon->cornerRadius = 4;
    paint->Ribbon = ribbon;
    Label* label = ui::MakeLabel(ribbon, "Label", ui::Fill(), "OWNED", style::kSmallSize - 4, style::kText);
    label->bold = true;
    paint->myLabel = label;
    b->AddOnClick(b->gameObject(), "OnClick");
    return b->gameObject();
}

// Appends the tiles to the caller's list in index order and hands back the grid that the tabs
// switch. The list belongs to ApplyPaint, which therefore has to exist first.
GameObject* MakePalette(GarageRefs& g, GameObject* card, bool rim, bool matte, GameObject* apply,
                        std::vector<Ref<GameObject>>& tiles) {
    GameObject* grid =
        ui::MakeNode(card, matte ? "MattePalette" : "MetallicPalette",
                     ui::At(0, 136, kColumns * kTile + (kColumns - 1) * kGap, 5 * (kTile + kGap)).Anchor({0.5f, 0}));
    for (int i = 0; i < kSwatches; ++i) tiles.emplace_back(MakeSwatch(g, grid, i, rim, matte, apply));
    // The two grids lie on the same spot of the card, so just one may show. Metallic starts
    // visible, in step with the tab built as selected and the card's first title.
    grid->SetActive(!matte);
    return grid;
}

// Leaves the tab half wired: its palettes, title and partner button are filled in by
// BuildPaintPalette, which has both tabs at hand.
ShowPalette* MakeTab(GameObject* card, const char* name, const char* caption, float x, bool selected) {
    Button* b = ui::MakeButton(card, name, ui::At(x, 78, 188, 44), caption, selected ? kTabOn : kTabOff);
    // The first three colours are equal, so the button's colour tells whether the tab is selected
    // and nothing else; the disabled colour stays as it was.
    b->SetColors(selected ? kTabOn : kTabOff, selected ? kTabOn : kTabOff, selected ? kTabOn : kTabOff,
                 b->disabledColor);
    auto* tab = b->gameObject()->AddComponent<ShowPalette>();
    tab->myButton = b->gameObject()->GetComponent<Sprite>();
    tab->SelectedColor = kTabOn;
    tab->OtherColor = kTabOff;
    b->AddOnClick(b->gameObject(), "OnClick");
    return tab;
}

}  // namespace

GameObject* BuildPaintPalette(GarageRefs& g, GameObject* parent, bool rim) {
    const std::string what = rim ? "RIM PAINT" : "BODY PAINT";
    GameObject* screen = garageui::AnimatedPanel(parent, rim ? "RimColorPalette" : "BodyColorPalette", ui::Fill());
    Sprite* card = garageui::Card(screen, "Card", ui::Fill(), "METALLIC " + what);
    card->color = style::kPanelRaised;
    Button* applyButton =
        ui::MakeButton(card, "ApplyButton", ui::At(0, 14, 392, 52).Anchor({0.5f, 1}), "APPLY PAINT", style::kAccent);
    GameObject* apply = applyButton->gameObject();
    // Added before the palettes because MakePalette fills this component's two lists.
    auto* applyPaint = apply->AddComponent<ApplyPaint>();
    applyPaint->isRim = rim;
    applyPaint->carManager = g.carManager;
    applyButton->AddOnClick(apply, "OnClick");

    GameObject* metallic = MakePalette(g, card->gameObject(), rim, false, apply, applyPaint->MettalicPallets);
    GameObject* matte = MakePalette(g, card->gameObject(), rim, true, apply, applyPaint->MattePallets);
    // The title label is looked up by its node name, and the result is used unchecked, so the card
    // must have a child called "Title".
    Label* title = card->gameObject()->transform()->Find("Title")->gameObject()->GetComponent<Label>();
    ShowPalette* metallicTab = MakeTab(card->gameObject(), "MetallicTab", "METALLIC", 24, true);
    ShowPalette* matteTab = MakeTab(card->gameObject(), "MatteTab", "MATTE", 228, false);
    // Wires the tabs crosswise: each one's own palette is the other's otherPalette. This has to
    // wait until both grids and both tabs exist.
    for (auto [tab, mine, other, finish] :
         {std::tuple{metallicTab, metallic, matte, "METALLIC "}, std::tuple{matteTab, matte, metallic, "MATTE "}}) {
        tab->myPalette = mine;
        tab->otherPalette = other;
        tab->Title = title;
        tab->myTitle = finish + what;
        // Takes the partner's sprite, which MakeTab has already stored in myButton.
        tab->OtherButton = (tab == metallicTab ? matteTab : metallicTab)->myButton;
        tab->ApplyButton = apply;
    }
    apply->SetActive(false);
    return screen;
}

}  // namespace sl::garagescreens
