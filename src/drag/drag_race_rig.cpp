/*
 * Assembles a drag race in one batch: cameras, cars and clocks first, then the screen, then the
 * wiring between them. Each builder writes what it makes into the shared DragRace record and later
 * ones read it from there, so the order of calls in BuildDragRace matters. The two tachometer bars
 * go by hand from the dial builders to WireCars, because the record has no field for them. Player
 * and Enemy look up the running cars in the finished record.
 */
#include "drag/drag_race_rig.h"

#include "core/car_activator.h"
#include "core/race_setup.h"
#include "core/score_manager.h"
#include "drag/drag_race_builders.h"
#include "drag/enemy_meter_script.h"
#include "drag/ff_car_audio.h"
#include "drag/ff_drag_ai_controller.h"
#include "drag/ff_drag_car_controller.h"
#include "drag/ff_nos_button.h"
#include "drag/ff_shift_gear.h"
#include "drag/finish_line.h"
#include "drag/gas_pedal.h"
#include "drag/gear_effect.h"
#include "drag/meter_script.h"
#include "drag/starter.h"
#include "fx/race_cards.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/ui/layout.h"
#include "track/race_timer.h"

namespace sl {

// Searches afresh on each call, so the answer follows whichever car is switched on at that moment.
// Callers must be ready for null.
FF_DragCarController* DragRace::Player() const {
    for (GameObject* c : playerCars)
        if (c->ActiveSelf()) return c->GetComponent<FF_DragCarController>();
    return nullptr;
}

FF_DragAIController* DragRace::Enemy() const {
    for (GameObject* c : enemyCars)
        if (c->ActiveSelf()) return c->GetComponent<FF_DragAIController>();
    return nullptr;
}

namespace dragrig {

// Needs the canvas, the main camera and the starter. OK sends PassTut to the main camera because
// BuildStarter puts the Starter there, and the starter gets the pages in reading order.
void BuildTutorial(DragRace& r) {
    const char* pages[][2] = {
        {"HOLD THE GAS",
         "Hold GAS (or Space) to rev. Let the needle sit in the green launch band when the count hits GO."},
        {"SHIFT IN THE GREEN",
         "Press SHIFT (or Up) when the needle reaches the green band. Early or late costs speed."},
        {"NITRO", "Press N2O (or N) once for a burst of nitro. It lasts until its bar runs out."},
    };
    int step = 0;
    for (const auto& page : pages) {
        // step is raised before use, so the pages are numbered 1 to 3. The literal 3 is the total
        // and must change with the number of pages.
        racecards::TutorialPage p = racecards::BuildTutorialPage(r.canvas, ++step, 3, page[0], page[1]);
        p.ok->AddOnClick(r.mainCamera, "PassTut");
        r.tutorialPages.push_back(p.page);
        r.starter->Tutorial.push_back(p.page);
    }
}

namespace {

// Runs after the controls, the tachometer and the countdown are built: the pedal, nitro, gear and
// meter pointers are dereferenced right here, and the others are copied as they stand.
void BuildStarter(DragRace& r, const DragStripPlan& strip) {
    r.starter = r.mainCamera->AddComponent<Starter>();
    // The countdown labels are built from the same countMax, which keeps the count and its labels
    // in step.
    r.starter->countMax = strip.countMax;
    for (GameObject* l : r.countdownLabels) r.starter->LabelsObjs.push_back(l);
    r.starter->UIContents = {r.gasPedal->gameObject(), r.hud};
    r.starter->NosButton_ = r.nosButton->gameObject();
    r.starter->GearButton = r.gearButton->gameObject();
    r.starter->myMeter = r.meter->gameObject();
    r.starter->EnemyFill = r.enemyProgress;
    r.starter->PlayerFill = r.playerProgress;
    r.starter->fillCheck = true;  // the lead camera waits for the launch camera
    r.starter->UITimer = r.raceTimer;
}

// What the cars need from the screen: the finish to measure the strip by, their progress bars, and
// engine notes that follow their tachometers' bars.
void WireCars(DragRace& r, const CarSet& cars, Sprite* playerBar, Sprite* rivalBar) {
    Ref<Transform> finish = r.finishLine->transform();
    // One index serves playerCars, enemyCars, cars.player and cars.enemy, so all four must be
    // equally long and in the same order. Every pair is wired, not just the chosen one, and all
    // cars of a side share one bar.
    for (size_t i = 0; i < r.playerCars.size(); ++i) {
        auto* car = r.playerCars[i]->GetComponent<FF_DragCarController>();
        car->FinisObj = finish;
        car->PosFill = r.playerProgress;
        car->PercentageLabel = r.percentLabel;
        auto* audio = cars.player[i].engine->gameObject()->AddComponent<FF_CarAudio>();
        audio->EngineSource = cars.player[i].engine;
        audio->GasFill = playerBar;
        auto* ai = r.enemyCars[i]->GetComponent<FF_DragAIController>();
        ai->FinisObj = finish;
        ai->PosFill = r.enemyProgress;
        ai->GasFill = rivalBar;
        ai->myMeter = r.enemyMeter;
        auto* rivalAudio = cars.enemy[i].engine->gameObject()->AddComponent<FF_CarAudio>();
        rivalAudio->EngineSource = cars.enemy[i].engine;
        rivalAudio->GasFill = rivalBar;
    }
    // Cleared first, so a player index outside the list leaves both triggers without a flame. A
    // valid index gives both the chosen car's first flame, so that car needs at least one.
    for (FinishLine* f : {r.finishLine, r.cameraTrigger}) f->NosEffect = nullptr;
    int player = CarActivatorRecord::PlayerIndex;
    if (player >= 0 && player < static_cast<int>(cars.player.size())) {
        r.gearEffect->CamTarget = r.camPivot->transform();
        for (FinishLine* f : {r.finishLine, r.cameraTrigger}) f->NosEffect = cars.player[player].flames[0];
    }
}

}  // namespace
}  // namespace dragrig

DragRace BuildDragRace(const DragStripPlan& strip, const CarRoster& roster) {
    using namespace dragrig;
    DragRace r;
    // The lambda works on r, strip and roster by reference, so the batch has to be finished before
    // r is returned.
    Engine::Current().BuildBatch([&] {
        BuildCameras(r, strip);
        CarSet cars = BuildCars(r, strip, roster);
        BuildCamPivot(r);
        r.scoreManager = GameObject::Create("ScoreManager")->AddComponent<ScoreManager>();
        r.raceTimer = GameObject::Create("RaceTimer")->AddComponent<RaceTimer>();

        r.canvas = ui::MakeNode(nullptr, "RaceCanvas", ui::Fill());
        r.hud = ui::MakeNode(r.canvas, "Hud", ui::Fill());
        // Switched off before anything is built under it, so the race screen stays hidden until
        // the HUD is turned on; the starter receives it in UIContents.
        r.hud->SetActive(false);
        Sprite* playerBar = BuildTachometer(r);
        Sprite* rivalBar = BuildRivalDial(r);
        BuildProgress(r);
        BuildControls(r);
        r.countdownLabels = racecards::BuildCountdown(r.canvas, strip.countMax);
        BuildGradeBanners(r);
        BuildStarter(r, strip);
        BuildTutorial(r);
        BuildIntro(r, strip, roster);
        BuildCutSceneSkip(r);
        BuildFinish(r, strip);
        WireCars(r, cars, playerBar, rivalBar);
        BuildTimeSlip(r, strip, roster);
        // Comes last because it uses the slip recorder that BuildTimeSlip has just made and hides
        // the rival's parts of the finished HUD.
        if (GameManager::GameType == game_type::kPractice) BuildPractice(r, strip);
    });
    return r;
}

}  // namespace sl
