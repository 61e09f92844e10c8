/*
 * Builds the timed reward's whole interface in code and hands each piece to the RewardTimer, which
 * decides what shows. All of it hangs under one root that survives scene changes: a blocker, the
 * task menu, the claim menu, six notices and two countdown bars. The panels that open later start
 * inactive, and buttons call back to the timer's object by method name. The timer's car names must
 * be filled in first, and its screens are refreshed at the very end, when its references are all
 * set.
 */
#include "scenes/reward_screens.h"

#include "career/reward_timer.h"
#include "fx/anim_speed.h"
#include "platform/anim/animation.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/back_action.h"
#include "platform/ui/canvas.h"
#include "platform/ui/layout.h"
#include "scenes/start_look.h"

#include <string>

namespace sl {
namespace {
namespace style = ui::style;

// The reward menu's card is 640 wide in the middle of the canvas: a notice fits beside it.
constexpr float kNoticeWidth = 300;  // as wide as the race bar above it

// Gives a panel its entry animation, played each time it opens and backwards when it closes.
void Animate(GameObject* panel, AnimationClip clip) {
    // Automatic play is off, so that becoming active does not start the clip by itself; AnimSpeed
    // is given the clip's name to run it.
    auto* anim = panel->AddComponent<Animation>();
    anim->playAutomatically = false;
    // Copied before the clip is moved into the component, as the name inside it cannot be relied
    // on after the move.
    std::string name = clip.name;
    anim->AddClip(std::move(clip));
    panel->AddComponent<AnimSpeed>()->Anim = name;
}

GameObject* Notice(GameObject* parent, const char* name, const std::string& text) {
    // Top right, beside the reward menu's card and under the wallet, the rival's dial and the race's
    // timed-reward bar. One notice shows at a time; the timer queues the rest.
    Sprite* n = ui::MakePanel(parent, name, ui::At(24, 208, kNoticeWidth, 64).Anchor({1, 0}), style::kPanelRaised);
    ui::MakeSprite(n, "Stripe", ui::At(0, 0, 6, 64), startlook::kStripe)->cornerRadius = 3;
    // Starts 22 from the left and is 300 - 36 = 264 wide, which leaves 14 free on the right.
    // Longer texts wrap and then shrink, since the box has a fixed height.
    Label* l = ui::MakeLabel(n, "Text", ui::At(22, 0, kNoticeWidth - 36, 64), text, style::kBodySize - 2, style::kText,
                             TextAlign::Left);
    l->bold = true;
    l->wrap = true;
    l->shrinkToFit = true;
    // The offset is 340 to the right. The notice needs 24 + 300 = 324 to leave the canvas from its
    // place, so it starts fully out of sight. A wider notice carries its offset with it.
    Animate(n->gameObject(), clips::SlideIn("NoticeIn", {0, 0, 0}, {kNoticeWidth + 40, 0, 0}, 0.3f));
    n->gameObject()->SetActive(false);
    return n->gameObject();
}

// Returns the bar and passes its countdown label back through timerLabel, because the timer needs
// both. It is called twice, so the timer has one bar and label for the race and one for elsewhere.
GameObject* BottomBar(GameObject* parent, const char* name, Ref<Label>& timerLabel) {
    // Top right, under the rival's dial: clear of the road, the cars and the race's controls.
    Sprite* bar = ui::MakePanel(parent, name, ui::At(24, 152, 300, 40).Anchor({1, 0}), style::kPanel);
    ui::MakeLabel(bar, "Caption", ui::At(14, 0, 150, 40), "TIMED REWARD", style::kSmallSize, style::kTextDim,
                  TextAlign::Left);
    timerLabel = ui::MakeLabel(bar, "Timer", ui::At(14, 0, 130, 40).Anchor({1, 0}), "15:00:00", style::kBodySize,
                               style::kAccent, TextAlign::Right);
    // The same travel as a notice, written as a plain number: it has to stay above 24 + 300 if the
    // bar's size or margin changes.
    Animate(bar->gameObject(), clips::SlideIn("BarIn", {0, 0, 0}, {340, 0, 0}, 0.3f));
    bar->gameObject()->SetActive(false);
    return bar->gameObject();
}

// The reward menu: the four tasks and the countdown, or the claim button once all are done.
void BuildRewardMenu(GameObject* root, RewardTimer* timer) {
    // A plain node that fills the screen, with no blocker of its own; the separate InputBlocker
    // made before it lies underneath.
    GameObject* menu = ui::MakeNode(root, "RewardMenu", ui::Fill());
    Sprite* card = ui::MakePanel(menu, "Card", ui::Centered(640, 520), style::kPanelRaised);
    ui::MakeSprite(card, "Stripe", ui::At(0, 0, 640, 6), startlook::kStripe)->cornerRadius = 3;
    Label* title = ui::MakeLabel(card, "Title", ui::At(32, 28, 400, 44), "TIMED REWARD", style::kHeadingSize,
                                 style::kText, TextAlign::Left);
    title->bold = true;
    ui::MakeLabel(card, "Subtitle", ui::At(32, 74, 576, 28), "Finish all four tasks to claim a random blueprint.",
                  style::kSmallSize + 2, style::kTextDim, TextAlign::Left);
    timer->RewardMenuTextLabel = ui::MakeLabel(card, "Status", ui::At(32, 34, 180, 36).Anchor({1, 0}), "15:00:00",
                                               style::kBodySize, style::kAccent, TextAlign::Right);
    const char* tasks[] = {"Let the 15-minute countdown run out", "Finish a car series race", "Finish an online race",
                           "Watch two reward videos"};
    // Emptied first, so that building again does not append to old icons. The order of the icons
    // is the order of the task texts: icon i belongs to task i.
    timer->DoneIcons.clear();
    for (int i = 0; i < 4; ++i) {
        // Rows start at 120, 182, 244 and 306. The last ends at 358, which leaves 18 above the
        // timer box at 376; a fifth row would run into it.
        float y = 120.0f + 62.0f * static_cast<float>(i);
        Sprite* row = ui::MakeSprite(card, "Task" + std::to_string(i), ui::At(32, y, 576, 52), style::kPanel);
        row->cornerRadius = 8;
        Sprite* icon = ui::MakeSprite(row, "DoneIcon", ui::At(16, 14, 24, 24), startlook::kTaskOpen);
        icon->cornerRadius = 12;
        timer->DoneIcons.push_back(icon->gameObject());
        ui::MakeLabel(row, "Text", ui::At(56, 0, 500, 52), tasks[i], style::kBodySize - 2, style::kText,
                      TextAlign::Left);
    }
    Sprite* base = ui::MakeSprite(card, "TimerBase", ui::At(32, 376, 576, 64), style::kPanel);
    base->cornerRadius = 8;
    ui::MakeLabel(base, "Caption", ui::At(20, 0, 260, 64), "NEXT REWARD IN", style::kSmallSize + 2, style::kTextDim,
                  TextAlign::Left);
    // The same countdown in large type. RewardMenuTextLabel in the card's corner is a second
    // label, so the timer has two texts to keep up to date in this menu.
    timer->TextLabel = ui::MakeLabel(base, "Countdown", ui::At(20, 0, 260, 64).Anchor({1, 0}), "15:00:00",
                                     style::kHeadingSize, style::kText, TextAlign::Right);
    timer->TimerBase = base->gameObject();
    // Takes exactly the rectangle of TimerBase, so just one of the two should be active at a time.
    // The button starts hidden and the countdown shows.
    Button* claim =
        ui::MakeButton(card, "ClaimButton", ui::At(32, 376, 576, 64), "CLAIM YOUR BLUEPRINT", style::kSuccess);
    claim->AddOnClick(timer->gameObject(), "ClaimReward");
    claim->preferredFocus = true;
    timer->ClaimButton = claim->gameObject();
    timer->ClaimButton->SetActive(false);
    Button* close = ui::MakeButton(card, "CloseButton", ui::At(32, 24, 180, 48).Anchor({1, 1}), "CLOSE", style::kPanel);
    close->AddOnClick(timer->gameObject(), "HideMenu");
    ui::SetBackButton(close);
    // The component sits on the menu node but the clip is aimed at the child "Card", so the card
    // pops while the full-screen node keeps its size. Renaming the card means changing this
    // string.
    Animate(menu, clips::ScalePop("MenuIn", 0.3f, 1.05f, "Card"));
    timer->RewardMenu = menu;
    menu->SetActive(false);
}

// The claim menu: what the draw gave, and the way into the next cycle.
void BuildClaimMenu(GameObject* root, RewardTimer* timer) {
    // The menu's root is itself an input blocker, so opening the claim menu also dims and covers
    // what lies behind it.
    GameObject* claim = ui::MakeInputBlocker(root, "ClaimMenu", style::kDim)->gameObject();
    Sprite* popup = ui::MakePanel(claim, "ClaimMenuPopup", ui::Centered(520, 440), style::kPanelRaised);
    ui::MakeSprite(popup, "Stripe", ui::At(0, 0, 520, 6), startlook::kStripe)->cornerRadius = 3;
    Label* title =
        ui::MakeLabel(popup, "Title", ui::At(0, 30, 480, 44).Anchor({0.5f, 0}), "BLUEPRINT DRAW", style::kHeadingSize);
    title->bold = true;
    Sprite* unknown = ui::MakePanel(popup, "UnknownIcon", ui::At(0, 96, 150, 150).Anchor({0.5f, 0}), style::kPanel);
    ui::MakeLabel(unknown, "Mark", ui::Fill(), "?", 72, style::kTextDim);
    timer->UnknownIcon = unknown->gameObject();
    timer->CarIcons.clear();
    // Icon i stands for CarNames[i], so the result of a draw can be used as the index in both
    // lists. The icons all share the place of the question mark and start hidden; showing one
    // means hiding the mark.
    for (size_t i = 0; i < timer->CarNames.size(); ++i) {
        Sprite* icon = ui::MakePanel(popup, "CarIcon" + std::to_string(i), ui::At(0, 96, 150, 150).Anchor({0.5f, 0}),
                                     Color{0.62f, 0.29f, 0.06f, 1.0f});
        Label* name = ui::MakeLabel(icon, "Name", ui::Fill(8), timer->CarNames[i], style::kHeadingSize);
        name->bold = true;
        name->shrinkToFit = true;
        ui::MakeLabel(icon, "Blueprint", ui::At(0, 12, 150, 24).Anchor({0.5f, 1}), "+1 BLUEPRINT",
                      style::kSmallSize - 2, style::kText);
        icon->gameObject()->SetActive(false);
        timer->CarIcons.push_back(icon->gameObject());
    }
    timer->CarDetails = ui::MakeLabel(popup, "CarDetails", ui::At(0, 262, 480, 40).Anchor({0.5f, 0}), "",
                                      style::kHeadingSize - 4, style::kAccent);
    // Reaches from 96 to 302, the height of the icon and the details line together (96 to 246 and
    // 262 to 302). Made after them, it covers both when the draw gives nothing.
    Sprite* notFound =
        ui::MakeSprite(popup, "NotFound", ui::At(0, 96, 460, 206).Anchor({0.5f, 0}), style::kPanelRaised);
    notFound->cornerRadius = 10;
    Label* nf = ui::MakeLabel(notFound, "Line1", ui::At(0, 62, 440, 40).Anchor({0.5f, 0}), "NO BLUEPRINT THIS TIME",
                              style::kHeadingSize - 4);
    nf->bold = true;
    ui::MakeLabel(notFound, "Line2", ui::At(0, 108, 440, 32).Anchor({0.5f, 0}),
                  "That car's blueprints are all collected.", style::kBodySize - 2, style::kTextDim);
    notFound->gameObject()->SetActive(false);
    timer->NotFound = notFound->gameObject();
    Button* next = ui::MakeButton(popup, "NextCycle", ui::At(0, 32, 340, 64).Anchor({0.5f, 1}), "START THE NEXT CYCLE");
    // One click makes two calls, registered in this order: the next cycle is started, then the
    // blocker is hidden. The back action is bound to the same button, so leaving this menu also
    // starts the cycle.
    next->AddOnClick(timer->gameObject(), "ActivateReward");
    next->AddOnClick(timer->gameObject(), "HideBlocker");
    ui::SetBackButton(next);
    // Placed on the popup and not on the claim menu, so the dim background does not scale with it.
    Animate(popup->gameObject(), clips::ScalePop("PopupIn", 0.3f, 1.08f));
    timer->ClaimMenu = claim;
    timer->ClaimMenuPopup = popup->gameObject();
    claim->SetActive(false);
}
}  // namespace

// Expects CarNames to be complete, and fills the timer's references in place.
void BuildRewardScreens(RewardTimer& timer) {
    GameObject* root = ui::MakeNode(nullptr, "RewardScreens", ui::Fill());
    root->AddComponent<Canvas>()->sortingOrder = ui::layers::kOverlay;
    // The root is not a child of RewardSystem, so it needs its own mark. Without it the next scene
    // change would destroy the screens while the timer lives on.
    DontDestroyOnLoad(root);
    // Made before the menus so that it lies beneath them: it stops input to the scene but not to
    // the menu above it.
    InputBlocker* blocker = ui::MakeInputBlocker(root, "InputBlocker", style::kDim);
    blocker->gameObject()->SetActive(false);
    BuildRewardMenu(root, &timer);
    BuildClaimMenu(root, &timer);
    timer.ActivatedNotify = Notice(root, "ActivatedNotify", "TIMED REWARD STARTED");
    timer.TaskCompleted = Notice(root, "TaskCompleted", "COUNTDOWN TASK DONE");
    timer.VideoAdsCompleted = Notice(root, "VideoAdsCompleted", "VIDEO TASK DONE");
    timer.CarSeriesCompleted = Notice(root, "CarSeriesCompleted", "SERIES RACE TASK DONE");
    timer.MultiplayerCompleted = Notice(root, "MultiplayerCompleted", "ONLINE RACE TASK DONE");
    timer.ReadyToClaim = Notice(root, "ReadyToClaim", "YOUR REWARD IS READY TO CLAIM");
    timer.BottomBase = BottomBar(root, "BottomBase", timer.BottomTimer);
    timer.RaceBottomBase = BottomBar(root, "RaceBottomBase", timer.RaceBottomTimer);
    // Handed over through a method, unlike the fields set directly above.
    timer.AssignBlocker(blocker->gameObject());
    // Comes last, because refreshing works on the screens and labels assigned above.
    timer.RefreshScreens();
}

}  // namespace sl
