#pragma once

#include "core/car_roster.h"
#include "drag/drag_race_rig.h"
#include "drag/shift_cues.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

#include <vector>

namespace sl {

class AudioSource;
class Button;
class GameObject;
class Label;
class Sprite;

// The pieces BuildDragRace puts together, one concern each. They fill the fields of `DragRace` they are
// named after; the race's own wiring between them is BuildDragRace's.
namespace dragrig {

// The race camera with its cut-scene and launch clips, and the finish camera.
void BuildCameras(DragRace& r, const DragStripPlan& strip);
// The pivot the chase camera hangs from after the launch.
void BuildCamPivot(DragRace& r);

// What a car's race logic needs of its model.
struct CarParts {
    GameObject* root = nullptr;
    std::vector<Ref<GameObject>> wheels;
    GameObject* body = nullptr;
    std::vector<Ref<GameObject>> flames;
    std::vector<Ref<GameObject>> exhausts;
    GameObject* speedFx = nullptr;
    AudioSource* engine = nullptr;
    AudioSource* tyres = nullptr;
};
struct CarSet {
    std::vector<CarParts> player, enemy;  // in roster order
};
// Every roster car twice, the player's in the left lane and the rival's in the right, under the two
// roll-in holders with their activators.
CarSet BuildCars(DragRace& r, const DragStripPlan& strip, const CarRoster& roster);

// The player's tachometer: dial, band marks, needle, rev bar and glow, gear, shift light. Returns the bar.
Sprite* BuildTachometer(DragRace& r);
// The banners naming the grade of each shift and of the launch, over the race.
void BuildGradeBanners(DragRace& r);
// The rival's small dial; returns its bar.
Sprite* BuildRivalDial(DragRace& r);
// The progress bars, the percentage, the race clock and the speedometer.
void BuildProgress(DragRace& r);
// The pedal, the gear and nitro buttons, and the keys that work them.
void BuildControls(DragRace& r);
// A tap anywhere (or Enter) during the cut-scene skips it; shown by the starter once a race was finished.
void BuildCutSceneSkip(DragRace& r);
// The three tutorial pages.
void BuildTutorial(DragRace& r);
// The intro card with the race's start button.
void BuildIntro(DragRace& r, const DragStripPlan& strip, const CarRoster& roster);
// The finish line and the finish camera's trigger, with the finish menu and the reward card.
void BuildFinish(DragRace& r, const DragStripPlan& strip);

// The run's time slip: its recorder, the finish menu's "TIME SLIP" view and reason for a loss, and the
// intro card's best time. Built last, so nothing it adds comes between the race's other objects.
void BuildTimeSlip(DragRace& r, const DragStripPlan& strip, const CarRoster& roster);

// The practice lane's panel (counts, slow motion, launch drill), its AGAIN, the wider band marks, and
// a race that pays and stores nothing. Only for the practice lane's race type.
void BuildPractice(DragRace& r, const DragStripPlan& strip);

// The band colours of the dial, the bar and the banners: early, perfect, late.
const shiftcues::Palette& BandColors();

}  // namespace dragrig
}  // namespace sl
