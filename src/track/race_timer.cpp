/*
 * Turns game time since the launch into the clock's text and a profile record. StartNow fixes the
 * origin, FixedUpdate passes the elapsed time to Show on each physics step while running, and
 * StopTimer saves the milliseconds that Show last worked out. The saved time is therefore the one
 * last displayed.
 */
#include "track/race_timer.h"

#include "core/profile_keys.h"
#include "core/race_setup.h"
#include "fx/clip_control.h"
#include "platform/core/reflection.h"
#include "platform/core/time.h"
#include "platform/prefs/profile_store.h"
#include "platform/ui/label.h"

#include <cmath>
#include <cstdio>

namespace sl {

void RaceTimer::StartNow() {
    start = true;
    starttime = Time::time;
}

void RaceTimer::FixedUpdate() {
    if (start) Show(Time::time - starttime);
}

// Splits one time into its parts, each cut down and not rounded. For t = 83.5 the parts are min 1,
// sec 23, fraction 5 and TimeMiliSec 83500. The tenths are padded to two digits as well, so the
// text reads "01:23:05".
void RaceTimer::Show(float t) {
    timecount = t;
    min = static_cast<int>(std::floor(t / 60.0f));
    sec = static_cast<int>(std::fmod(t, 60.0f));
    fraction = static_cast<int>(std::fmod(t * 10.0f, 10.0f));
    TimeMiliSec = static_cast<int>(t * 1000.0f);
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", min, sec, fraction);
    timeCounter = text;
    SetLabelText(myTimerLabel, timeCounter);
}

void RaceTimer::StopTimer() {
    start = false;
    const std::string& type = GameManager::GameType;
    if (type == game_type::kMission || type == game_type::kMultiplayer) {
        // Keeps the best time: a slower or equal finish leaves it alone.
        if (ProfileStore::HasKey(keys::kMissionTime) && TimeMiliSec >= ProfileStore::GetInt(keys::kMissionTime)) return;
        ProfileStore::SetInt(keys::kMissionTime, TimeMiliSec);
    } else {
        // Other race types compare nothing: the latest time replaces the stored one even if it is
        // slower.
        ProfileStore::SetInt(keys::kTrialTime, TimeMiliSec);
    }
}

SL_REGISTER(RaceTimer)
void RaceTimer::Reflect(ClassInfo<RaceTimer>& c) {
    using T = RaceTimer;
    c.Name("RaceTimer")
        .Field("myTimerLabel", &T::myTimerLabel)
        .Field("start", &T::start)
        .Field("starttime", &T::starttime)
        .Field("timecount", &T::timecount)
        .Field("min", &T::min)
        .Field("sec", &T::sec)
        .Field("fraction", &T::fraction)
        .Field("TimeMiliSec", &T::TimeMiliSec)
        .Field("timeCounter", &T::timeCounter)
        .Message("StartNow", &T::StartNow)
        .Message("StopTimer", &T::StopTimer);
}

}  // namespace sl
