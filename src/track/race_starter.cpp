/*
 * Runs the start of a race as a chain of waits and player choices that ends in ReleaseCars.
 * StartAnim takes the controls away, then opens the scheme chooser or goes on to
 * CheckInstructions, depending on the profile. From there the count starts at once if the scheme's
 * instructions have been seen; otherwise the panel opens and the count waits for HideInstructions.
 * The radio chatter begins on both routes, with the count on the first and with the panel on the
 * second.
 */
#include "track/race_starter.h"

#include "core/profile_keys.h"
#include "core/race_setup.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/prefs/profile_store.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/chase_camera.h"
#include "track/ai_car_reset.h"
#include "track/nos_button.h"
#include "track/race_timer.h"

namespace sl {

namespace {
void Show(const Ref<GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}
}  // namespace

// Decides whether the opponent is sent control messages. StartAnim and ReleaseCars both ask it, so
// an opponent that had its controls taken away also gets them back.
bool RaceStarter::HasDrivenOpponent() {
    const std::string& type = GameManager::GameType;
    return type == game_type::kMission || type == game_type::kMultiplayer || type == game_type::kWelcome;
}

void RaceStarter::Awake() {
    Player = FindWithTag("Player");
    // In a time trial no opponent is looked up, so later uses of Enemy test the reference first.
    if (GameManager::GameType != game_type::kTimeTrial) Enemy = FindWithTag("Enemy");
    if (Player)
        if (auto* car = Player->GetComponent<CarController>()) car->SetEnabled(true);
}

void RaceStarter::StartAnim() {
    if (HasDrivenOpponent() && Enemy) Enemy->SendMessage("DisableControls");
    if (Player) Player->SendMessage("DisableControls");
    if (FollowCamera)
        if (auto* chase = FollowCamera->GetComponent<ChaseCamera>()) chase->SetTarget(Player.Get());
    // Only the key's presence counts, not its value.
    if (ProfileStore::HasKey(keys::kControlsShown))
        CheckInstructions();
    else
        StartSequence("ShowControls", ShowControls());
}

Sequence RaceStarter::ShowControls() {
    co_await Wait(kPanelDelay);
    Show(ControlsMenu, true);
}

void RaceStarter::CheckInstructions() {
    const std::string controls = ProfileStore::GetString(keys::kControls);
    int panel = 0;
    std::string_view key;
    if (controls == "Button") {
        panel = 0;
        key = keys::kButtonIntstruction;
    } else if (controls == "Tilt") {
        panel = 1;
        key = keys::kTiltIntstruction;
    } else {
        return;  // an unknown scheme leaves the race waiting; the pause menu still leads out
    }
    // Unseen instructions end this call without a count; the panel's button starts it later
    // through HideInstructions.
    if (!ProfileStore::HasKey(key)) {
        StartSequence("ShowInstructionsAndStart", ShowInstructionsAndStart(panel));
        return;
    }
    StartSequence("StartRace", StartRace());
    StartChatter();
}

Sequence RaceStarter::ShowInstructionsAndStart(int controltype) {
    co_await Wait(kPanelDelay);
    Show(ControlsMenu, false);
    // The index comes from a message, so it is checked against the list before use.
    if (controltype >= 0 && controltype < static_cast<int>(InstructionMenu.size()))
        Show(InstructionMenu[controltype], true);
    // The scheme is marked as seen when its panel opens, not when it is dismissed, so leaving the
    // race at this point still skips the panel next time.
    ProfileStore::SetString(controltype != 0 ? keys::kTiltIntstruction : keys::kButtonIntstruction, "Shown");
    StartChatter();
}

void RaceStarter::HideInstructions() {
    for (const auto& panel : InstructionMenu) Show(panel, false);
    StartSequence("StartRace", StartRace());
}

void RaceStarter::StartChatter() {
    if (copManager) copManager->SendMessage("Chatter");
}

// The count includes 0, so a countMax of 3 takes four one-second steps. With the opening delay of
// 1.3 s the cars go about 5.3 s after this starts, and countDown ends at -1.
Sequence RaceStarter::StartRace() {
    co_await Wait(kCountDelay);
    countDown = countMax;
    while (countDown >= 0) {
        // A count with no label shows nothing but still takes its second.
        GameObject* label = countDown < static_cast<int>(LabelsObjs.size()) ? LabelsObjs[countDown].Get() : nullptr;
        if (label) label->SetActive(true);
        // The race screen appears on exactly this step, so countMax must be at least 2 for it to
        // be shown here.
        if (countDown == 2)
            for (const auto& o : UIContents) Show(o, true);
        co_await Wait(1.0f);
        if (label) label->SetActive(false);
        --countDown;
    }
    ReleaseCars();
}

void RaceStarter::ReleaseCars() {
    if (HasDrivenOpponent() && Enemy) {
        Enemy->SendMessage("EnableControls");
        if (auto* recovery = Enemy->GetComponent<AiCarReset>()) recovery->SetEnabled(true);
    }
    if (Player) {
        if (auto* car = Player->GetComponent<CarController>()) {
            car->SetEnabled(true);
            car->EnableControls();
        }
    }
    if (UITimer) UITimer->StartNow();
    // The refill sequence is started on the button itself, so it belongs to that component and not
    // to this one.
    if (NosButton* nos = nosButton.Get()) nos->StartSequence("InitRegen", nos->InitRegen());
    raceStarted = true;
}

SL_REGISTER(RaceStarter)
void RaceStarter::Reflect(ClassInfo<RaceStarter>& c) {
    using T = RaceStarter;
    // The messages are found by these names, so renaming one here also means changing whoever
    // sends it.
    c.Name("RaceStarter")
        .Field("countMax", &T::countMax)
        .Field("LabelsObjs", &T::LabelsObjs)
        .Field("FollowCamera", &T::FollowCamera)
        .Field("UITimer", &T::UITimer)
        .Field("UIContents", &T::UIContents)
        .Field("InstructionMenu", &T::InstructionMenu)
        .Field("ControlsMenu", &T::ControlsMenu)
        .Field("nosButton", &T::nosButton)
        .Field("copManager", &T::copManager)
        .Field("countDown", &T::countDown)
        .Field("Player", &T::Player)
        .Field("Enemy", &T::Enemy)
        .Field("raceStarted", &T::raceStarted)
        .Message("StartAnim", &T::StartAnim)
        .Message("ShowInstructionsAndStart", &T::ShowInstructionsAndStart)
        .Message("HideInstructions", &T::HideInstructions)
        .Message("CheckInstructions", &T::CheckInstructions);
}

}  // namespace sl
