#include "track/street_seams.h"

#include "platform/core/game_object.h"
#include "track/cops_manager.h"
#include "track/pause_menu.h"
#include "track/police_rig.h"
#include "track/show_notification.h"
#include "track/street_race_rig.h"

#include <iterator>
#include <string>

namespace sl {

namespace {

// The radio calls along one lap, in driving order: chatter to begin with, then calls that each count
// as police avoided between plainer chatter.
constexpr const char* kCalls[] = {"NewChatter",       "LowRoadBlocks", "SecChatterCall",  "NewChatter",
                                  "RequestRoadBlock", "LowRoadBlocks", "RequestRoadBlock"};
constexpr float kFirstCall = 170.0f;  // metres from the grid
constexpr float kLastCallGap = 160.0f;

Pose Roadside(const StreetRace& race, float along, float side, float ahead = 0) {
    const TrackFrame& f = FrameAt(race.route, along + ahead);
    // On the pavement, between the kerb and the barrier, facing along the road.
    return {f.pos + f.right * (side * (race.roadWidth * 0.5f + 1.7f)) + Vector3{0, 0.05f, 0},
            Quaternion::LookRotation(f.dir)};
}

PoliceLayout StreetPoliceLayout(const StreetRace& race) {
    PoliceLayout layout;
    const float length = RouteLength(race.route);
    const int calls = static_cast<int>(std::size(kCalls));
    const float step = (length - kFirstCall - kLastCallGap) / static_cast<float>(calls - 1);
    for (int k = 0; k < calls; ++k) {
        const float along = kFirstCall + step * static_cast<float>(k);
        const TrackFrame& f = FrameAt(race.route, along);
        PoliceTriggerPlan t;
        t.pose = {f.pos, Quaternion::LookRotation(f.dir)};
        t.size = {race.roadWidth + 6.0f, 6.0f, 3.0f};
        t.msg = kCalls[k];
        const float side = k % 2 ? 1.0f : -1.0f;
        // Every other call has a car waiting on the pavement just past it.
        if (k % 2 == 1) {
            t.hasChaser = true;
            t.chaser = Roadside(race, along, side, 30.0f);
        }
        const std::string msg = kCalls[k];
        if (msg == "RequestRoadBlock" || msg == "LowRoadBlocks")
            layout.roadBlocks.push_back(Roadside(race, along, -side, 70.0f));
        layout.triggers.push_back(t);
    }
    layout.patrols = {Roadside(race, length * 0.35f, 1), Roadside(race, length * 0.7f, -1)};
    return layout;
}

}  // namespace

void BuildStreetPolice(StreetRace& race) {
    ShowNotification* notices = BuildRaceNotices(race.hud, race.scoreManager);
    Police police = BuildPolice(StreetPoliceLayout(race), notices);
    race.copManagerSlot = police.radio ? police.radio->gameObject() : nullptr;
    race.notificationSlot = notices->gameObject();
}

void BuildStreetPauseMenu(StreetRace& race) {
    // On the canvas rather than the HUD: a race whose start never comes (an unknown control scheme)
    // can still be left through the pause menu.
    PauseMenu menu = BuildPauseMenu(race.canvas, race.canvas);
    race.pauseButtonSlot = menu.pauseButton;
}

}  // namespace sl
