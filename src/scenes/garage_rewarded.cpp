// The garage's rewarded-ad offers (cash, gold), their notices, the button that opens them and the test
// drive offer opened from the car list for a car the player cannot build yet.
#include "career/kavor_reward.h"
#include "career/show_rewarded_pop_up.h"
#include "career/test_drive.h"
#include "core/game_settings.h"
#include "garage/car_locked.h"
#include "menus/garage_refs.h"
#include "platform/core/game_object.h"
#include "platform/ui/back_action.h"
#include "scenes/garage_screens.h"
#include "scenes/garage_ui.h"

#include <string>

namespace sl::garagescreens {
namespace {
namespace style = ui::style;

// Does nothing for an empty reference, so the close handlers below can call it without a test of
// their own.
void Hide(const Ref<GameObject>& target) {
    if (target) target->SetActive(false);
}

// A notice with one line and an OK button that closes it.
GameObject* Notice(GameObject* canvas, const std::string& name, const std::string& title, const std::string& text,
                   Color accent) {
    Sprite* card = nullptr;
    GameObject* p = garageui::PopUp(canvas, name, 520, 240, title, &card);
    Label* line = ui::MakeLabel(card, "Message", ui::At(24, 76, 472, 70), text, style::kBodySize, style::kTextDim,
                                TextAlign::TopLeft);
    line->wrap = true;
    // The click handler runs long after this function has returned, so it keeps its own copy of
    // the reference. Hide then tests whether the pop-up is still there.
    Ref<GameObject> self = p;
    Button* ok = ui::MakeButton(card, "OkButton", ui::Anchored({0.5f, 1}, {0, -24}, {220, 60}), "OK", accent,
                                [self] { Hide(self); });
    ui::SetBackButton(ok);
    return p;
}

// A choice with a mark that lights when it is the chosen kind.
GameObject* KindChoice(ui::Parent parent, const std::string& name, float x, const std::string& caption,
                       const std::string& line, GameObject** mark) {
    // Returns the button's object and writes the mark's object through mark without a test, so the
    // caller must pass a valid address. The mark starts hidden, leaving neither choice lit.
    Button* b = ui::MakeButton(parent, name, ui::At(x, 80, 260, 96), "", style::kPanel);
    // The fill has an alpha of 0, so what shows when the mark is active is its accent border, laid
    // over the whole button.
    Sprite* m = ui::MakeSprite(b, "Selected", ui::Fill(), Color{1, 1, 1, 0});
    m->cornerRadius = style::kButtonRadius;
    m->borderWidth = 3;
    m->borderColor = style::kAccent;
    m->gameObject()->SetActive(false);
    *mark = m->gameObject();
    ui::MakeLabel(b, "Title", ui::At(20, 14, 220, 34), caption, style::kHeadingSize - 6, style::kText, TextAlign::Left)
        ->bold = true;
    ui::MakeLabel(b, "Line", ui::At(20, 52, 220, 30), line, style::kSmallSize, style::kTextDim, TextAlign::Left);
    return b->gameObject();
}

// The TestDrive component sits on the pop-up itself and is told of a choice by the two buttons.
// The ad is the business of the reward handler, which is passed in.
GameObject* TestDriveOffer(GameObject* canvas, KavorReward* reward) {
    Sprite* card = nullptr;
    GameObject* p = garageui::PopUp(canvas, "CarTestDrive", 600, 340, "TEST DRIVE", &card);
    GameObject* dragMark = nullptr;
    GameObject* sprintMark = nullptr;
    // The choices are 260 wide at 28 and 312, which leaves 24 between them and 28 at either edge
    // of the 600 wide card. These calls also fill the two marks, so they must come before the
    // marks are given to TestDrive.
    GameObject* drag = KindChoice(card, "DragChoice", 28, "DRAG", "A straight quarter mile", &dragMark);
    GameObject* sprint = KindChoice(card, "SprintChoice", 312, "SPRINT", "One lap of the streets", &sprintMark);
    auto* td = p->AddComponent<TestDrive>();
    td->DragClickSprite = dragMark;
    td->SprintClickSprite = sprintMark;
    // The click is sent to p, where TestDrive lives, and not to the button; the method is named by
    // a string, so renaming it there means changing it here.
    drag->GetComponent<Button>()->AddOnClick(p, "SelectDrag");
    sprint->GetComponent<Button>()->AddOnClick(p, "SelectSprint");
    ui::MakeLabel(card, "Note", ui::At(28, 188, 544, 26),
                  "Watch a short ad to drive it: 500 for the run, no blueprint.", style::kSmallSize, style::kTextDim,
                  TextAlign::Left);
    Ref<GameObject> self = p;
    Button* close = ui::MakeButton(card, "CloseButton", ui::Anchored({0, 1}, {28, -24}, {200, 60}), "NOT NOW",
                                   style::kPanel, [self] { Hide(self); });
    ui::SetBackButton(close);
    // A reference rather than the bare pointer goes into the click handler, which tests it before
    // use. If the reward component is gone by then, the click does nothing.
    Ref<KavorReward> offer(reward);
    ui::MakeButton(card, "WatchButton", ui::Anchored({1, 1}, {-28, -24}, {300, 60}), "WATCH AD TO DRIVE",
                   style::kAccent, [offer] {
                       if (offer) offer->ShowTestDrive();
                   });
    return p;
}

}  // namespace

// Expects the canvas, the main menu, the garage entries and the button effect in g to be set. The
// KavorReward component is the hub: it is made first, the offer buttons call it, and the pop-ups
// built afterwards are stored in it.
void BuildRewardedOffers(GarageRefs& g) {
    const GameSettings& settings = GameSettings::Get();
    Sprite* card = nullptr;
    GameObject* offers = garageui::PopUp(g.canvas, "RewardedMain", 600, 330, "FREE REWARDS", &card);
    ui::MakeLabel(card, "Line", ui::At(24, 64, 552, 26), "Watch a short ad for a prize.", style::kSmallSize,
                  style::kTextDim, TextAlign::Left);
    // The ad handler stays active while its panels are hidden, so an ad is loaded before the offers open.
    GameObject* handler = ui::MakeNode(g.canvas, "RewardedAds", ui::Fill());
    auto* reward = handler->AddComponent<KavorReward>();
    // The ad ids and the test switch are copied once from the settings, so changing the settings
    // later does not reach this component by itself.
    reward->RewardedID = settings.Ads.RewardedID;
    reward->TestID = settings.Ads.RewardedTestID;
    reward->TestAds = settings.Ads.TestAds;
    reward->RewardMain = offers;
    Button* cash = garageui::MenuTile(card, "MoneyOffer", ui::At(24, 100, 552, 58), "2000 CASH",
                                      "Watch an ad for 2000 money", style::kSuccess);
    // The target is the handler node, not the tile, since that is where KavorReward sits. The cash
    // and gold tiles differ in the method they name.
    cash->AddOnClick(handler, "ShowRewarded");
    Button* gold = garageui::MenuTile(card, "GoldOffer", ui::At(24, 170, 552, 58), "5 GOLD", "Watch an ad for 5 gold",
                                      style::kGold);
    gold->AddOnClick(handler, "ShowGoldRewarded");
    // The close handler gets its own reference to the pop-up, as in Notice.
    Ref<GameObject> self = offers;
    Button* close = ui::MakeButton(card, "CloseButton", ui::Anchored({0.5f, 1}, {0, -20}, {200, 56}), "CLOSE",
                                   style::kPanel, [self] { Hide(self); });
    ui::SetBackButton(close);

    // Both notices start out as plain pop-ups with their own OK buttons; storing them here lets
    // the reward component reach them.
    reward->NoAds =
        Notice(g.canvas, "NoAds", "NO ADS RIGHT NOW", "No ad is ready. Try again in a moment.", style::kDanger);
    reward->RewardReceived =
        Notice(g.canvas, "RewardReceived", "REWARD RECEIVED", "Your prize is in the wallet.", style::kSuccess);
    // The link runs both ways: the offer needs the reward component for its watch button, and the
    // component keeps the offer. That is why the component has to be made before the pop-up.
    reward->TestDrivePopup = TestDriveOffer(g.canvas, reward);
    // Every locked car shares the one test drive pop-up. Empty entries and entries without a
    // CarLocked component are passed over. It must run after the pop-up is built, or the cars
    // would be given an empty reference.
    for (GameObject* entry : g.garageEntries)
        if (auto* locked = entry ? entry->GetComponent<CarLocked>() : nullptr)
            locked->CarTestDrive = reward->TestDrivePopup;

    // Beside the game's name on the main menu, so it goes with the menu.
    Button* open = garageui::MenuTile(g.mainMenu, "RewardedButton", ui::At(230, 2, 190, 58), "REWARDS", "Cash or gold",
                                      style::kGold);
    // This component sits on the button itself and holds the offers pop-up, so here the click is
    // sent to the button's own object, unlike the cash and gold tiles.
    auto* show = open->gameObject()->AddComponent<ShowRewardedPopUp>();
    show->RewardedMenu = offers;
    show->ButtonEffect = g.buttonEffect;
    open->AddOnClick(open->gameObject(), "OnClick");
}

}  // namespace sl::garagescreens
