/*
 * Builds the race screen under one canvas and connects it to the race logic, in two separate
 * passes. BuildStreetRaceScreen creates the HUD, signs, cards and menus, storing in the shared
 * StreetRace the pieces that others need; it requires the starter and the finish line to exist.
 * WireStreetRace runs later, once the police and pause slots are set, and gives those pieces to
 * the starter, the finish line, the clock and the player cars. Some objects are found again by
 * name or path, so the names given while building are part of the contract.
 */
#include "track/street_race_screen.h"

#include "career/mission_reward.h"
#include "core/car_roster.h"
#include "core/percentage_calculate.h"
#include "core/race_setup.h"
#include "core/score_manager.h"
#include "fx/race_cards.h"
#include "lobby/get_details.h"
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

// Switches the object off and returns it, so a panel can be built and hidden in one expression.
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
    // The hidden node holds both the dimmer and the card, and the blocker keeps touches from
    // reaching the race behind. The function returns the inner card, so callers take its Parent()
    // as the object to show or hide.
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

    // Target time and car health occupy the same spot under the readings. Both start hidden, and
    // showing both at once would make them overlap.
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
    // Has the same rectangle as the track beneath it, so as the horizontal fill shrinks the dark
    // track shows through.
    r.healthBar = ui::MakeSprite(health, "Bar", ui::At(16, 44, 268, 12), st::kSuccess);
    r.healthBar->cornerRadius = 6;
    r.healthBar->fillMethod = FillMethod::Horizontal;
    r.healthBase = Hidden(health->gameObject());
}

// Drives one CarInput button for as long as the on-screen button is held: press sets it, release
// clears it. The handlers copy input, since they run long after this function has returned.
Button* HoldButton(GameObject* parent, const std::string& name, const ui::Place& place, const std::string& caption,
                   Color color, CarInput::Button input) {
    Button* b = ui::MakeButton(parent, name, place, caption, color);
    b->GetComponent<Sprite>()->color.a = 0.75f;
    // Has to come after the alpha change, so the button's other state colours are derived from the
    // translucent one.
    b->DeriveColors(b->GetComponent<Sprite>()->color);
    b->AddOnPress([input] { CarInput::SetButton(input, true); });
    b->AddOnRelease([input] { CarInput::SetButton(input, false); });
    return b;
}

// Creates the touch controls. WireStreetRace finds SteerButtons, Gas, Brake, Nitro and Reset by
// name directly under the HUD and skips a name it cannot find, so a renamed or moved control would
// silently stay on screen behind the finish menu.
void BuildDrivingButtons(StreetRace& r) {
    GameObject* steer = ui::MakeNode(r.hud, "SteerButtons", ui::Fill());
    const Color key{0.16f, 0.19f, 0.26f, 1};
    HoldButton(steer, "SteerLeft", ui::At(24, 24, 140, 140).Anchor({0, 1}), "\u25C0", key, CarInput::Button::Left);
    HoldButton(steer, "SteerRight", ui::At(180, 24, 140, 140).Anchor({0, 1}), "\u25B6", key, CarInput::Button::Right);
    HoldButton(r.hud, "Gas", ui::At(24, 24, 130, 150).Anchor({1, 1}), "GAS", st::kSuccess, CarInput::Button::Gas);
    HoldButton(r.hud, "Brake", ui::At(170, 24, 120, 110).Anchor({1, 1}), "BRAKE", st::kDanger, CarInput::Button::Brake);

    Button* nos = ui::MakeButton(r.hud, "Nitro", ui::At(24, 190, 130, 86).Anchor({1, 1}), "NITRO", st::kAccentAlt);
    // Shifts the caption off centre to make room for the nitro bar along the button's lower edge.
    nos->transform()->Find("Label")->gameObject()->GetComponent<RectTransform>()->anchoredPosition = {0, -10};
    // The bar refills up to 0.77 of its sprite, so the track behind it ends there.
    ui::MakeSprite(nos, "Track", ui::At(10, 12, 110 * NosButton::kFull, 12).Anchor({0, 1}), Color{0, 0, 0, 0.45f})
        ->cornerRadius = 6;
    // Keeps the full width of 110 because the fill amount does the cutting: at 0.77 it shows about
    // 84.7, exactly the width of the track.
    r.nosBar = ui::MakeSprite(nos, "Bar", ui::At(10, 12, 110, 12).Anchor({0, 1}), Color::White());
    r.nosBar->cornerRadius = 6;
    r.nosBar->fillMethod = FillMethod::Horizontal;
    r.nosBar->fillAmount = NosButton::kFull;
    nos->gameObject()->AddComponent<AudioSource>();
    r.nosButton = nos->gameObject()->AddComponent<NosButton>();
    r.nosButton->fillBar = r.nosBar;
    r.nosButton->RegenValue = NosButton::kFull;  // the bar starts full, and a refill starts from its level
    r.nosButton->boostSound = AudioClips::Get(AudioClips::kNitroWhoosh);
    r.nosButton->boostSoundNA = AudioClips::Get(AudioClips::kNitroEmpty);
    // The handler is bound by its name as text, so renaming NosButton's OnClick also means
    // changing this string.
    nos->AddOnClick(nos->gameObject(), "OnClick");

    Button* reset = ui::MakeButton(r.hud, "Reset", ui::At(170, 150, 120, 56).Anchor({1, 1}), "RESET",
                                   Color{0.35f, 0.38f, 0.46f, 1});
    r.resetButton = reset->gameObject()->AddComponent<CarReset>();
    reset->AddOnClick(reset->gameObject(), "OnClick");
}

// Sits on the canvas, not in the HUD, so its visibility does not depend on the HUD's. All player
// cars share this one sign.
void BuildWrongWay(StreetRace& r) {
    Sprite* sign = ui::MakePanel(r.canvas, "WrongWay", ui::At(0, 200, 440, 96).Anchor({0.5f, 0}), st::kDanger);
    sign->borderColor = Color::White();
    sign->borderWidth = 4;
    Bold(ui::MakeLabel(sign, "Text", ui::Fill(), "WRONG WAY", 54, st::kText));
    r.wrongWaySign = Hidden(sign->gameObject());
}

// ---- Panels before the start ---------------------------------------------------------------------

std::string RaceTypeLine() {
    // Read once, while the intro card is being built, so the race record has to be filled before
    // then. A mission, like any type not listed, gets the rival line at the end.
    const std::string& type = GameManager::GameType;
    if (type == game_type::kTimeTrial) return "BEAT THE CLOCK: " + GameManager::MissionTimeLabel;
    if (type == game_type::kDelivery)
        return "DELIVER THE CAR WITH " + std::to_string(GameManager::DeliveryHealth) + "% HEALTH";
    if (type == game_type::kTestDrive) return "ONE LAP, NO RIVAL: FEEL THE CAR";
    if (type == game_type::kMultiplayer) return "ONLINE RACE";
    return "ONE LAP AGAINST A RIVAL";
}

// Composes the card's first line from track and race type, such as "HARBOUR LOOP  -  ONE LAP
// AGAINST A RIVAL". The names come from the game's own roster, not from the one passed to
// BuildStreetRace.
void BuildIntro(StreetRace& r) {
    racecards::IntroText text;
    text.place = r.trackInfo->displayName + "  -  " + RaceTypeLine();
    text.title = GameManager::RaceTitle;
    text.detail = GameManager::RaceDetail;
    const CarRoster& roster = CarRoster::Game();
    if (const RosterCar* mine = roster.Find(CarActivatorRecord::PlayerIndex)) {
        const RosterCar* theirs = roster.Find(CarActivatorRecord::EnemyIndex);
        // The names are set as a pair or not at all, so the card never shows a player facing a
        // blank rival.
        if (RaceStarter::HasDrivenOpponent() && theirs) {
            text.player = mine->DisplayName;
            text.rival = theirs->DisplayName;
        }
    }
    racecards::IntroCard card = racecards::BuildIntroCard(r.canvas, text);
    AttachGetDetails(card);
    r.introPanel = card.panel;
    r.raceStart = card.start;
}

// The button's own caption is empty because a separate title and text fill it. No click action is
// attached here; that is left to the scene, which needs the names to stay as they are.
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
    // Two 300 wide buttons at 46 and 374 leave a gap of 28 between them and equal margins of 46 on
    // the 720 wide card.
    ChoiceButton(card, "ButtonsChoice", 46, "BUTTONS",
                 "Steer with the arrows on screen, gas and brake on the right.\nKeyboard: arrow keys or WASD.");
    ChoiceButton(card, "TiltChoice", 374, "TILT",
                 "Tilt the phone to steer.\nOn a computer the arrow keys stand in for the tilt.");
    ui::MakeLabel(card, "Note", ui::At(0, 26, 640, 26).Anchor({0.5f, 1}), "You can change this later in the settings",
                  st::kSmallSize, st::kTextDim);
}

void BuildInstructions(StreetRace& r) {
    // One row per control scheme, each a title and a body. The row order is the order of
    // instructionMenu, and the loop's bound of 2 has to grow with the table.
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
        // Calls the starter by method name, so starterObject must already exist when this page is
        // built.
        ok->AddOnClick(r.starterObject, "HideInstructions");
        r.instructionMenu.push_back(card->gameObject()->Parent());
    }
}

// ---- Finish --------------------------------------------------------------------------------------

void BuildFinishMenu(StreetRace& r) {
    // The menu's parts go straight to the finish line, which fills in the figures later. This is
    // why the finish trigger is built before the screen.
    racecards::FinishMenu m = racecards::BuildFinishMenu(r.canvas, "POLICE BONUS");
    FinishLineJS* f = r.finishLine;
    f->FinishMenu = r.finishMenu = m.menu;
    f->TitleMain = m.titleMain;
    f->FinishTitle = m.title;
    f->BonusLabel = m.bonus;
    f->CopsLabel = m.cops;
    f->DriftLabel = m.drift;
    f->ModsLabel = m.mods;
    f->TotalLabel = m.total;
    f->GoldLabel = m.gold;
    // The label's parent is the whole row, so hiding it takes the caption away along with the
    // amount.
    GameObject* goldRow = m.gold->gameObject()->Parent();
    goldRow->SetActive(false);  // shown last, and only once the race is decided
    f->GoldBase = goldRow;
    f->Totalbase = m.totalBase;
    // The continue button reaches SaveScore through the finish line's object by name, so leaving
    // the menu goes through the score being saved.
    m.proceed->AddOnClick(f->gameObject(), "SaveScore");
}

void BuildRewardCard(StreetRace& r) {
    racecards::RewardCard card = racecards::BuildRewardCard(r.canvas);
    r.rewardScreen = card.screen;
    r.missionReward = WireRewardCard(card);
}

}  // namespace

void BuildStreetRaceScreen(StreetRace& r) {
    r.canvas = ui::MakeNode(nullptr, "RaceCanvas", ui::Fill());
    // The HUD node comes before the readings and driving buttons, which are created as its
    // children. It stays hidden until something shows it; WireStreetRace hands it to the starter
    // as its UIContents.
    r.hud = Hidden(ui::MakeNode(r.canvas, "Hud", ui::Fill()));
    BuildReadings(r);
    BuildDrivingButtons(r);
    BuildWrongWay(r);
    // Makes the labels from the same countMax the starter was given, so the count and its labels
    // agree.
    r.countdownLabels = racecards::BuildCountdown(r.canvas, r.trackInfo->countMax);
    BuildIntro(r);
    BuildChooser(r);
    BuildInstructions(r);
    BuildFinishMenu(r);
    BuildRewardCard(r);
}

namespace {
// Follows a slash-separated path of child names from root. A null root, an unknown path or an
// object without a Button all give an empty reference, so a wrong path shows up only as a key that
// does nothing.
Ref<Button> ButtonAt(GameObject* root, const std::string& path) {
    Transform* t = root ? root->transform()->Find(path) : nullptr;
    return t ? t->gameObject()->GetComponent<Button>() : nullptr;
}
}  // namespace

// Connects the finished screen to the objects that drive it. It has to run after the police and
// pause builders: the slots are copied here, so one filled later would not reach the starter, the
// finish line or the cars.
void WireStreetRace(StreetRace& r) {
    RaceStarter* s = r.starter;
    // Appended in list order, because the label at position k belongs to count k.
    for (GameObject* l : r.countdownLabels) s->LabelsObjs.push_back(l);
    s->UIContents = {r.hud};
    for (GameObject* p : r.instructionMenu) s->InstructionMenu.push_back(p);
    s->ControlsMenu = r.controlsMenu;
    s->nosButton = r.nosButton;
    s->copManager = r.copManagerSlot;
    r.raceTimer->myTimerLabel = r.timerLabel;

    FinishLineJS* f = r.finishLine;
    f->MainCam = r.mainCamera;
    f->PauseButton = r.pauseButtonSlot;
    f->scoreManager = r.scoreManager;
    f->RewardScreen = r.rewardScreen;
    f->MissionTimeLabel = r.targetTimeLabel;
    f->TimerObj = r.raceTimer;
    // The finish line receives both hidden panels, target time and car health, together with the
    // label for the target.
    f->TargetTimerBase = r.targetTimeBase;
    f->CarHealthBase = r.healthBase;
    f->WinClip = AudioClips::Get(AudioClips::kWinSting);
    f->LoseClip = AudioClips::Get(AudioClips::kLoseSting);

    // Every player car is connected, not just the chosen one, since which of them races is settled
    // by the activator. They can share the same labels as long as only one is active.
    for (GameObject* car : r.playerCars) {
        car->GetComponent<CarResetAndWrongWay>()->WrongWayHUD = r.wrongWaySign;
        car->GetComponent<PercentageCalculate>()->PCLabel = r.percentLabel;
        auto* damage = car->GetComponent<DeliveryDamage>();
        damage->DamageLabel = r.healthLabel;
        damage->bar = r.healthBar;
        damage->NotificationManager = r.notificationSlot;
    }

    // Placed on the canvas because the HUD starts out hidden, and this component also has to keep
    // working once the finish screens are up.
    auto* hud = r.canvas->AddComponent<StreetHud>();
    hud->speedLabel = r.speedLabel;
    const int index = CarActivatorRecord::PlayerIndex;
    // With an index outside the roster the HUD simply has no player to read a speed from.
    if (index >= 0 && index < static_cast<int>(r.playerCars.size())) hud->player = r.playerCars[index];
    for (const char* control : {"SteerButtons", "Gas", "Brake", "Nitro", "Reset"})
        if (Transform* t = r.hud->transform()->Find(control)) hud->drivingControls.emplace_back(t->gameObject());
    hud->finishScreens = {r.finishMenu, r.rewardScreen};
    // Also on the canvas, as Enter has to work on the intro card and the chooser while the HUD is
    // still hidden.
    auto* keys = r.canvas->AddComponent<StreetKeyControls>();
    // NosButton sits on the same object as the Button it serves, and so does CarReset, so the keys
    // can press exactly what a finger would.
    keys->nosButton = r.nosButton->GetComponent<Button>();
    keys->resetButton = r.resetButton->GetComponent<Button>();
    keys->hud = r.hud;
    // Listed in the order a race goes through them: intro, chooser, instructions, finish menu,
    // reward. On the chooser, Enter takes the button controls, as the tilt choice is not listed.
    // The "Card/" prefix belongs to panels made by Card above; the finish and reward screens hold
    // their buttons directly. Both instruction pages must exist, because they are indexed without
    // a check.
    keys->confirmButtons = {r.raceStart,
                            ButtonAt(r.controlsMenu, "Card/ButtonsChoice"),
                            ButtonAt(r.instructionMenu[0], "Card/InstructionsOk"),
                            ButtonAt(r.instructionMenu[1], "Card/InstructionsOk"),
                            ButtonAt(r.finishMenu, "FinishContinue"),
                            ButtonAt(r.rewardScreen, "FlipCard"),
                            ButtonAt(r.rewardScreen, "RewardContinue")};
}

}  // namespace sl
