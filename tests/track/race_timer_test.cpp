/*
 * Checks the race clock in three parts: how Show formats a time, how frames advance it, and what
 * StopTimer stores for each game type. Show updates the label, the timeCounter text and the
 * millisecond value together, and StopTimer saves that value to the profile. The last test uses
 * this to set exact times without running frames.
 */
#include "track/race_timer.h"

#include "core/profile_keys.h"
#include "core/race_setup.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/prefs/profile_store.h"
#include "platform/ui/label.h"

#include "support/game_harness.h"
#include <gtest/gtest.h>

namespace sl {
namespace {

class RaceTimerTest : public test::GameTest {
protected:
    void SetUp() override {
        GameObject* obj = GameObject::Create("Clock");
        timer = obj->AddComponent<RaceTimer>();
        label = GameObject::Create("ClockLabel")->AddComponent<Label>();
        timer->myTimerLabel = label;
    }
    RaceTimer* timer = nullptr;
    Label* label = nullptr;
};

TEST_F(RaceTimerTest, ShowsMinutesSecondsAndTenths) {
    struct Case {
        float t;
        const char* text;
        int ms;
    };
    // The last field is the tenths digit with a zero before it, cut off rather than rounded: 59.95
    // gives 00:59:09, not 01:00:00. The milliseconds may be one off because 83.45 has no exact
    // float and lands just below.
    const Case cases[] = {
        {0.0f, "00:00:00", 0},      {83.45f, "01:23:04", 83449}, {59.95f, "00:59:09", 59950},
        {60.0f, "01:00:00", 60000}, {9.87f, "00:09:08", 9870},   {615.2f, "10:15:02", 615200},
    };
    for (const Case& c : cases) {
        timer->Show(c.t);
        EXPECT_EQ(label->text, c.text) << c.t;
        EXPECT_EQ(timer->timeCounter, c.text) << c.t;
        EXPECT_NEAR(timer->TimeMiliSec, c.ms, 1) << c.t;
    }
}

TEST_F(RaceTimerTest, RunsOnScaledTimeFromItsStart) {
    for (int i = 0; i < 30; ++i) engine->Frame(1 / 60.f);
    EXPECT_EQ(timer->TimeMiliSec, 0) << "not started";
    timer->StartNow();
    // 150 frames of 1/60 s make 2.5 s. The tolerance is a little under two frames, and the tenths
    // digit is left out of the text check because the sum may fall just short of 2.5.
    for (int i = 0; i < 150; ++i) engine->Frame(1 / 60.f);
    EXPECT_NEAR(timer->timecount, 2.5f, 0.03f);
    EXPECT_EQ(label->text.substr(0, 7), "00:02:0");
    EXPECT_EQ(label->text, timer->timeCounter);
    Time::timeScale = 0;
    for (int i = 0; i < 120; ++i) engine->Frame(1 / 60.f);
    // The scale is static state, so it is put back as soon as the frozen frames are done.
    Time::timeScale = 1;
    EXPECT_NEAR(timer->timecount, 2.5f, 0.03f) << "a frozen game freezes the clock";
}

TEST_F(RaceTimerTest, MissionTimeKeepsTheBestAndOtherRacesOverwriteTrialTime) {
    struct Step {
        const char* type;
        float t;
        bool missionTimeSet;
        int missionTime;
        int trialTime;  // -1: absent
    };
    // The rows share one profile and depend on their order. Mission and Multiplayer compete for
    // one best time: 13.0 leaves 12500 alone, 11.25 lowers it to 11250. The other types replace
    // the trial time even with a slower one, as 50000 does 40000.
    const Step steps[] = {
        {"Mission", 12.5f, true, 12500, -1},      {"Mission", 13.0f, true, 12500, -1},
        {"Multiplayer", 12.5f, true, 12500, -1},  {"Multiplayer", 11.25f, true, 11250, -1},
        {"TimeTrial", 40.0f, true, 11250, 40000}, {"Welcome", 50.0f, true, 11250, 50000},
        {"Delivery", 45.5f, true, 11250, 45500},  {"TestDrive", 60.0f, true, 11250, 60000},
    };
    for (const Step& s : steps) {
        GameManager::GameType = s.type;
        timer->StartNow();
        timer->Show(s.t);
        timer->StopTimer();
        EXPECT_FALSE(timer->start);
        EXPECT_EQ(ProfileStore::HasKey(keys::kMissionTime), s.missionTimeSet) << s.type << " " << s.t;
        EXPECT_NEAR(ProfileStore::GetInt(keys::kMissionTime), s.missionTime, 1) << s.type << " " << s.t;
        // Absence is checked by key, since a default read from a missing entry could pass for a
        // stored time.
        if (s.trialTime < 0) {
            EXPECT_FALSE(ProfileStore::HasKey(keys::kTrialTime)) << s.type;
        } else {
            EXPECT_NEAR(ProfileStore::GetInt(keys::kTrialTime), s.trialTime, 1) << s.type;
        }
    }
}

}  // namespace
}  // namespace sl
