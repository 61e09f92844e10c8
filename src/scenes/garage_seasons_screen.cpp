// The season screen: the pass's rank, tier and progress bar, the buy button (or the running pass),
// and the thirty tiers with what each pays.
#include "career/season_content.h"
#include "career/season_manager.h"
#include "career/season_tier.h"
#include "core/credit_manager.h"
#include "menus/garage_refs.h"
#include "menus/popup_buttons.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/progress_bar.h"
#include "scenes/garage_car_look.h"
#include "scenes/garage_screens.h"
#include "scenes/garage_ui.h"
#include "scenes/start_look.h"

namespace sl::garagescreens {
namespace {
namespace style = ui::style;

// Turns the game's SeasonContent into the season screen and hands the parts that change to a
// SeasonManager placed on the panel. BuildSeasonsScreen gives the manager its content first, then
// creates the labels, bars and state panels and stores each in the manager's fields. TierTile then
// makes one tile per tier, whose SeasonTier component points back to the manager and the wallet.
// The season panel and the shared error pop-up have to exist before this runs.
constexpr int kColumns = 6;
// Six tiles and five gaps are 6 * 88 + 5 * 4.8 = 552, the exact width of the "Tiers" node. Thirty
// tiers make five rows, 5 * 56 + 4 * 4.8 = 299.2 high, which just fits its 300.
constexpr float kTileW = 88, kTileH = 56, kGap = 4.8f;

// Joins the rewards that are above zero, in a fixed order. $500 with 5 gold gives "$500 + 5 GOLD";
// a tier with no reward gives an empty string.
std::string RewardText(const SeasonTierReward& t) {
    std::string out;
    // The separator is added only when something is already in `out`, so skipped amounts leave no
    // stray plus sign.
    auto add = [&](int amount, const std::string& what) {
        if (amount <= 0) return;
        if (!out.empty()) out += " + ";
        out += std::to_string(amount) + what;
    };
    // Money does not go through `add`: its sign stands before the number, and being first it needs
    // no separator.
    if (t.myMoney > 0) out += "$" + std::to_string(t.myMoney);
    add(t.myGold, " GOLD");
    add(t.myModPoints, " MP");
    add(t.myToken, " TOKENS");
    if (t.RewardBluePrints > 0) {
        if (!out.empty()) out += " + ";
        out += std::to_string(t.RewardBluePrints) + " BP " + t.CarName;
    }
    return out;
}

// A tile has a single accent colour, so the order of the tests decides for mixed rewards:
// blueprints, gold, mod points, tokens, then money. $500 with 5 gold is therefore gold. A tier
// with none of these gets the money colour too.
Color RewardColor(const SeasonTierReward& t) {
    if (t.RewardBluePrints > 0) return style::kAccentAlt;
    if (t.myGold > 0) return style::kGold;
    if (t.myModPoints > 0) return startlook::kModPoints;
    if (t.myToken > 0) return startlook::kTokens;
    return style::kSuccess;
}

GameObject* TierTile(ui::Parent parent, const SeasonTierReward& t, int index, SeasonManager* manager,
                     CreditManager* wallet) {
    // Remainder and quotient give column and row. Index 7 is column 1, row 1, so the tile is at x
    // = 92.8, y = 60.8.
    float x = static_cast<float>(index % kColumns) * (kTileW + kGap);
    float y = static_cast<float>(index / kColumns) * (kTileH + kGap);
    Sprite* tile = ui::MakeSprite(parent, "Tier" + std::to_string(t.MyTier), ui::At(x, y, kTileW, kTileH),
                                  t.isLast ? Color{0.22f, 0.18f, 0.06f, 1} : style::kPanelRaised);
    tile->cornerRadius = 8;
    // The fill is clear and just the border is drawn, so the highlight frames the tile without
    // hiding its text.
    Sprite* glow = ui::MakeSprite(tile, "Highlight", ui::Fill(), Color::Clear());
    glow->cornerRadius = 8;
    glow->borderWidth = 2.5f;
    glow->borderColor = style::kAccent;
    ui::MakeSprite(tile, "Accent", ui::At(0, 0, kTileW, 4), RewardColor(t))->cornerRadius = 2;
    ui::MakeLabel(tile, "Number", ui::At(6, 6, 40, 18), std::to_string(t.MyTier), style::kSmallSize - 2,
                  style::kTextDim, TextAlign::Left)
        ->bold = true;
    Label* reward = ui::MakeLabel(tile, "Reward", ui::At(4, 22, kTileW - 8, 30), RewardText(t), style::kSmallSize - 3,
                                  style::kText);
    reward->wrap = true;
    reward->shrinkToFit = true;
    // The ribbon and the check mark use the same top right corner, so showing both at once would
    // make them overlap.
    Sprite* ribbon = ui::MakeSprite(tile, "ActiveRibbon", ui::At(0, 0, 40, 16).Anchor({1, 0}), style::kAccent);
    ribbon->cornerRadius = 4;
    ui::MakeLabel(ribbon, "Text", ui::Fill(), "NOW", style::kSmallSize - 5, style::kText)->bold = true;
    Sprite* check = ui::MakeSprite(tile, "Checkmark", ui::At(4, 4, 22, 22).Anchor({1, 0}), style::kSuccess);
    check->cornerRadius = 11;
    ui::MakeLabel(check, "Tick", ui::Fill(), "OK", style::kSmallSize - 6, Color{0, 0, 0, 1})->bold = true;
    // Created after the tile's contents so that its half-transparent black dims them all.
    Sprite* lock = ui::MakeSprite(tile, "LockIcon", ui::Fill(), Color{0, 0, 0, 0.5f});
    lock->cornerRadius = 8;
    Sprite* hasp = ui::MakeSprite(lock, "Lock", ui::At(6, 6, 14, 12).Anchor({1, 0}), style::kTextDim);
    hasp->cornerRadius = 3;

    auto* tier = tile->gameObject()->AddComponent<SeasonTier>();
    // Reads the manager's season number, so the manager must have its content before any tile is
    // built.
    tier->UseReward(t, manager->Season);
    tier->seasonManager = manager;
    tier->creditManager = wallet;
    tier->LockIcon = lock->gameObject();
    tier->Checkmark = check->gameObject();
    tier->ActiveRibbon = ribbon->gameObject();
    tier->ButtonEffect = glow->gameObject();
    // The lock is left out of this list on purpose: a new tile starts locked, with no highlight,
    // ribbon or check mark.
    for (GameObject* o : {glow->gameObject(), ribbon->gameObject(), check->gameObject()}) o->SetActive(false);
    return tile->gameObject();
}

}  // namespace

void BuildSeasonsScreen(GarageRefs& g, GarageMenus& m) {
    const SeasonContent& season = SeasonContent::Game();
    GameObject* panel = m.seasonsMain;
    Sprite* card = garageui::Card(panel, "Card", ui::Fill(), "SEASON " + std::to_string(season.Season),
                                  "Win races while the pass runs: every win counts");
    card->color = style::kPanelRaised;
    // Added to the panel itself, because the buy button below sends its click to the panel.
    auto* s = panel->AddComponent<SeasonManager>();
    s->UseContent(season);
    // The manager takes the wallet's GameObject, while the tiles take the CreditManager component.
    // Without a wallet both get null.
    s->creditManager = g.creditManager ? g.creditManager->gameObject() : nullptr;

    Label* tier = ui::MakeLabel(card, "TierLabel", ui::At(24, 88, 200, 40), "Tier 0", style::kHeadingSize, style::kText,
                                TextAlign::Left);
    tier->bold = true;
    s->TierLabel = tier;
    s->RankLabel = ui::MakeLabel(card, "RankLabel", ui::At(24, 96, 200, 30).Anchor({1, 0}), "RANK 0 / 30",
                                 style::kBodySize, style::kAccent, TextAlign::Right);
    s->mySliderLast_XP =
        ui::MakeProgressBar(card, "LastBar", ui::At(24, 136, 552, 22), 0, Color{1, 0.45f, 0.05f, 0.35f});
    // Lies exactly over LastBar and has a clear background, so wherever LastBar is filled further,
    // its fainter colour shows beyond this one.
    s->mySlider = ui::MakeProgressBar(card, "Bar", ui::At(24, 136, 552, 22), 0, style::kAccent, Color::Clear());
    s->PointsLabel = ui::MakeLabel(card, "PointsLabel", ui::At(24, 162, 300, 24), "", style::kSmallSize,
                                   style::kTextDim, TextAlign::Left);
    ui::MakeLabel(card, "NextRankCaption", ui::At(110, 162, 200, 24).Anchor({1, 0}), "NEXT RANK AT",
                  style::kSmallSize - 2, style::kTextDim, TextAlign::Right);
    s->NextRankLabel =
        ui::MakeLabel(card, "NextRankLabel", ui::At(24, 160, 84, 26).Anchor({1, 0}),
                      std::to_string(season.PointsToNextRank), style::kBodySize, style::kText, TextAlign::Right);
    panel->AddComponent<GetNextRank>();

    Button* buy = ui::MakeButton(card, "BuyButton", ui::At(24, 196, 300, 60),
                                 "BUY PASS  " + std::to_string(season.SeasonCost) + " GOLD", style::kGold);
    // The method is found by its name, so renaming it means changing this string as well.
    buy->AddOnClick(panel, "PurchaseSeason");
    s->BuyButton = buy->gameObject();
    Label* buyText = ui::MakeLabel(card, "BuyText", ui::At(336, 196, 240, 60),
                                   "Buy the pass to earn points and thirty tiers of rewards.", style::kSmallSize - 1,
                                   style::kTextDim, TextAlign::Left);
    buyText->wrap = true;
    s->BuyText = buyText->gameObject();
    // From here on, three states share the strip at y = 196: the buy button with its text, the
    // active pass with its text, and the completed season with its text. The manager gets all six
    // objects so it can swap them.
    Sprite* active = ui::MakeSprite(card, "ActivatedPanel", ui::At(24, 196, 200, 60), Color{0.2f, 0.86f, 0.36f, 0.16f});
    active->cornerRadius = style::kButtonRadius;
    ui::MakeLabel(active, "Text", ui::Fill(), "PASS ACTIVE", style::kBodySize, style::kSuccess)->bold = true;
    s->ActivatedPanel = active->gameObject();
    Label* play = ui::MakeLabel(card, "PlayText", ui::At(236, 196, 340, 60),
                                "Win races to earn season points. Each full bar is a rank and a tier paid.",
                                style::kSmallSize - 1, style::kTextDim, TextAlign::Left);
    play->wrap = true;
    s->PlayText = play->gameObject();
    Sprite* done = ui::MakeSprite(card, "SeasonCompleted", ui::At(24, 196, 200, 60), Color{1, 0.8f, 0.18f, 0.18f});
    done->cornerRadius = style::kButtonRadius;
    ui::MakeLabel(done, "Text", ui::Fill(), "SEASON COMPLETE", style::kBodySize, style::kGold)->bold = true;
    s->SeasonCompleted = done->gameObject();
    Label* playNew = ui::MakeLabel(card, "PlayNewText", ui::At(236, 196, 340, 60),
                                   "Every tier is yours. The next season opens soon.", style::kSmallSize - 1,
                                   style::kTextDim, TextAlign::Left);
    playNew->wrap = true;
    s->PlayNewText = playNew->gameObject();
    // The three pairs overlap, so the screen starts with just the buy pair visible.
    for (GameObject* o : {active->gameObject(), play->gameObject(), done->gameObject(), playNew->gameObject()})
        o->SetActive(false);

    s->NoMoneyPopUp = g.errorPopUp;
    // The pop-up belongs to all the shops, so its OK button is looked up instead of made here. If
    // it is not found, PopUpOkay is left as it was.
    if (GameObject* ok = carlook::FindBelow(g.errorPopUp, "OkButton")) s->PopUpOkay = ok->GetComponent<PopupOkay>();

    GameObject* list = ui::MakeNode(card, "Tiers", ui::At(24, 272, 552, 300));
    for (size_t i = 0; i < season.Tiers.size(); ++i)
        s->Tiers.push_back(
            TierTile(list, season.Tiers[i], static_cast<int>(season.Tiers[i].MyTier - 1), s, g.creditManager));
}

}  // namespace sl::garagescreens
