#include "core/race_setup.h"
#include "drag/drag_race_builders.h"
#include "drag/finish_line.h"
#include "drag/meter_script.h"
#include "drag/practice_lane.h"
#include "drag/race_continue.h"
#include "drag/starter.h"
#include "drag/time_slip_recorder.h"
#include "platform/core/game_object.h"
#include "platform/ui/layout.h"

namespace sl::dragrig {
namespace {
namespace style = ui::style;

// A switch of the practice panel: its caption says whether it is on; the key works it too.
Label* Switch(GameObject* panel, const char* name, float x, const char* key, GameObject* lane, const char* message) {
    Button* b = ui::MakeButton(panel, name, ui::At(x, 8, 226, 42), "", style::kPanelRaised);
    b->focusable = false;  // worked by its key during the race, like the race's own buttons
    b->AddOnClick(lane, message);
    Label* caption =
        ui::MakeLabel(b, "State", ui::At(12, 0, 180, 42), "", style::kSmallSize, style::kText, TextAlign::Left);
    caption->bold = true;
    ui::MakeLabel(b, "Key", ui::At(8, 0, 40, 42).Anchor({1, 0}), key, style::kSmallSize - 2, style::kTextDim,
                  TextAlign::Right);
    return caption;
}

// The marks of the dial's bands drawn twice as long, so the bands read wider at a glance (the grades
// themselves keep their edges).
void WidenBands(DragRace& r) {
    for (const char* zone : {"LaunchZone", "EndZone"}) {
        Transform* z = r.meter->transform()->Find(std::string("Dial/") + zone);
        if (!z) continue;
        for (Transform* tick : z->Children())
            if (Transform* mark = tick->Find("Mark"))
                if (auto* rt = mark->gameObject()->GetComponent<RectTransform>()) {
                    rt->sizeDelta = {rt->sizeDelta.x * 1.8f, rt->sizeDelta.y * 2.0f};
                    rt->anchoredPosition = {rt->anchoredPosition.x, rt->anchoredPosition.y + rt->sizeDelta.y * 0.25f};
                }
    }
}

}  // namespace

void BuildPractice(DragRace& r, const DragStripPlan& strip) {
    r.starter->NoTutorial = true;
    for (FinishLine* f : {r.finishLine, r.cameraTrigger}) f->practice = true;
    WidenBands(r);

    // No rival: its dial and its progress lane go. The panel runs along the foot of the screen, clear of
    // the controls on both sides.
    if (Transform* t = r.hud->transform()->Find("EnemyTachometer")) t->gameObject()->SetActive(false);
    if (Transform* t = r.hud->transform()->Find("Progress/EnemyProgress")) t->gameObject()->SetActive(false);
    Sprite* panel = ui::MakePanel(r.hud, "Practice", ui::At(0, 10, 700, 58).Anchor({0.5f, 1}));
    panel->cornerRadius = style::kCornerRadius;
    GameObject* p = panel->gameObject();
    // The lane itself stays up from the intro card on (the panel only shows with the race screen).
    GameObject* lane = GameObject::Create("PracticeLane");
    r.practice = lane->AddComponent<PracticeLane>();
    r.practice->Scene = strip.sceneName;
    r.practice->Recorder = r.slipRecorder;
    r.practice->RaceStarter = r.starter;
    r.practice->StartButton = r.raceContinue;
    r.practice->Counts =
        ui::MakeLabel(p, "Counts", ui::At(14, 6, 210, 46), "", style::kSmallSize - 3, style::kText, TextAlign::Left);
    r.practice->SlowCaption = Switch(p, "SlowMotion", 226, "S", lane, "ToggleSlowMotion");
    r.practice->DrillCaption = Switch(p, "LaunchDrill", 464, "D", lane, "ToggleDrill");

    // AGAIN on the finish menu: the next run at once; CONTINUE goes back to the garage.
    Button* again =
        ui::MakeButton(r.finishMenu, "PracticeAgain", ui::At(20, 22, 150, 64).Anchor({1, 1}), "AGAIN", style::kSuccess);
    again->AddOnClick(lane, "Again");
}

}  // namespace sl::dragrig
