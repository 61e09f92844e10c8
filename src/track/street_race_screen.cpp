#include "track/street_race_screen.h"

#include "career/mission_reward.h"
#include "core/percentage_calculate.h"
#include "core/race_setup.h"
#include "core/score_manager.h"
#include "drag/race_continue.h"
#include "fx/anim_speed.h"
#include "platform/anim/animation.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/ui/layout.h"
#include "platform/vehicle/car_input.h"
#include "track/car_reset.h"
#include "track/car_reset_and_wrong_way.h"
#include "track/delivery_damage.h"
#include "track/finish_line_js.h"
#include "track/nos_button.h"
#include "track/race_starter.h"
#include "track/race_timer.h"
#include "track/street_hud.h"
#include "track/street_race_rig.h"

namespace sl {

namespace {

namespace st = ui::style;

GameObject* Hidden(GameObject* o) {
    o->SetActive(false);
    return o;
}

Label* Bold(Label* l, bool shadow = true) {
    l->bold = true;
    l->shadow = shadow;
    return l;
}

// An opaque card in the middle of the screen over a dimmed race.
Sprite* Card(GameObject* parent, const std::string& name, float w, float h) {
    GameObject* node = Hidden(ui::MakeNode(parent, name, ui::Fill()));
    ui::MakeInputBlocker(node, "Dim", st::kDim);
    Sprite* card = ui::MakePanel(node, "Card", ui::Centered(w, h), Color{0.06f, 0.07f, 0.1f, 1});
    card->borderWidth = 2;
    card->borderColor = st::kAccent;
    card->shadowSize = 24;
    ui::MakeSprite(card, "Stripe", ui::At(0, 0, w - 60, 6).Anchor({0.5f, 0}), st::kAccent)->cornerRadius = 3;
    return card;
}

Label* Caption(Sprite* parent, const std::string& name, float x, float y, float w, const std::string& text) {
    Label* l = ui::MakeLabel(parent, name, ui::At(x, y, w, 26), text, st::kSmallSize, st::kTextDim, TextAlign::Left);
    l->bold = true;
    return l;
}

// ---- HUD -----------------------------------------------------------------------------------------

void BuildReadings(StreetRace& r) {
    Sprite* info = ui::MakePanel(r.hud, "RaceInfo", ui::At(24, 24, 300, 150));
    r.speedLabel = Bold(ui::MakeLabel(info, "Speed", ui::At(14, 6, 150, 66), "0", 58, st::kText, TextAlign::Right));
    Caption(info, "SpeedUnit", 172, 38, 80, "KM/H");
    Caption(info, "ProgressCaption", 16, 82, 120, "PROGRESS");
    r.percentLabel = Bold(
        ui::MakeLabel(info, "Progress", ui::At(150, 78, 90, 30), "0", st::kBodySize, st::kAccent, TextAlign::Right));
    Caption(info, "Percent", 244, 82, 30, "%");
    Caption(info, "TimeCaption", 16, 112, 120, "TIME");
    r.timerLabel = Bold(ui::MakeLabel(info, "Clock", ui::At(120, 108, 160, 30), "00:00:00", st::kBodySize, st::kText,
                                      TextAlign::Right));

    Sprite* target = ui::MakePanel(r.hud, "TargetTime", ui::At(24, 184, 300, 48));
    Caption(target, "Caption", 16, 11, 120, "TARGET");
    r.targetTimeLabel =
        Bold(ui::MakeLabel(target, "Value", ui::At(120, 8, 160, 32), "", st::kBodySize, st::kGold, TextAlign::Right));
    r.targetTimeBase = Hidden(target->gameObject());

    Sprite* health = ui::MakePanel(r.hud, "CarHealth", ui::At(24, 184, 300, 70));
    Caption(health, "Caption", 16, 8, 150, "CAR HEALTH");
    r.healthLabel = Bold(
        ui::MakeLabel(health, "Value", ui::At(150, 6, 130, 28), "100 %", st::kBodySize, st::kText, TextAlign::Right));
    ui::MakeSprite(health, "Track", ui::At(16, 44, 268, 12), st::kTrack)->cornerRadius = 6;
    r.healthBar = ui::MakeSprite(health, "Bar", ui::At(16, 44, 268, 12), st::kSuccess);
    r.healthBar->cornerRadius = 6;
    r.healthBar->fillMethod = FillMethod::Horizontal;
    r.healthBase = Hidden(health->gameObject());
}

Button* HoldButton(GameObject* parent, const std::string& name, const ui::Place& place, const std::string& caption,
                   Color color, CarInput::Button input) {
    Button* b = ui::MakeButton(parent, name, place, caption, color);
    b->GetComponent<Sprite>()->color.a = 0.75f;
    b->DeriveColors(b->GetComponent<Sprite>()->color);
    b->AddOnPress([input] { CarInput::SetButton(input, true); });
    b->AddOnRelease([input] { CarInput::SetButton(input, false); });
    return b;
}

void BuildDrivingButtons(StreetRace& r) {
    GameObject* steer = ui::MakeNode(r.hud, "SteerButtons", ui::Fill());
    const Color key{0.16f, 0.19f, 0.26f, 1};
    HoldButton(steer, "SteerLeft", ui::At(24, 24, 140, 140).Anchor({0, 1}), "\u25C0", key, CarInput::Button::Left);
    HoldButton(steer, "SteerRight", ui::At(180, 24, 140, 140).Anchor({0, 1}), "\u25B6", key, CarInput::Button::Right);
    HoldButton(r.hud, "Gas", ui::At(24, 24, 130, 150).Anchor({1, 1}), "GAS", st::kSuccess, CarInput::Button::Gas);
    HoldButton(r.hud, "Brake", ui::At(170, 24, 120, 110).Anchor({1, 1}), "BRAKE", st::kDanger, CarInput::Button::Brake);

    Button* nos = ui::MakeButton(r.hud, "Nitro", ui::At(24, 190, 130, 86).Anchor({1, 1}), "NITRO", st::kAccentAlt);
    nos->transform()->Find("Label")->gameObject()->GetComponent<RectTransform>()->anchoredPosition = {0, -10};
    // The bar refills up to 0.77 of its sprite, so the track behind it ends there.
    ui::MakeSprite(nos, "Track", ui::At(10, 12, 110 * NosButton::kFull, 12).Anchor({0, 1}), Color{0, 0, 0, 0.45f})
        ->cornerRadius = 6;
    r.nosBar = ui::MakeSprite(nos, "Bar", ui::At(10, 12, 110, 12).Anchor({0, 1}), Color::White());
    r.nosBar->cornerRadius = 6;
    r.nosBar->fillMethod = FillMethod::Horizontal;
    r.nosBar->fillAmount = NosButton::kFull;
    nos->gameObject()->AddComponent<AudioSource>();
    r.nosButton = nos->gameObject()->AddComponent<NosButton>();
    r.nosButton->fillBar = r.nosBar;
    r.nosButton->boostSound = AudioClips::Get(AudioClips::kNitroWhoosh);
    r.nosButton->boostSoundNA = AudioClips::Get(AudioClips::kNitroEmpty);
    nos->AddOnClick(nos->gameObject(), "OnClick");

    Button* reset = ui::MakeButton(r.hud, "Reset", ui::At(170, 150, 120, 56).Anchor({1, 1}), "RESET",
                                   Color{0.35f, 0.38f, 0.46f, 1});
    r.resetButton = reset->gameObject()->AddComponent<CarReset>();
    reset->AddOnClick(reset->gameObject(), "OnClick");
}

void BuildWrongWay(StreetRace& r) {
    Sprite* sign = ui::MakePanel(r.canvas, "WrongWay", ui::At(0, 200, 440, 96).Anchor({0.5f, 0}), st::kDanger);
    sign->borderColor = Color::White();
    sign->borderWidth = 4;
    Bold(ui::MakeLabel(sign, "Text", ui::Fill(), "WRONG WAY", 54, st::kText));
    r.wrongWaySign = Hidden(sign->gameObject());
}

void BuildCountdown(StreetRace& r) {
    const char* texts[] = {"GO!", "1", "2", "3", "4", "5"};
    for (int k = 0; k <= std::min(r.spec->countMax, 5); ++k) {
        Label* l = Bold(ui::MakeLabel(r.canvas, "Count" + std::to_string(k), ui::Centered(500, 220, 0, -60), texts[k],
                                      k == 0 ? 150 : 180, k == 0 ? st::kSuccess : st::kText));
        auto* anim = l->gameObject()->AddComponent<Animation>();
        anim->AddClip(clips::ScalePop("CountPop", 0.3f, 1.25f));
        r.countdownLabels.push_back(Hidden(l->gameObject()));
    }
}

// ---- Panels before the start ---------------------------------------------------------------------

std::string RaceTypeLine() {
    const std::string& type = GameManager::GameType;
    if (type == game_type::kTimeTrial) return "BEAT THE CLOCK: " + GameManager::MissionTimeLabel;
    if (type == game_type::kDelivery)
        return "DELIVER THE CAR WITH " + std::to_string(GameManager::DeliveryHealth) + "% HEALTH";
    if (type == game_type::kTestDrive) return "ONE LAP, NO RIVAL: FEEL THE CAR";
    if (type == game_type::kMultiplayer) return "ONLINE RACE";
    return "ONE LAP AGAINST A RIVAL";
}

void BuildIntro(StreetRace& r) {
    Sprite* card = ui::MakePanel(r.canvas, "IntroPanel", ui::Centered(640, 380), Color{0.05f, 0.06f, 0.09f, 0.96f});
    card->borderWidth = 2;
    card->borderColor = st::kAccent;
    card->shadowSize = 24;
    r.introPanel = card->gameObject();
    Bold(ui::MakeLabel(card, "Track", ui::At(0, 26, 580, 26).Anchor({0.5f, 0}), r.spec->displayName, st::kSmallSize + 2,
                       st::kTextDim));
    Bold(ui::MakeLabel(card, "Title", ui::At(0, 66, 580, 64).Anchor({0.5f, 0}), GameManager::RaceTitle, 50));
    Bold(ui::MakeLabel(card, "Detail", ui::At(0, 134, 580, 44).Anchor({0.5f, 0}), GameManager::RaceDetail, 30,
                       st::kAccent));
    Label* kind = Bold(ui::MakeLabel(card, "Kind", ui::At(0, 196, 560, 40).Anchor({0.5f, 0}), RaceTypeLine(),
                                     st::kBodySize, st::kText));
    kind->shrinkToFit = true;
    auto* anim = card->gameObject()->AddComponent<Animation>();
    anim->playAutomatically = false;
    anim->AddClip(clips::ScalePop("PanelIn", 0.35f, 1.06f));
    auto* speed = card->gameObject()->AddComponent<AnimSpeed>();
    speed->Anim = "PanelIn";
    speed->RevSpeed = 4;
    Button* go = ui::MakeButton(card, "RaceStart", ui::At(0, 40, 260, 70).Anchor({0.5f, 1}), "RACE");
    go->transform()->Find("Label")->gameObject()->GetComponent<Label>()->fontSize = 32;
    r.raceContinue = go->gameObject()->AddComponent<RaceContinue>();
    r.raceContinue->isDrag = false;
    r.raceContinue->myMain = r.introPanel;
    r.raceContinue->myStarter = r.starterObject;
    go->AddOnClick(go->gameObject(), "OnClick");
}

void ChoiceButton(Sprite* card, const std::string& name, float x, const std::string& title, const std::string& text) {
    Button* b = ui::MakeButton(card, name, ui::At(x, 110, 300, 220), "", st::kPanelRaised);
    Bold(ui::MakeLabel(b, "Title", ui::At(0, 26, 280, 50).Anchor({0.5f, 0}), title, 38, st::kAccent));
    Label* t = ui::MakeLabel(b, "Text", ui::At(0, 90, 264, 110).Anchor({0.5f, 0}), text, st::kSmallSize + 1);
    t->shrinkToFit = true;
}

void BuildChooser(StreetRace& r) {
    Sprite* card = Card(r.canvas, "ControlsMenu", 720, 440);
    r.controlsMenu = card->gameObject()->Parent();
    Bold(ui::MakeLabel(card, "Title", ui::At(0, 34, 640, 50).Anchor({0.5f, 0}), "CHOOSE YOUR CONTROLS", 40));
    ChoiceButton(card, "ButtonsChoice", 46, "BUTTONS",
                 "Steer with the arrows on screen, gas and brake on the right.\nKeyboard: arrow keys or WASD.");
    ChoiceButton(card, "TiltChoice", 374, "TILT",
                 "Tilt the phone to steer.\nOn a computer the arrow keys stand in for the tilt.");
    ui::MakeLabel(card, "Note", ui::At(0, 26, 640, 26).Anchor({0.5f, 1}), "You can change this later in the settings",
                  st::kSmallSize, st::kTextDim);
}

void BuildInstructions(StreetRace& r) {
    const char* pages[][2] = {
        {"BUTTON CONTROLS",
         "\u25C0 \u25B6 on the left steer. GAS and BRAKE are on the right; hold BRAKE to reverse.\n"
         "NITRO fires a burst while its bar lasts; it refills after a rest.\n"
         "RESET puts you back on the road. Keys: arrows or WASD, N nitro, R reset."},
        {"TILT CONTROLS",
         "Tilt the phone left and right to steer. GAS and BRAKE are on the right.\n"
         "NITRO fires a burst while its bar lasts; it refills after a rest.\n"
         "RESET puts you back on the road. On a computer: arrows steer, N nitro, R reset."}};
    for (int i = 0; i < 2; ++i) {
        Sprite* card = Card(r.canvas, i == 0 ? "ButtonInstructions" : "TiltInstructions", 680, 380);
        Bold(ui::MakeLabel(card, "Title", ui::At(0, 34, 600, 50).Anchor({0.5f, 0}), pages[i][0], 40, st::kAccent));
        ui::MakeLabel(card, "Body", ui::At(0, 100, 600, 160).Anchor({0.5f, 0}), pages[i][1], st::kBodySize);
        Button* ok = ui::MakeButton(card, "InstructionsOk", ui::At(0, 34, 240, 64).Anchor({0.5f, 1}), "GOT IT");
        ok->AddOnClick(r.starterObject, "HideInstructions");
        r.instructionMenu.push_back(card->gameObject()->Parent());
    }
}

// ---- Finish --------------------------------------------------------------------------------------

Label* EarningsRow(Sprite* card, const std::string& name, const std::string& caption, float y) {
    GameObject* row = ui::MakeNode(card, name, ui::At(0, y, 520, 44).Anchor({0.5f, 0}));
    Bold(ui::MakeLabel(row, "Caption", ui::At(0, 0, 320, 44), caption, 26, st::kTextDim, TextAlign::Left));
    return Bold(
        ui::MakeLabel(row, "Value", ui::At(0, 0, 200, 44).Anchor({1, 0}), "0", 30, st::kText, TextAlign::Right));
}

void BuildFinishMenu(StreetRace& r) {
    Sprite* card = Card(r.canvas, "FinishMenu", 640, 500);
    r.finishMenu = card->gameObject()->Parent();
    FinishLineJS* f = r.finishLine;
    f->FinishMenu = r.finishMenu;
    GameObject* title = Hidden(ui::MakeNode(card, "TitleMain", ui::At(0, 34, 600, 80).Anchor({0.5f, 0})));
    f->TitleMain = title;
    f->FinishTitle = Bold(ui::MakeLabel(title, "Title", ui::Fill(), "", 64, st::kAccent));
    f->BonusLabel = EarningsRow(card, "Bonus", "WIN BONUS", 130);
    f->CopsLabel = EarningsRow(card, "Cops", "POLICE BONUS", 178);
    f->DriftLabel = EarningsRow(card, "ModPoints", "MOD POINTS", 226);
    f->GoldLabel = EarningsRow(card, "Gold", "GOLD", 274);
    f->GoldBase = Hidden(f->GoldLabel->gameObject()->Parent());
    Sprite* total = ui::MakePanel(card, "Totalbase", ui::At(0, 330, 560, 60).Anchor({0.5f, 0}), Color{1, 1, 1, 0.08f});
    Bold(ui::MakeLabel(total, "Caption", ui::At(24, 0, 200, 60), "TOTAL", 32, st::kAccent, TextAlign::Left));
    f->TotalLabel = Bold(
        ui::MakeLabel(total, "Value", ui::At(24, 4, 240, 40).Anchor({1, 0}), "0", 34, st::kText, TextAlign::Right));
    f->ModsLabel = ui::MakeLabel(total, "Mods", ui::At(24, 38, 240, 20).Anchor({1, 0}), "0", st::kSmallSize,
                                 st::kTextDim, TextAlign::Right);
    f->Totalbase = Hidden(total->gameObject());
    Button* next = ui::MakeButton(card, "FinishContinue", ui::At(0, 30, 260, 64).Anchor({0.5f, 1}), "CONTINUE");
    next->AddOnClick(f->gameObject(), "SaveScore");
}

void RewardFace(StreetRace& r, Sprite* parent, const std::string& name, const std::string& mark,
                const std::string& caption, Color color) {
    Sprite* face = ui::MakePanel(parent, name, ui::Centered(300, 400, 0, 10), color);
    face->borderWidth = 3;
    face->borderColor = Color::White();
    face->shadowSize = 28;
    face->gradient = 0.4f;
    Bold(ui::MakeLabel(face, "Kind", ui::At(0, 30, 280, 24).Anchor({0.5f, 0}), "RACE REWARD", st::kSmallSize,
                       Color{1, 1, 1, 0.75f}));
    Sprite* ring = ui::MakeSprite(face, "Emblem", ui::At(0, 70, 130, 130).Anchor({0.5f, 0}), Color{1, 1, 1, 0.16f});
    ring->cornerRadius = 65;
    ring->borderWidth = 4;
    ring->borderColor = Color{1, 1, 1, 0.85f};
    Bold(ui::MakeLabel(ring, "Mark", ui::Fill(), mark, 56));
    Bold(ui::MakeLabel(face, "Caption", ui::Centered(280, 60, 0, 50), caption, 30));
    r.missionReward->Rewards.push_back(Hidden(face->gameObject()));
}

void BuildRewardCard(StreetRace& r) {
    Sprite* screen = ui::MakeSprite(r.canvas, "RewardScreen", ui::Fill(), Color{0, 0, 0, 0.7f});
    r.rewardScreen = Hidden(screen->gameObject());
    r.missionReward = r.rewardScreen->AddComponent<MissionReward>();
    Bold(ui::MakeLabel(screen, "Title", ui::At(0, 60, 800, 70).Anchor({0.5f, 0}), "YOUR REWARD", 52, st::kAccent));
    RewardFace(r, screen, "ModFace", "MP", "+2500 MOD POINTS", Color{0.45f, 0.2f, 0.8f, 1});
    RewardFace(r, screen, "TokenFace", "T", "+3 TOKENS", Color{0.1f, 0.55f, 0.9f, 1});
    RewardFace(r, screen, "BlueprintFace", "BP", "BLUEPRINT", Color{0.1f, 0.35f, 0.75f, 1});
    GameObject* bp = r.missionReward->Rewards[2].Get();
    r.missionReward->BPCarName = Bold(ui::MakeLabel(bp, "CarName", ui::At(0, 110, 280, 40).Anchor({0.5f, 1}), "", 28));
    r.missionReward->BPAmount_Label =
        Bold(ui::MakeLabel(bp, "Amount", ui::At(0, 56, 280, 50).Anchor({0.5f, 1}), "x 1", 40, st::kGold));
    Button* flip = ui::MakeButton(screen, "FlipCard", ui::Centered(300, 400, 0, 10), "TAP TO FLIP", st::kAccent);
    Bold(ui::MakeLabel(flip, "Mystery", ui::At(0, 90, 200, 140).Anchor({0.5f, 0}), "?", 110));
    flip->transform()->Find("Label")->gameObject()->GetComponent<RectTransform>()->anchoredPosition = {0, 90};
    flip->AddOnClick(r.rewardScreen, "FlipNow");
    r.missionReward->FlipCard = flip->gameObject();
    Sprite* flash = ui::MakeSprite(screen, "ButtonEffect", ui::Centered(330, 430, 0, 10), Color{1, 1, 1, 0.25f});
    flash->cornerRadius = 26;
    auto* anim = flash->gameObject()->AddComponent<Animation>();
    anim->playAutomatically = false;
    anim->AddClip(clips::ScalePop("ButtonEffect", 0.3f, 1.1f));
    auto* off = flash->gameObject()->AddComponent<AnimSpeed>();
    off->Anim = "ButtonEffect";
    off->SelfOff = true;
    off->RevSpeed = 1;
    r.missionReward->ButtonEffect = Hidden(flash->gameObject());
    Button* back = ui::MakeButton(screen, "RewardContinue", ui::At(0, 50, 280, 70).Anchor({0.5f, 1}), "GARAGE");
    back->AddOnClick(r.rewardScreen, "BackToGarage");
    r.missionReward->ContinueButton = Hidden(back->gameObject());
}

}  // namespace

void BuildStreetRaceScreen(StreetRace& r) {
    r.canvas = ui::MakeNode(nullptr, "RaceCanvas", ui::Fill());
    r.hud = Hidden(ui::MakeNode(r.canvas, "Hud", ui::Fill()));
    BuildReadings(r);
    BuildDrivingButtons(r);
    BuildWrongWay(r);
    BuildCountdown(r);
    BuildIntro(r);
    BuildChooser(r);
    BuildInstructions(r);
    BuildFinishMenu(r);
    BuildRewardCard(r);
}

namespace {
Ref<Button> ButtonAt(GameObject* root, const std::string& path) {
    Transform* t = root ? root->transform()->Find(path) : nullptr;
    return t ? t->gameObject()->GetComponent<Button>() : nullptr;
}
}  // namespace

void WireStreetRace(StreetRace& r) {
    RaceStarter* s = r.starter;
    for (GameObject* l : r.countdownLabels) s->LabelsObjs.push_back(l);
    s->UIContents = {r.hud};
    for (GameObject* p : r.instructionMenu) s->InstructionMenu.push_back(p);
    s->ControlsMenu = r.controlsMenu;
    s->nosButton = r.nosButton;
    s->copManager = r.copManagerSlot;
    r.raceTimer->myTimerLabel = r.timerLabel;

    FinishLineJS* f = r.finishLine;
    f->MainCam = r.mainCamera;
    f->scoreManager = r.scoreManager;
    f->RewardScreen = r.rewardScreen;
    f->MissionTimeLabel = r.targetTimeLabel;
    f->TimerObj = r.raceTimer;
    f->TargetTimerBase = r.targetTimeBase;
    f->CarHealthBase = r.healthBase;
    f->WinClip = AudioClips::Get(AudioClips::kWinSting);
    f->LoseClip = AudioClips::Get(AudioClips::kLoseSting);

    for (GameObject* car : r.playerCars) {
        car->GetComponent<CarResetAndWrongWay>()->WrongWayHUD = r.wrongWaySign;
        car->GetComponent<PercentageCalculate>()->PCLabel = r.percentLabel;
        auto* damage = car->GetComponent<DeliveryDamage>();
        damage->DamageLabel = r.healthLabel;
        damage->bar = r.healthBar;
        damage->NotificationManager = r.notificationSlot;
    }

    auto* hud = r.canvas->AddComponent<StreetHud>();
    hud->speedLabel = r.speedLabel;
    const int index = CarActivatorRecord::PlayerIndex;
    if (index >= 0 && index < static_cast<int>(r.playerCars.size())) hud->player = r.playerCars[index];
    auto* keys = r.canvas->AddComponent<StreetKeyControls>();
    keys->nosButton = r.nosButton->GetComponent<Button>();
    keys->resetButton = r.resetButton->GetComponent<Button>();
    keys->confirmButtons = {ButtonAt(r.introPanel, "RaceStart"),
                            ButtonAt(r.controlsMenu, "Card/ButtonsChoice"),
                            ButtonAt(r.instructionMenu[0], "Card/InstructionsOk"),
                            ButtonAt(r.instructionMenu[1], "Card/InstructionsOk"),
                            ButtonAt(r.finishMenu, "Card/FinishContinue"),
                            ButtonAt(r.rewardScreen, "FlipCard"),
                            ButtonAt(r.rewardScreen, "RewardContinue")};
}

}  // namespace sl
