/*
 * Builds the two ends of a race: the intro card with its start button, and the finish with its
 * triggers, result menu and reward card. BuildIntro fills in the text before it creates the card
 * and routes the start button to a RaceContinue. BuildFinish gives both triggers the same cameras,
 * meters and menu, so it has to run after the cameras, HUD, controls and score manager are in
 * place.
 */
#include "career/mission_reward.h"
#include "core/race_setup.h"
#include "core/score_manager.h"
#include "drag/drag_race_builders.h"
#include "drag/enemy_meter_script.h"
#include "drag/ff_nos_button.h"
#include "drag/ff_shift_gear.h"
#include "drag/finish_line.h"
#include "drag/gas_pedal.h"
#include "drag/meter_script.h"
#include "drag/race_continue.h"
#include "fx/race_cards.h"
#include "lobby/get_details.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"

namespace sl::dragrig {
namespace {

// The box is centred between the lanes and 24 wide, so it spans both. It is 8 high around y = 3,
// from -1 to 7, and 1.5 deep: at z = 400 it covers 399.25 to 400.75.
FinishLine* Trigger(const char* name, float z) {
    GameObject* o = GameObject::Create(name);
    o->transform()->SetPosition({0, 0, z});
    o->AddComponent<Collider>()->isTrigger = true;
    o->GetComponent<Collider>()->SetBox({24, 8, 1.5f}, {0, 3, 0});
    return o->AddComponent<FinishLine>();
}

void WireFinishMenu(FinishLine* f, const racecards::FinishMenu& m) {
    f->FinishTitle = m.title;
    f->BonusLabel = m.bonus;
    f->CopsLabel = m.cops;
    f->DriftLabel = m.drift;
    f->GoldLabel = m.gold;
    f->TotalLabel = m.total;
    f->ModsLabel = m.mods;
    f->FinishMenu = m.menu;
    f->TitleMain = m.titleMain;
    f->Totalbase = m.totalBase;
}

}  // namespace

void BuildIntro(DragRace& r, const DragStripPlan& strip, const CarRoster& roster) {
    racecards::IntroText text;
    // With no display name the card keeps the default place text of IntroText.
    if (!strip.displayName.empty()) text.place = strip.displayName + "  -  QUARTER MILE";
    text.title = GameManager::RaceTitle;
    text.detail = GameManager::RaceDetail;
    // Either lookup can come back null; the names are then left at their defaults, both or
    // neither.
    const RosterCar* mine = roster.Find(CarActivatorRecord::PlayerIndex);
    const RosterCar* theirs = roster.Find(CarActivatorRecord::EnemyIndex);
    // The practice lane has no rival to stand against.
    if (mine && theirs && GameManager::GameType != game_type::kPractice) {
        text.player = mine->DisplayName;
        text.rival = theirs->DisplayName;
    }
    racecards::IntroCard intro = racecards::BuildIntroCard(r.canvas, text);
    AttachGetDetails(intro);
    r.introPanel = intro.panel;
    // RaceContinue sits on the start button's own object because the click below is sent there by
    // name.
    r.raceContinue = intro.start->gameObject()->AddComponent<RaceContinue>();
    r.raceContinue->isDrag = true;
    r.raceContinue->myMain = r.introPanel;
    r.raceContinue->DragStarter = r.mainCamera;
    intro.start->AddOnClick(intro.start->gameObject(), "OnClick");
}

void BuildFinish(DragRace& r, const DragStripPlan& strip) {
    r.finishLine = Trigger("FinishLine", strip.finishZ);
    r.finishLine->gameObject()->AddComponent<AudioSource>()->clip =
        AudioClips::Get(AudioClips::kCountdownGo);  // the line's horn
    r.cameraTrigger = Trigger("FinishCameraTrigger", strip.cameraTriggerZ);
    // This flag marks the trigger as the camera's; the two are otherwise wired alike, apart from
    // the horn and the place on the strip.
    r.cameraTrigger->camTrigger = true;
    racecards::FinishMenu menu = racecards::BuildFinishMenu(r.canvas);
    // Only the finish line receives SaveScore, although both triggers know the menu.
    menu.proceed->AddOnClick(r.finishLine->gameObject(), "SaveScore");
    r.finishMenu = menu.menu;
    racecards::RewardCard card = racecards::BuildRewardCard(r.canvas);
    r.rewardScreen = card.screen;
    r.missionReward = WireRewardCard(card);
    for (FinishLine* f : {r.finishLine, r.cameraTrigger}) {
        f->FinishCam = r.finishCamera;
        f->mainCam = r.mainCamera;
        f->scoreManager = r.scoreManager;
        f->myMeter = r.meter;
        f->EnemyMeter = r.enemyMeter;
        f->MeterSpeed = strip.finishMeterSpeed;
        // The controls and the HUD are listed as objects, so the pedal and both buttons must
        // already be built: their pointers are followed here.
        f->UIContents = {r.gasPedal->gameObject(), r.hud, r.gearButton->gameObject(), r.nosButton->gameObject()};
        f->WinClip = AudioClips::Get(AudioClips::kWinSting);
        f->LoseClip = AudioClips::Get(AudioClips::kLoseSting);
        f->RewardScreen = r.rewardScreen;
        WireFinishMenu(f, menu);
    }
}

}  // namespace sl::dragrig
