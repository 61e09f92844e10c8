// The upgrade screen: the car's rating, stats and stars, the six line tiles and their purchase pop-ups.
#include "garage/car_locked.h"
#include "garage/car_manager.h"
#include "garage/get_upgrade_data.h"
#include "garage/upgrade_lines.h"
#include "garage/upgrades_manager.h"
#include "platform/core/game_object.h"
#include "platform/ui/back_action.h"
#include "platform/ui/layout.h"
#include "scenes/garage_car_look.h"
#include "scenes/garage_car_panels.h"

#include <array>
#include <string>

namespace sl::garage {
namespace {
namespace style = ui::style;

// The texts of one upgrade line. The pointers refer to string literals, so they stay valid for the
// whole run.
struct LineLook {
    const char* name;   // object names
    const char* title;  // shown
    const char* raises;
};
// Indexed by the numeric value of UpgradeLine, so the rows must stay in the order of that enum.
// The "raises" text is only shown; the stat itself comes from UpgradeLineInfo, and the two have to
// be changed together.
constexpr std::array<LineLook, 6> kLooks{{
    {"Engine", "ENGINE", "TOP SPEED"},
    {"Turbo", "TURBO", "TOP SPEED"},
    {"Gearbox", "GEARBOX", "ACCELERATION"},
    {"Wheel", "WHEELS", "ACCELERATION"},
    {"ECU", "ECU", "NITRO"},
    {"Nitro", "NITRO", "NITRO"},
}};

Label* StatRow(GameObject* card, const char* name, const char* caption, float y) {
    ui::MakeLabel(card, name + std::string("Caption"), ui::At(24, y, 200, 30), caption, style::kSmallSize,
                  style::kTextDim, TextAlign::Left);
    Label* value = ui::MakeLabel(card, name, ui::At(24, y, 140, 30).Anchor({1, 0}), "0", style::kBodySize + 2,
                                 style::kText, TextAlign::Right);
    value->bold = true;
    ui::MakeSprite(card, name + std::string("Rule"), ui::At(24, y + 36, 332, 1), style::kBorder);
    return value;
}

// The car's card on the left: name, rating, the three stats and the stars.
void CarCard(GameObject* screen, UpgradesManager* up) {
    Sprite* card = ui::MakePanel(screen, "CarCard", ui::At(0, 84, 380, 440), style::kPanelRaised);
    // The name starts empty, and the label is stored in the manager, as are the rating, stars and
    // stats below.
    up->NameLabel = ui::MakeLabel(card, "NameLabel", ui::At(24, 20, 332, 36), "", style::kHeadingSize - 4, style::kText,
                                  TextAlign::Left);
    up->NameLabel->bold = true;
    // Car names differ in length, so a long one is scaled down to the 332 units available.
    up->NameLabel->shrinkToFit = true;
    ui::MakeLabel(card, "PRCaption", ui::At(24, 66, 200, 24), "PERFORMANCE RATING", style::kSmallSize - 2,
                  style::kTextDim, TextAlign::Left);
    up->PRLabel = ui::MakeLabel(card, "PRLabel", ui::At(24, 88, 200, 56), "0", style::kTitleSize + 8, style::kGold,
                                TextAlign::Left);
    up->PRLabel->bold = true;
    // Stars are added from left to right, 34 apart and 30 wide, at x = 24, 58, 92, 126 and 160.
    // Their order in the list is their order on screen, and they start in the unlit colour.
    for (int k = 0; k < 5; ++k)
        up->Stars.push_back(ui::MakeSprite(card, "Star" + std::to_string(k), ui::At(24 + k * 34.0f, 152, 30, 30),
                                           carlook::kStarOff, carlook::StarImage()));
    up->SpeedLabel = StatRow(card->gameObject(), "SpeedLabel", "TOP SPEED", 212);
    up->AccelLabel = StatRow(card->gameObject(), "AccelLabel", "ACCELERATION", 266);
    up->NitroLabel = StatRow(card->gameObject(), "NitroLabel", "NITRO", 320);
    ui::MakeLabel(card, "Hint", ui::At(24, 20, 332, 40).Anchor({0, 1}),
                  "Each part upgrades twice. A finished part adds a star.", style::kSmallSize - 2, style::kTextDim,
                  TextAlign::Left);
}

// Builds one line's tile and registers its parts twice: by line in the manager, and by position in
// the two output lists. Those lists grow together, so the same index gives a tile and its own
// "Maxed" cover.
void LineTile(GameObject* tiles, UpgradesManager* up, UpgradeLine line, float x, float y, CarPanels& out) {
    const LineLook& look = kLooks[static_cast<size_t>(line)];
    Button* tile =
        ui::MakeButton(tiles, std::string(look.name) + "Tile", ui::At(x, y, 266, 212), "", style::kPanelRaised);
    Label* title = ui::MakeLabel(tile, "Title", ui::At(20, 18, 226, 34), look.title, style::kHeadingSize - 6,
                                 style::kText, TextAlign::Left);
    title->bold = true;
    ui::MakeLabel(tile, "Raises", ui::At(20, 56, 226, 24), std::string("RAISES ") + look.raises, style::kSmallSize - 2,
                  style::kTextDim, TextAlign::Left);
    // One mark per level, 54 wide with a gap of 8, so the first two stand at x = 20 and 82. They
    // are stored lowest level first.
    for (int k = 0; k < kUpgradeMaxLevel; ++k) {
        Sprite* mark =
            ui::MakeSprite(tile, "Mark" + std::to_string(k), ui::At(20 + k * 62.0f, 100, 54, 10), carlook::kStarOff);
        mark->cornerRadius = 5;
        // MarksOf gives access to the manager's own list for this line, so the mark is added there
        // directly.
        up->MarksOf(line).push_back(mark);
    }
    ui::MakeLabel(tile, "Cue", ui::At(20, 16, 226, 28).Anchor({0, 1}), "UPGRADE  >", style::kSmallSize, style::kAccent,
                  TextAlign::Left)
        ->bold = true;
    // Made after the tile's other children so that it is drawn over them. It fills the tile and is
    // almost opaque, which hides the marks and the "UPGRADE" cue while it is active. It starts
    // hidden.
    Sprite* cover = ui::MakeSprite(tile, "Maxed", ui::Fill(), Color{0.05f, 0.15f, 0.11f, 0.98f});
    cover->cornerRadius = style::kButtonRadius;
    ui::MakeSprite(cover, "Star", ui::At(0, 46, 44, 44).Anchor({0.5f, 0}), style::kGold, carlook::StarImage());
    ui::MakeLabel(cover, "Caption", ui::At(0, 100, 266, 34).Anchor({0.5f, 0}), std::string(look.title) + " MAXED",
                  style::kBodySize, style::kSuccess)
        ->bold = true;
    cover->gameObject()->SetActive(false);
    up->MaxedOf(line) = cover->gameObject();
    out.upgradeTiles.push_back(tile->gameObject());
    out.upgradeMaxed.push_back(cover->gameObject());
}

// The frame shared by purchase pop-ups and notices: a hidden root holding a blocker and a card.
// The root is returned, and callers fetch the card through the child name "Card", so that name
// must not change.
GameObject* PopUpCard(GameObject* screen, const std::string& name, const std::string& title, Color stripe) {
    // Over the screen but not the top bar, so that Back stays in reach.
    GameObject* popup = ui::MakeNode(screen, name, ui::Fill(-24, -8, -24, -24));
    // The blocker comes before the card, so the card is drawn above it and its buttons can still
    // be pressed.
    ui::MakeInputBlocker(popup, "Dim");
    Sprite* card = ui::MakePanel(popup, "Card", ui::Centered(560, 380), style::kPanelRaised);
    ui::MakeSprite(card, "Stripe", ui::At(0, 0, 560, 6), stripe)->cornerRadius = 3;
    Label* t = ui::MakeLabel(card, "Title", ui::At(32, 26, 496, 40), title, style::kHeadingSize, style::kText,
                             TextAlign::Left);
    t->bold = true;
    // The clip name is derived from the pop-up's name, for example "EnginePopUpIn". The animation
    // is put on the card, not on the root.
    carlook::Animate(card->gameObject(), name + "In", true);
    popup->SetActive(false);
    return popup;
}

// Builds the pop-up for buying one line. Its GetUpgradeData sits on the pop-up's root and is
// returned, because the error notice it needs is created later and is filled in by BuildUpgrades.
GetUpgradeData* PurchasePopUp(GameObject* screen, UpgradeLine line, UpgradesManager* up, const CarPanelContext& c,
                              CarPanels& out) {
    const LineLook& look = kLooks[static_cast<size_t>(line)];
    GameObject* popup =
        PopUpCard(screen, std::string(look.name) + "PopUp", std::string(look.title) + " UPGRADE", style::kAccent);
    GameObject* card = popup->transform()->Find("Card")->gameObject();
    auto* g = popup->AddComponent<GetUpgradeData>();
    g->upgradesManager = up;
    // The line is passed on as six flags, and as each compares with a different value, exactly one
    // of them is true.
    g->isEngine = line == UpgradeLine::Engine;
    g->isTurbo = line == UpgradeLine::Turbo;
    g->isGearBox = line == UpgradeLine::Gearbox;
    g->isWheel = line == UpgradeLine::Wheel;
    g->isECU = line == UpgradeLine::ECU;
    g->isNitro = line == UpgradeLine::Nitro;
    ui::MakeLabel(card, "StatCaption", ui::At(32, 88, 300, 26), look.raises, style::kSmallSize, style::kTextDim,
                  TextAlign::Left);
    Label* stat =
        ui::MakeLabel(card, "Stat", ui::At(32, 116, 160, 56), "0", style::kTitleSize, style::kText, TextAlign::Left);
    stat->bold = true;
    // There is one number label, and the stat that the line raises decides which of the three
    // fields receives it. A line that raises TopSpeed sets SpeedLabel; this function leaves
    // AccelLabel and NitroLabel unset. A stat that is neither TopSpeed nor Accel goes to
    // NitroLabel.
    const UpgradeStat raised = UpgradeLineInfo(line).stat;
    (raised == UpgradeStat::TopSpeed ? g->SpeedLabel
     : raised == UpgradeStat::Accel  ? g->AccelLabel
                                     : g->NitroLabel) = stat;
    g->AddLabel = ui::MakeLabel(card, "AddLabel", ui::At(196, 116, 200, 56), "+ 0", style::kTitleSize, style::kSuccess,
                                TextAlign::Left);
    g->AddLabel->bold = true;
    g->TokenLabel = ui::MakeLabel(card, "TokenLabel", ui::At(32, 196, 496, 30), "", style::kBodySize - 2,
                                  style::kTextDim, TextAlign::Left);
    Button* buy = ui::MakeButton(card, "BuyButton", ui::At(32, 32, 300, 72).Anchor({0, 1}), "", style::kAccent);
    ui::MakeLabel(buy, "Caption", ui::At(24, 0, 120, 72), "UPGRADE", style::kBodySize, style::kText, TextAlign::Left)
        ->bold = true;
    g->PurcahseToken = ui::MakeLabel(buy, "PurcahseToken", ui::At(92, 0, 50, 72).Anchor({1, 0}), "1",
                                     style::kHeadingSize, style::kText, TextAlign::Right);
    g->PurcahseToken->bold = true;
    ui::MakeLabel(buy, "Unit", ui::At(20, 0, 66, 72).Anchor({1, 0}), "TOKENS", style::kSmallSize - 2,
                  Color{1, 1, 1, 0.8f}, TextAlign::Left);
    // The target is the pop-up's root, since GetUpgradeData is there and not on the button.
    buy->AddOnClick(popup, "BuyUpgrade");
    // Closing goes one step back, as the Back button does.
    Button* close = ui::MakeButton(card, "CloseButton", ui::At(32, 32, 180, 72).Anchor({1, 1}), "CLOSE", style::kPanel);
    // The back button is optional in the context, so the handler is added only when there is one
    // to forward to.
    if (c.backButton) close->AddOnClick(c.backButton, "OnClick");
    // Added in the order of kUpgradeLines, the same order as the tiles, so one index finds a tile
    // and its pop-up.
    out.upgradePopUps.push_back(popup);
    return g;
}

// A message with a single OK button. The button gets no click handler here; its object is handed
// out in upgradeOkButtons, next to the pop-up at the same index in upgradeOkPopUps.
GameObject* NoticePopUp(GameObject* screen, const std::string& name, const std::string& title, const std::string& text,
                        Color stripe, CarPanels& out) {
    GameObject* popup = PopUpCard(screen, name, title, stripe);
    GameObject* card = popup->transform()->Find("Card")->gameObject();
    ui::MakeLabel(card, "Message", ui::At(32, 90, 496, 120), text, style::kBodySize, style::kTextDim,
                  TextAlign::TopLeft);
    Button* ok = ui::MakeButton(card, "OkButton", ui::At(0, 32, 240, 72).Anchor({0.5f, 1}), "OK", style::kAccent);
    ui::SetBackButton(ok);  // Escape and pad B close the notice
    out.upgradeOkButtons.push_back(ok->gameObject());
    out.upgradeOkPopUps.push_back(popup);
    return popup;
}

}  // namespace

// Builds the whole upgrade screen and wires it to one UpgradesManager. out.garageCars must already
// be filled, and out.upgradeOkButtons must be empty, because the notices are later picked from it
// by fixed positions.
void BuildUpgrades(const CarPanelContext& c, CarPanels& out) {
    GameObject* screen = carlook::MakeScreen(c.canvas, "UpgradesMain", "UPGRADES",
                                             "Spend tokens on six parts. Every purchase raises a stat and the "
                                             "car's rating.");
    auto* up = screen->AddComponent<UpgradesManager>();
    up->carManager = c.carManager;
    up->backButton = c.backButton;
    // The list is copied at this moment, so cars added to out.garageCars afterwards do not reach
    // the manager.
    up->GarageCars.assign(out.garageCars.begin(), out.garageCars.end());
    up->StarColor = style::kGold;
    up->StockColor = carlook::kStarOff;
    up->Eng_Stars = up->Gear_Stars = up->Ecu_Stars = up->Wheel_Stars = up->Nitro_Stars = up->Turbo_Stars = 2;
    CarCard(screen, up);
    // The grid starts 24 to the right of the 380 wide car card. Its size is exactly three tiles
    // and two gaps across, 3 * 266 + 2 * 15 = 828, and two tiles and one gap down, 2 * 212 + 16 =
    // 440.
    GameObject* tiles = ui::MakeNode(screen, "UpgradesTiles", ui::At(404, 84, 828, 440));
    // Three tiles to a row: k = 4 gives column 1 and row 1, so x = 281 and y = 228. The division
    // happens on integers before the cast, which is what keeps the row a whole number.
    for (size_t k = 0; k < kUpgradeLines.size(); ++k)
        LineTile(tiles, up, kUpgradeLines[k], (266 + 15) * static_cast<float>(k % 3),
                 (212 + 16) * static_cast<float>(k / 3), out);
    up->Tiles = tiles;
    out.upgradesTiles = tiles;
    // Kept so that the loop near the end can give each pop-up its error notice, which does not
    // exist yet.
    std::vector<GetUpgradeData*> popUps;
    for (UpgradeLine line : kUpgradeLines) popUps.push_back(PurchasePopUp(screen, line, up, c, out));
    // The notices come after the purchase pop-ups, so that they are drawn over them.
    GameObject* done =
        NoticePopUp(screen, "PurchasePopUp", "UPGRADE FITTED",
                    "The part is on the car. Its new stat and rating are shown on the card.", style::kSuccess, out);
    GameObject* error = NoticePopUp(screen, "ErrorPopUp", "NOT ENOUGH TOKENS",
                                    "Win races and take rewards to earn more tokens.", style::kDanger, out);
    up->PurchasePopUp = done;
    // Index 0 is the OK button of the "UPGRADE FITTED" notice and index 1 that of "NOT ENOUGH
    // TOKENS", following the order of the two NoticePopUp calls. Swapping those calls, or adding a
    // notice before them, means changing these indices.
    up->PurchaseContinue = out.upgradeOkButtons[0];
    // All six purchase pop-ups share the one error notice and its OK button.
    for (GetUpgradeData* g : popUps) {
        g->ErrorPopUp = error;
        g->ErrorContinue = out.upgradeOkButtons[1];
    }
    out.upgradesMain = screen;
}

}  // namespace sl::garage
