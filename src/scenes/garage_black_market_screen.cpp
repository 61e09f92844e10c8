// The black market's supply drops: the two drop tiles on the market's screen, each drop's panel with
// what it can pay and its price, and the face-down cards laid out after a purchase, which turn over
// to show what they paid.
#include "career/black_market_content.h"
#include "career/black_market_manager.h"
#include "career/flip_card.h"
#include "career/show_supply_drop.h"
#include "core/car_roster.h"
#include "core/credit_manager.h"
#include "fx/anim_speed.h"
#include "menus/garage_refs.h"
#include "menus/popup_buttons.h"
#include "platform/anim/animation.h"
#include "platform/core/game_object.h"
#include "scenes/garage_car_look.h"
#include "scenes/garage_screens.h"
#include "scenes/garage_ui.h"
#include "scenes/start_look.h"

namespace sl::garagescreens {
namespace {
namespace style = ui::style;

// Three cards with two gaps take 3 * 164 + 2 * 18 = 528 of the 552 wide row. A fourth would run
// past its edge, so a larger card count in the content needs narrower cards.
constexpr float kCardW = 164, kCardH = 270, kCardGap = 18;

// A card turns about its middle.
ui::Place Turning(float x, float y, float w, float h) {
    // The pivot moves to the middle and the position moves by half the size to match, so the
    // rectangle stays where At would put it. A card at x = 182 gets position 264. With the pivot
    // left at a corner, the turn would squeeze the card towards its side.
    ui::Place p = ui::At(x, y, w, h);
    p.pivot = {0.5f, 0.5f};
    p.position = {x + w / 2, y + h / 2};
    return p;
}

// Fakes a turn by scaling the width alone: 0 to 1 opens a card, 1 to 0 closes it. The empty track
// path addresses the object itself. An Animation already on the object is reused, so several clips
// can be added to one card.
void AddTurn(GameObject* obj, const std::string& name, float from, float to) {
    auto* anim = obj->GetComponent<Animation>();
    if (!anim) {
        anim = obj->AddComponent<Animation>();
        // The turn has to wait for the card to be flipped, so the clip must not start by itself.
        anim->playAutomatically = false;
    }
    // The clip length and the time of the second key are the same 0.18 s; change them together or
    // the turn ends early or is cut off.
    AnimationClip clip(name, 0.18f);
    clip.Track("", "Transform.localScale", Interpolation::Smooth)
        .Key(0, Vector3{from, 1, 1})
        .Key(0.18f, Vector3{to, 1, 1});
    anim->AddClip(std::move(clip));
}

// Joins display names as in "A, B or C". Ids that are not in the roster are skipped, and an empty
// list gives an empty string.
std::string CarList(const std::vector<int>& cars) {
    std::string out;
    for (size_t i = 0; i < cars.size(); ++i) {
        const RosterCar* car = CarRoster::Game().Find(cars[i]);
        if (!car) continue;
        // Testing `out` rather than the index avoids a leading separator when the first ids were
        // skipped.
        if (!out.empty()) out += i + 1 == cars.size() ? " or " : ", ";
        out += car->DisplayName;
    }
    return out;
}

// `odds` is a count out of 20 and is printed as given. The row's name is built from its y, so rows
// of one panel must sit at different heights to keep distinct names.
void OddsRow(ui::Parent parent, float y, int odds, const std::string& what, const std::string& line, Color accent) {
    Sprite* row =
        ui::MakeSprite(parent, "Odds" + std::to_string(static_cast<int>(y)), ui::At(0, y, 552, 74), style::kTrack);
    row->cornerRadius = style::kButtonRadius;
    ui::MakeSprite(row, "Accent", ui::At(0, 0, 6, 74), accent)->cornerRadius = 3;
    ui::MakeLabel(row, "Odds", ui::At(20, 0, 90, 74), std::to_string(odds) + " in 20", style::kBodySize, accent,
                  TextAlign::Left)
        ->bold = true;
    ui::MakeLabel(row, "What", ui::At(116, 10, 420, 28), what, style::kBodySize - 2, style::kText, TextAlign::Left)
        ->bold = true;
    Label* l = ui::MakeLabel(row, "Line", ui::At(116, 38, 424, 30), line, style::kSmallSize - 2, style::kTextDim,
                             TextAlign::TopLeft);
    l->wrap = true;
    // The line can hold a list of car names of any length, so it wraps and then shrinks to stay
    // within its 30 high box.
    l->shrinkToFit = true;
}

// Describes one drop and offers it for sale. The texts come from the same rules that set up the
// cards, so the advertised amounts and the card faces agree. `price` is shown as gold for the rare
// drop and as dollars for the common one.
GameObject* DropPanel(ui::Parent parent, BlackMarketManager* market, bool rare, const SupplyDropRules& rules,
                      int price) {
    GameObject* panel = ui::MakeNode(parent, rare ? "RareDrop" : "CommonDrop", ui::Fill(24, 88, 24, 24));
    ui::MakeLabel(panel, "Heading", ui::At(0, 0, 552, 30), rare ? "RARE SUPPLY DROP" : "COMMON SUPPLY DROP",
                  style::kBodySize, rare ? style::kGold : style::kSuccess, TextAlign::Left)
        ->bold = true;
    ui::MakeLabel(panel, "Line", ui::At(0, 30, 552, 24),
                  std::to_string(rules.Cards) + " cards face down: turn one over and it pays at once.",
                  style::kSmallSize, style::kTextDim, TextAlign::Left);
    // Rows are 74 high and placed 82 apart, which leaves gaps of 8. The last one ends at 306,
    // above the price caption at 330.
    OddsRow(panel, 68, rules.ModOdds, std::to_string(rules.ModPoints) + " MOD POINTS", "Free car mods.",
            startlook::kModPoints);
    OddsRow(panel, 150, rules.BluePrintOdds, rules.MaxBluePrints > 1 ? "1 OR 2 BLUEPRINTS" : "1 BLUEPRINT",
            "Of the " + CarList(rules.BluePrintCars) + ".", style::kAccentAlt);
    OddsRow(panel, 232, rules.TokenOdds, std::to_string(rules.Tokens) + " TUNE TOKENS",
            "Free upgrades, while you hold fewer than " + std::to_string(rules.TokenCap) + ".", startlook::kTokens);
    ui::MakeLabel(panel, "PriceCaption", ui::At(0, 330, 260, 22), "PRICE", style::kSmallSize - 2, style::kTextDim,
                  TextAlign::Left);
    ui::MakeLabel(panel, "Price", ui::At(0, 350, 260, 40),
                  rare ? std::to_string(price) + " GOLD" : "$" + std::to_string(price), style::kHeadingSize,
                  rare ? style::kGold : style::kSuccess, TextAlign::Left)
        ->bold = true;
    Button* buy = ui::MakeButton(panel, "BuyButton", ui::At(0, 0, 260, 64).Anchor({1, 1}), "BUY DROP",
                                 rare ? style::kGold : style::kSuccess);
    // The handler is found by its name on the market's object, so renaming either purchase method
    // means changing these strings too.
    buy->AddOnClick(market->gameObject(), rare ? "PurchaseRare" : "PurchaseCommon");
    panel->SetActive(false);
    return panel;
}

// Builds one possible prize picture for a card's front. The width of kCardW - 28 leaves a margin
// of 14 on each side. `amountLabel` is an optional output for callers that need to change the
// amount later.
GameObject* Face(ui::Parent parent, const char* name, Color color, const std::string& emblem, const std::string& amount,
                 Label** amountLabel = nullptr) {
    Sprite* face = ui::MakeSprite(parent, name, ui::At(14, 14, kCardW - 28, 130), color);
    face->cornerRadius = style::kButtonRadius;
    ui::MakeLabel(face, "Emblem", ui::At(0, 14, kCardW - 28, 60), emblem, style::kTitleSize, Color{0, 0, 0, 0.75f})
        ->bold = true;
    Label* a = ui::MakeLabel(face, "Amount", ui::At(0, 78, kCardW - 28, 36), amount, style::kHeadingSize - 4,
                             Color{0, 0, 0, 0.85f});
    a->bold = true;
    if (amountLabel) *amountLabel = a;
    // All three faces of a card share the same spot, so they start hidden and one can be switched
    // on once the prize is known.
    face->gameObject()->SetActive(false);
    return face->gameObject();
}

// Builds a front and a back over the same rectangle and enters both in the market's lists for the
// rarity. Slot 0 starts at x = 0, slot 1 at 182 and slot 2 at 364.
void CardSlot(ui::Parent parent, BlackMarketManager* market, bool rare, const SupplyDropRules& rules, int slot,
              GarageRefs& g) {
    const float x = static_cast<float>(slot) * (kCardW + kCardGap);
    Sprite* front =
        ui::MakePanel(parent, "Front" + std::to_string(slot), Turning(x, 0, kCardW, kCardH), style::kPanelRaised);
    AddTurn(front->gameObject(), "FlipIn", 0, 1);
    auto* turnIn = front->gameObject()->AddComponent<AnimSpeed>();
    // Must be the clip name given to AddTurn above.
    turnIn->Anim = "FlipIn";
    // The rare drop gets the derived component, held here through its base pointer so that the
    // code below can fill either kind.
    Cards* faces = rare ? front->gameObject()->AddComponent<RareCards>() : front->gameObject()->AddComponent<Cards>();
    Label* bpAmount = nullptr;
    // The faces go in the order mod points, blueprint, tokens, the same as the odds rows. Anything
    // that picks a face by index depends on this order.
    faces->myCards = {Face(front, "ModFace", startlook::kModPoints, "MP", "+" + std::to_string(rules.ModPoints)),
                      Face(front, "BluePrintFace", style::kAccentAlt, "BP", "x 1", &bpAmount),
                      Face(front, "TokenFace", startlook::kTokens, "TK", "+" + std::to_string(rules.Tokens))};
    // Title and details start blank; the card component receives the labels so the text can be set
    // when the prize is known.
    Label* title =
        ui::MakeLabel(front, "Title", ui::At(8, 156, kCardW - 16, 30), "", style::kBodySize - 2, style::kText);
    title->bold = true;
    title->shrinkToFit = true;
    faces->Title = title;
    Label* details = ui::MakeLabel(front, "Details", ui::At(8, 188, kCardW - 16, 60), "", style::kSmallSize - 1,
                                   style::kTextDim, TextAlign::Top);
    details->wrap = true;
    faces->Details = details;
    // Front and back both start inactive, so a newly built panel shows no cards until they are
    // switched on.
    front->gameObject()->SetActive(false);

    Button* back = ui::MakeButton(parent, "Back" + std::to_string(slot), Turning(x, 0, kCardW, kCardH), "",
                                  rare ? Color{0.3f, 0.24f, 0.06f, 1} : Color{0.08f, 0.22f, 0.13f, 1});
    for (int stripe = 0; stripe < 3; ++stripe)
        ui::MakeSprite(back, "Stripe" + std::to_string(stripe), ui::At(14, 60.0f + stripe * 18.0f, kCardW - 28, 6),
                       rare ? style::kGold : style::kSuccess)
            ->cornerRadius = 3;
    ui::MakeLabel(back, "Mark", ui::At(0, 130, kCardW, 60), "?", style::kTitleSize + 8, style::kText)->bold = true;
    ui::MakeLabel(back, "Tap", ui::At(0, 206, kCardW, 30), "TAP TO FLIP", style::kSmallSize - 2, style::kTextDim);
    // The counterpart of the front's FlipIn: the back narrows from full width to nothing.
    AddTurn(back->gameObject(), "FlipOut", 1, 0);
    auto* flip = back->gameObject()->AddComponent<FlipCard>();
    // The index also locates this card in the market's lists, because slots are built in ascending
    // order and each one appends a single entry to every list of its rarity.
    flip->myIndex = slot;
    flip->isRare = rare;
    flip->blackMarketManager = market;
    flip->ButtonEffect = g.buttonEffect;
    // The click goes to the back's own object, where the FlipCard was just added.
    back->AddOnClick(back->gameObject(), "OnClick");
    back->gameObject()->SetActive(false);

    (rare ? market->RareSupply : market->Supply).push_back(front->gameObject());
    (rare ? market->RareFlipCards : market->FlipCards).push_back(back->gameObject());
    // The downcast is valid because the same `rare` flag chose the component's type above. Only
    // the rare drop passes on its blueprint amount label; a common card keeps the "x 1" it was
    // built with.
    if (rare) {
        market->RareCardSetup.push_back(static_cast<RareCards*>(faces));
        market->BPAmount_Label.push_back(bpAmount);
    } else {
        market->CardSetup.push_back(faces);
    }
}

// Lays out as many cards as the rules ask for. Every slot appends to the market's lists, so run
// this once per rarity; a second run would leave duplicate entries and shift the indices.
GameObject* CardsPanel(ui::Parent parent, BlackMarketManager* market, bool rare, const SupplyDropRules& rules,
                       GarageRefs& g) {
    GameObject* panel = ui::MakeNode(parent, rare ? "RareCards" : "CommonCards", ui::Fill(24, 88, 24, 24));
    ui::MakeLabel(panel, "Heading", ui::At(0, 0, 552, 30), "PICK ONE CARD", style::kBodySize,
                  rare ? style::kGold : style::kSuccess, TextAlign::Left)
        ->bold = true;
    ui::MakeLabel(panel, "Line", ui::At(0, 30, 552, 24), "One card pays; the others stay shut.", style::kSmallSize,
                  style::kTextDim, TextAlign::Left);
    GameObject* row = ui::MakeNode(panel, "Cards", ui::At(0, 80, 552, kCardH));
    for (int slot = 0; slot < rules.Cards; ++slot) CardSlot(row, market, rare, rules, slot, g);
    panel->SetActive(false);
    return panel;
}

}  // namespace

// Copies pointers out of `g` and `m` as it runs, so the menus, pop-ups, Back button and button
// effect must exist by then. BuildGarage therefore calls it after the builders of the menu
// screens, shared pop-ups and button effect.
void BuildBlackMarketScreens(GarageRefs& g, GarageMenus& m) {
    const BlackMarketContent& content = BlackMarketContent::Game();
    Sprite* card = garageui::Card(m.blackMarketSub, "Card", ui::Fill(), "SUPPLY DROP", "No questions asked");
    card->color = style::kPanelRaised;
    auto* market = m.blackMarketSub->AddComponent<BlackMarketManager>();
    market->UseContent(content);
    market->backButton = g.backButton;
    // The credit manager may be absent, in which case the market is given null instead of a
    // dereferenced null pointer.
    market->creditManager = g.creditManager ? g.creditManager->gameObject() : nullptr;
    // The two name lists run in parallel in roster order, so one index gives both names of a car.
    for (const RosterCar& car : CarRoster::Game().Cars()) {
        market->CarNames.push_back(car.CarName);
        market->CarDisplayName.push_back(car.DisplayName);
    }
    // Common comes first and rare second, which makes them entries 0 and 1 of both panel lists.
    // The tiles below rely on those numbers.
    for (bool rare : {false, true}) {
        const SupplyDropRules& rules = rare ? content.Rare : content.Common;
        market->SupplyDrops.push_back(
            DropPanel(card, market, rare, rules, rare ? content.RarePrice : content.CommonPrice));
        market->ShowDropDetails.push_back(CardsPanel(card, market, rare, rules, g));
    }
    market->PurchasePopUp = g.purchasePopUp;
    market->ErrorPopUp = g.errorPopUp;
    // The OK button is looked up by object name. If the pop-up has none, the market's field is
    // left untouched.
    if (GameObject* ok = carlook::FindBelow(g.purchasePopUp, "OkButton"))
        market->PurchaseDone = ok->GetComponent<PopupOkay>();
    if (GameObject* ok = carlook::FindBelow(g.errorPopUp, "OkButton"))
        market->ErrorContinue = ok->GetComponent<PopupOkay>();

    // The market's screen: a tile per drop under the blueprint shop's.
    GameObject* marketCard = carlook::FindBelow(m.blackMarketMain, "Card");
    // `line` is a std::string because its text is put together from the prices at run time; `drop`
    // is the index of the panel the tile opens.
    struct Tile {
        const char* name;
        const char* caption;
        std::string line;
        Color accent;
        int drop;
    };
    const Tile tiles[] = {
        {"CommonDropButton", "COMMON SUPPLY DROP",
         "$" + std::to_string(content.CommonPrice) + ": mod points, blueprints or tokens", style::kSuccess, 0},
        {"RareDropButton", "RARE SUPPLY DROP",
         std::to_string(content.RarePrice) + " gold: bigger bundles and the faster cars' blueprints", style::kGold, 1},
    };
    // The tiles land at y = 168 and 238. Each is 58 high, so a step of 70 leaves a gap of 12.
    float y = 168;
    for (const Tile& t : tiles) {
        Button* b = garageui::MenuTile(marketCard, t.name, ui::At(24, y, 552, 58), t.caption, t.line, t.accent);
        // Both tiles lead to the same sub menu and share one market; only myDropIndex tells them
        // apart.
        auto* show = b->gameObject()->AddComponent<ShowSupplyDrop>();
        show->MyMenu = m.blackMarketMain;
        show->NextMenu = m.blackMarketSub;
        show->isCamFov = true;
        show->backButton = g.backButton;
        show->ButtonEffect = g.buttonEffect;
        show->blackMarketManager = market;
        show->myDropIndex = t.drop;
        b->AddOnClick(b->gameObject(), "OnClick");
        y += 70;
    }
}

}  // namespace sl::garagescreens
