/*
 * Drives the four-task reward cycle of RewardTimer through simulated time and checks what it
 * shows, pays and shares with the garage's TimeRewardManager. A cycle starts by itself 1.5 s after
 * creation, so many tests first run 1.6 s and then set TimeLeft close to zero instead of waiting
 * out the 900 s. The countdown, a car series, a multiplayer game and two ads each finish one task,
 * and only all four together open the claim. ClaimReward then draws a car and pays, and
 * ActivateReward begins the next cycle. The timer outlives scenes while a manager comes and goes
 * with the garage, so the link between the two must survive being broken and made again.
 */
#include "career/reward_timer.h"

#include "career/time_reward_manager.h"
#include "core/profile_keys.h"
#include "core/race_setup.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/prefs/profile_store.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"

#include "support/game_harness.h"
#include <gtest/gtest.h>

#include <algorithm>

namespace sl {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A RewardSystem with every menu, icon, notification and label it drives, and a garage manager.
class RewardTimerTest : public test::GameTest {
protected:
    RewardTimerTest() {
        engine->BuildBatch([&] {
            GameObject* system = GameObject::Create("RewardSystem");
            timer = system->AddComponent<RewardTimer>();
            auto panel = [&](const char* name, bool active = false) {
                GameObject* o = GameObject::Create(name, system);
                o->SetActive(active);
                return o;
            };
            auto label = [&](const char* name) { return GameObject::Create(name, system)->AddComponent<Label>(); };
            timer->RewardMenu = panel("RewardMenu");
            timer->ClaimMenu = panel("ClaimMenu");
            timer->ClaimMenuPopup = GameObject::Create("ClaimMenuPopup", timer->ClaimMenu.Get());
            timer->TimerBase = panel("TimerBase");
            timer->ClaimButton = panel("ClaimButton");
            // The index of an icon is the index of its task: 0 is the countdown, 1 the car series,
            // 2 multiplayer and 3 the ads. The colour checks below rely on this order.
            for (int i = 0; i < 4; ++i) {
                GameObject* icon = GameObject::Create("DoneIcon" + std::to_string(i), system);
                icon->AddComponent<Sprite>();
                timer->DoneIcons.push_back(icon);
            }
            timer->ActivatedNotify = panel("ActivatedNotify");
            timer->TaskCompleted = panel("TaskCompleted");
            timer->VideoAdsCompleted = panel("VideoAdsCompleted");
            timer->CarSeriesCompleted = panel("CarSeriesCompleted");
            timer->MultiplayerCompleted = panel("MultiplayerCompleted");
            timer->ReadyToClaim = panel("ReadyToClaim");
            timer->TextLabel = label("TextLabel");
            timer->RewardMenuTextLabel = label("RewardMenuTextLabel");
            timer->BottomTimer = label("BottomTimer");
            timer->RaceBottomTimer = label("RaceBottomTimer");
            timer->BottomBase = panel("BottomBase");
            timer->RaceBottomBase = panel("RaceBottomBase");
            // CarNames, CarDisplayName and CarIcons run in parallel, so one drawn index picks the
            // profile key, the shown name and the icon. An entry added to one list needs its
            // partner in the other two.
            for (int i = 0; i < 9; ++i) {
                timer->CarNames.push_back("Car" + std::to_string(i));
                timer->CarDisplayName.push_back("Car Number " + std::to_string(i));
                timer->CarIcons.push_back(panel(("CarIcon" + std::to_string(i)).c_str()));
            }
            // The one panel that starts switched on, so the claim test can see a paid draw switch
            // it off.
            timer->UnknownIcon = panel("UnknownIcon", true);
            timer->CarDetails = label("CarDetails");
            timer->NotFound = panel("NotFound");

            GameObject* garage = GameObject::Create("Garage status");
            manager = garage->AddComponent<TimeRewardManager>();
            manager->CheckLabel = GameObject::Create("CheckLabel", garage)->AddComponent<Label>();
            manager->StatusTimerLabel = GameObject::Create("StatusTimerLabel", garage)->AddComponent<Label>();
            // The manager hands this object to the timer as its InputBlocker when the two connect.
            // It starts off, so finding it on later proves that the menu pop-up raised it.
            manager->Blocker = GameObject::Create("Blocker", garage);
            manager->Blocker->SetActive(false);
        });
    }
    // Starts a cycle and finishes the three tasks that are not the countdown.
    void ThreeTasks() {
        // The callers have already run 1.6 s, so a cycle is on when these calls arrive.
        // GetAdsCount comes twice because the ad task needs two ads. With the countdown still
        // running, this leaves the cycle one task short of a claim.
        timer->CarSeriesTaskCompleted();
        timer->MultiplayerTaskCompleted();
        timer->GetAdsCount();
        timer->GetAdsCount();
    }
    Color IconColor(int i) { return timer->DoneIcons[i]->GetComponent<Sprite>()->color; }
    // On screen now, or waiting for the notices before it.
    bool Noticed(const Ref<GameObject>& n) {
        // A finished task shows its notice at once only if no other is on screen, and otherwise
        // queues it. Tests that care only that a notice was raised ask here, so they don't depend
        // on how far the queue has moved.
        const auto& pending = timer->PendingNotices();
        return n->ActiveSelf() || std::any_of(pending.begin(), pending.end(),
                                              [&](const Ref<GameObject>& p) { return p.Get() == n.Get(); });
    }
    std::string CheckText() { return manager->CheckLabel->text; }

    RewardTimer* timer = nullptr;
    TimeRewardManager* manager = nullptr;
};

TEST(RewardTimerFormat, ShownTimeIsMinutesSecondsAndTenthsOfOneSecondMore) {
    // The text is built from t + 1 with the tenths cut, not rounded, and padded to two digits. For
    // 30.25 the sum is 31.25, which gives 00:31:02. For 899.5 it is 900.5, which carries into a
    // full fifteenth minute, and -0.5 still gives half a second rather than a negative text.
    struct Case {
        float t;
        const char* text;
    } cases[] = {{899.5f, "15:00:05"}, {900.0f, "15:01:00"}, {899.0f, "15:00:00"}, {59.0f, "01:00:00"},
                 {30.25f, "00:31:02"}, {0.0f, "00:01:00"},   {-0.5f, "00:00:05"}};
    for (const Case& c : cases) {
        int m = -1, s = -1, f = -1;
        EXPECT_EQ(RewardTimer::FormatTime(c.t, m, s, f), c.text) << c.t;
    }
    // The three parts also come back through the references, and the last one holds tenths: 5
    // here, though the text pads it to 05.
    int m, s, f;
    RewardTimer::FormatTime(899.5f, m, s, f);
    EXPECT_EQ(m, 15);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(f, 5);
}

TEST_F(RewardTimerTest, CycleStartsOneAndAHalfSecondsAfterCreationAndSurvivesSceneLoads) {
    EXPECT_EQ(Time::targetFrameRate, 300);
    EXPECT_TRUE(timer->gameObject()->DontDestroy());
    // The two runs bracket the start at 1.5 s: nothing has happened at 1.4 s, and the cycle is on
    // at 1.6 s.
    Run(1.4f);
    EXPECT_FALSE(timer->Activated);
    Run(0.2f);
    EXPECT_TRUE(timer->Activated);
    EXPECT_TRUE(timer->TimerOn);
    EXPECT_TRUE(timer->ActivatedNotify->ActiveSelf());
    EXPECT_TRUE(timer->TimerBase->ActiveSelf());
    EXPECT_FALSE(timer->ClaimButton->ActiveSelf());
    // About 0.1 s of the cycle has already passed, hence the tolerance of 0.2 s.
    EXPECT_NEAR(timer->TimeLeft, 900.0f, 0.2f);
    // The notice opened near 1.5 s and lasts 3.7 s, so it is due to close near 5.2 s. This run
    // ends at 5.4 s.
    Run(3.8f);
    EXPECT_FALSE(timer->ActivatedNotify->ActiveSelf()) << "a notification closes after 3.7 s";
}

TEST_F(RewardTimerTest, CountdownShowsOnEveryLabelAndPausesWithTheGame) {
    Run(1.6f);
    timer->TimeLeft = 600.0f;
    // One frame takes 1/60 s off 600, leaving 599.983. Adding the one second gives 600.983, so the
    // text reads 10:00:09.
    Run(kFrame);
    EXPECT_EQ(timer->TimerTxt, "10:00:09");  // 599.98 s left
    for (const Ref<Label>& l :
         {timer->TextLabel, timer->RewardMenuTextLabel, timer->BottomTimer, timer->RaceBottomTimer})
        EXPECT_EQ(l->text, timer->TimerTxt);
    // With a time scale of zero frames still run but game time stands still, so the countdown must
    // follow scaled time to stay frozen.
    Time::timeScale = 0.0f;
    float frozen = timer->TimeLeft;
    Run(1.0f);
    EXPECT_FLOAT_EQ(timer->TimeLeft, frozen);
}

TEST_F(RewardTimerTest, CountdownRunningOutShowsReadyAndCompletesItsTaskOnly) {
    Run(1.6f);
    // Setting TimeLeft directly is the shortcut to the end of the cycle: 0.05 s is used up within
    // the 0.2 s run.
    timer->TimeLeft = 0.05f;
    Run(0.2f);
    EXPECT_TRUE(timer->TimerCompleted);
    EXPECT_FALSE(timer->TimerOn);
    EXPECT_FALSE(timer->Activated);
    EXPECT_EQ(timer->TimerTxt, "READY");
    EXPECT_EQ(timer->RewardMenuTextLabel->text, "READY");
    // The start notice is still on screen at this point, so the countdown's own notice may only be
    // waiting. Noticed accepts both.
    EXPECT_TRUE(Noticed(timer->TaskCompleted));
    EXPECT_EQ(IconColor(0), timer->CompletedColor);
    EXPECT_EQ(IconColor(1), timer->NotCompletedColor);
    // One task of four is done, so running out of time stops the countdown without opening the
    // claim.
    EXPECT_FALSE(timer->ToClaim);
    // The garage label is read after one more frame, which gives the manager a turn to copy the
    // timer's text.
    engine->Frame(kFrame);
    EXPECT_EQ(manager->StatusTimerLabel->text, "READY");
}

TEST_F(RewardTimerTest, EachTaskCountsOncePerCycle) {
    Run(5.5f);  // the start notification is gone
    timer->CarSeriesTaskCompleted();
    EXPECT_TRUE(timer->CarSeriesPlayed);
    EXPECT_TRUE(timer->CarSeriesCompleted->ActiveSelf());
    EXPECT_EQ(IconColor(1), timer->CompletedColor);
    // Longer than the 3.7 s of a notice, so the series notice is gone and a repeated one would be
    // visible.
    Run(4.0f);
    timer->CarSeriesTaskCompleted();
    EXPECT_FALSE(timer->CarSeriesCompleted->ActiveSelf()) << "a second series race changes nothing";

    timer->MultiplayerTaskCompleted();
    EXPECT_TRUE(timer->MultiplayerPlayed);
    EXPECT_EQ(IconColor(2), timer->CompletedColor);

    timer->GetAdsCount();
    EXPECT_EQ(timer->AdsCount, 1);
    EXPECT_FALSE(timer->AdsWatched) << "one ad leaves the ad task open";
    timer->GetAdsCount();
    EXPECT_TRUE(timer->AdsWatched);
    EXPECT_EQ(IconColor(3), timer->CompletedColor);
    // The multiplayer notice opens at once and the ad notice queues behind it. Together they take
    // 2 × 3.7 = 7.4 s, so after 8 s neither is showing or waiting.
    Run(8.0f);  // the online and the video notices have had their turns
    EXPECT_FALSE(Noticed(timer->VideoAdsCompleted));
    // A third ad in the same cycle leaves the count at 2 and raises no second notice.
    timer->GetAdsCount();
    EXPECT_EQ(timer->AdsCount, 2);
    EXPECT_FALSE(Noticed(timer->VideoAdsCompleted));
}

TEST_F(RewardTimerTest, ClaimNowOnlyWithAllFourTasksDone) {
    Run(1.6f);
    EXPECT_EQ(CheckText(), "CHECK STATUS");
    // Three finished tasks must change nothing on the claim side: the label, the timer panel and
    // ToClaim stay as they were until the countdown supplies the fourth.
    ThreeTasks();
    EXPECT_FALSE(timer->ToClaim);
    EXPECT_EQ(CheckText(), "CHECK STATUS");
    EXPECT_TRUE(timer->TimerBase->ActiveSelf());
    // The countdown comes last here, so the claim has to open from the frame in which time runs
    // out, not from a call that reports a task.
    timer->TimeLeft = 0.01f;
    Run(0.1f);
    EXPECT_TRUE(timer->ToClaim);
    EXPECT_TRUE(timer->Available);
    EXPECT_EQ(CheckText(), "CLAIM NOW");
    EXPECT_FALSE(timer->TimerBase->ActiveSelf());
    EXPECT_TRUE(timer->ClaimButton->ActiveSelf());
    EXPECT_TRUE(Noticed(timer->ReadyToClaim));
}

TEST_F(RewardTimerTest, NoticesTakeTurnsInTheOrderTheyCame) {
    Run(1.6f);  // "started" is on screen
    timer->CarSeriesTaskCompleted();
    timer->MultiplayerTaskCompleted();
    timer->CarSeriesTaskCompleted();  // a second one changes nothing
    // Collects the names of the visible notices, so each comparison proves both which one is up
    // and that no other is up with it.
    auto shown = [&] {
        std::vector<std::string> out;
        for (const Ref<GameObject>& n :
             {timer->ActivatedNotify, timer->CarSeriesCompleted, timer->MultiplayerCompleted})
            if (n->ActiveSelf()) out.push_back(n->Name());
        return out;
    };
    EXPECT_EQ(shown(), std::vector<std::string>{"ActivatedNotify"});
    // Two wait, not three: the repeated series call adds nothing to the queue, and the notice on
    // screen isn't counted as pending.
    EXPECT_EQ(timer->PendingNotices().size(), 2u);
    // The start notice opened near 1.5 s and the clock stood at 1.6 s, so each step of 3.7 s lands
    // about 0.1 s after a changeover. Shifting the first run would move these samples onto the
    // wrong notice.
    Run(3.7f);
    EXPECT_EQ(shown(), std::vector<std::string>{"CarSeriesCompleted"}) << "one at a time, after 3.7 s";
    Run(3.7f);
    EXPECT_EQ(shown(), std::vector<std::string>{"MultiplayerCompleted"});
    Run(3.7f);
    EXPECT_TRUE(shown().empty());
    EXPECT_TRUE(timer->PendingNotices().empty());
    // Frozen with the game: a notice waits out a pause.
    timer->GetAdsCount();
    timer->GetAdsCount();
    Time::timeScale = 0;
    // Five seconds would outlast a notice if its time ran on the real clock.
    Run(5.0f);
    EXPECT_TRUE(timer->VideoAdsCompleted->ActiveSelf());
    Time::timeScale = 1;
}

TEST_F(RewardTimerTest, SceneChangeClosesTheBarsAndMenusOfTheSceneBefore) {
    engine->SetAsyncLoadFrames(1);
    SceneRegistry::Register("RewardTimerTestA", [] {});
    // The second scene opens its race bar while it is being built. Closing the old scene's bars
    // must therefore spare what the new scene has just opened, or the bar would vanish as the race
    // begins.
    SceneRegistry::Register("RewardTimerTestB", [&] { timer->RaceShowBottom(); });
    ASSERT_TRUE(engine->LoadSceneNow("RewardTimerTestA"));
    Run(1.6f);
    timer->ShowBottom();
    timer->ShowMenuOnCall();
    Run(0.1f);
    EXPECT_TRUE(timer->BottomBase->ActiveSelf());
    EXPECT_TRUE(timer->RewardMenu->ActiveSelf());
    ASSERT_TRUE(engine->LoadSceneNow("RewardTimerTestB"));
    Run(0.1f);
    EXPECT_FALSE(timer->BottomBase->ActiveSelf());
    EXPECT_FALSE(timer->RewardMenu->ActiveSelf());
    EXPECT_TRUE(timer->RaceBottomBase->ActiveSelf()) << "opened by the new scene: it stays";
}

TEST_F(RewardTimerTest, ClaimPaysOneBlueprintOfTheDrawnCarOrNothingWhenItIsComplete) {
    // Each car has 9 of 10 blueprints except car 4, which has all 10. A draw of any other car can
    // pay exactly one, and a draw of car 4 can pay nothing.
    for (int i = 0; i < 9; ++i) {
        ProfileStore::SetInt(keys::CarKey("Car" + std::to_string(i), keys::kTotalBluePrints), 10);
        ProfileStore::SetInt(keys::CarKey("Car" + std::to_string(i), keys::kBluePrints), i == 4 ? 10 : 9);
    }
    int paid = 0, notFound = 0;
    for (int round = 0; round < 40; ++round) {
        // The draw is random, so the test doesn't predict the car. It compares the stored counts
        // before and after the claim and takes the car whose count rose as the one drawn.
        std::vector<int> before;
        for (int i = 0; i < 9; ++i)
            before.push_back(ProfileStore::GetInt(keys::CarKey("Car" + std::to_string(i), keys::kBluePrints)));
        // The claim is made from the open reward menu, which has to give way to the claim menu
        // whether or not anything is paid.
        timer->RewardMenu->SetActive(true);
        timer->ClaimReward();
        EXPECT_FALSE(timer->RewardMenu->ActiveSelf());
        EXPECT_TRUE(timer->ClaimMenu->ActiveSelf());
        int changed = -1;
        for (int i = 0; i < 9; ++i) {
            int now = ProfileStore::GetInt(keys::CarKey("Car" + std::to_string(i), keys::kBluePrints));
            EXPECT_LE(now - before[i], 1);
            if (now != before[i]) changed = i;
        }
        if (changed >= 0) {
            ++paid;
            EXPECT_TRUE(timer->CarIcons[changed]->ActiveSelf());
            EXPECT_EQ(timer->CarDetails->text, "Car Number " + std::to_string(changed));
            EXPECT_FALSE(timer->UnknownIcon->ActiveSelf());
            EXPECT_FALSE(timer->NotFound->ActiveSelf());
        } else {
            ++notFound;
            EXPECT_TRUE(timer->NotFound->ActiveSelf());
            // The icons must be cleared as well as not set, since an earlier paid round may have
            // left one showing.
            for (const auto& icon : timer->CarIcons) EXPECT_FALSE(icon->ActiveSelf());
        }
        // Take the blueprint back so that every car stays one short.
        for (int i = 0; i < 9; ++i)
            ProfileStore::SetInt(keys::CarKey("Car" + std::to_string(i), keys::kBluePrints), before[i]);
    }
    EXPECT_GT(paid, 0);
    EXPECT_GT(notFound, 0) << "car 4 is complete and must come up in 40 draws";
    EXPECT_TRUE(Log::Contains("BLUE PRINTS"));
}

TEST_F(RewardTimerTest, NextCycleStartsFromTheClaimMenuButton) {
    Run(1.6f);
    ThreeTasks();
    timer->TimeLeft = 0.01f;
    Run(0.1f);
    timer->ClaimReward();
    // ToClaim stays set after paying. Only ActivateReward resets the four tasks, the ad count and
    // the clock.
    EXPECT_TRUE(timer->ToClaim) << "a claim alone starts no cycle";
    // Sent by name, as the button does it, so renaming the method would break the button without a
    // compile error.
    timer->gameObject()->SendMessage("ActivateReward");
    EXPECT_FALSE(timer->ToClaim);
    EXPECT_FALSE(timer->CarSeriesPlayed || timer->MultiplayerPlayed || timer->AdsWatched || timer->TimerCompleted);
    EXPECT_EQ(timer->AdsCount, 0);
    // No frame has run since the restart, so the clock is still at its full 900 s.
    EXPECT_NEAR(timer->TimeLeft, 900.0f, 0.01f);
    EXPECT_EQ(CheckText(), "CHECK STATUS");
    for (int i = 0; i < 4; ++i) EXPECT_EQ(IconColor(i), timer->NotCompletedColor);
    Run(0.5f);
    EXPECT_FALSE(timer->ClaimMenu->ActiveSelf()) << "the claim menu closes with its popup";
    // The menu and its popup were both closed by the last cycle. Claiming has to switch both on
    // again, because ActiveSelf on the popup is its own flag and does not follow its parent.
    timer->ClaimReward();
    EXPECT_TRUE(timer->ClaimMenu->ActiveSelf());
    EXPECT_TRUE(timer->ClaimMenuPopup->ActiveSelf()) << "the next claim shows its result again";
}

TEST_F(RewardTimerTest, GarageManagerConnectsAndPopsTheMenuUpOncePerRun) {
    // One frame is enough to connect the two. This is before the cycle starts at 1.5 s, so the
    // pop-up doesn't depend on an active cycle.
    engine->Frame(kFrame);
    EXPECT_EQ(manager->rewardTimer.Get(), timer);
    EXPECT_EQ(timer->RewardManager.Get(), manager);
    EXPECT_EQ(timer->InputBlocker.Get(), manager->Blocker.Get());
    EXPECT_TRUE(timer->RewardMenu->ActiveSelf());
    EXPECT_TRUE(manager->Blocker->ActiveSelf());
    EXPECT_TRUE(timer->MenuShown);

    timer->RewardMenu->SetActive(false);
    timer->HideBlocker();
    EXPECT_FALSE(manager->Blocker->ActiveSelf());
    // Destroying the manager must leave the timer's reference empty, because the timer lives on
    // and would otherwise keep a dead garage object.
    Destroy(manager->gameObject());  // leaving the garage
    engine->Frame(kFrame);
    EXPECT_FALSE(timer->RewardManager);

    // The next garage visit connects again without the pop-up.
    GameObject* garage = GameObject::Create("Garage status");
    // This manager has no labels and no blocker, so connecting and showing the status must work
    // with those fields empty.
    auto* next = garage->AddComponent<TimeRewardManager>();
    engine->Frame(kFrame);
    EXPECT_EQ(timer->RewardManager.Get(), next);
    // MenuShown remains set from the first visit and holds back the automatic pop-up. ShowStatus
    // ignores it and still opens the menu on request.
    EXPECT_FALSE(timer->RewardMenu->ActiveSelf());
    next->ShowStatus();
    EXPECT_TRUE(timer->RewardMenu->ActiveSelf());
}

TEST_F(RewardTimerTest, MiniTimerNeverSaysClaimNow) {
    Run(1.6f);
    ThreeTasks();
    timer->TimeLeft = 0.01f;
    Run(0.1f);
    GameObject* garage = GameObject::Create("Mini status");
    auto* mini = garage->AddComponent<TimeRewardManager>();
    // Set before the manager's first frame, so the flag is in place when it connects. The claim is
    // open by then: Available follows the timer, and only the label text is held back.
    mini->MiniTimer = true;
    mini->CheckLabel = GameObject::Create("CheckLabel", garage)->AddComponent<Label>();
    engine->Frame(kFrame);
    EXPECT_TRUE(mini->Available);
    EXPECT_EQ(mini->CheckLabel->text, "CHECK STATUS");
}

TEST_F(RewardTimerTest, BottomBarsOpenAndClose) {
    timer->ShowBottom();
    timer->RaceShowBottom();
    EXPECT_TRUE(timer->BottomBase->ActiveSelf());
    EXPECT_TRUE(timer->RaceBottomBase->ActiveSelf());
    timer->HideBottom();
    timer->RaceHideBottom();
    // Opening shows at once, while the close is checked after a second, which leaves room for a
    // closing delay.
    Run(1.0f);
    EXPECT_FALSE(timer->BottomBase->ActiveSelf());
    EXPECT_FALSE(timer->RaceBottomBase->ActiveSelf());
}

}  // namespace
}  // namespace sl

namespace sl {
namespace {

TEST_F(RewardTimerTest, ScreensBuiltLaterShowTheCycleAsItIs) {
    Run(1.6f);
    timer->CarSeriesTaskCompleted();
    timer->TimeLeft = 0.01f;
    Run(0.1f);
    // A new scene's screens: fresh icons and labels bound to the running timer.
    for (auto& icon : timer->DoneIcons) icon->GetComponent<Sprite>()->color = Color::White();
    // Stale text and white icons stand for screens that missed the events of the cycle.
    // RefreshScreens has to rebuild them from the timer's state, because the countdown has stopped
    // and no more ticks will write the labels.
    timer->TextLabel->text = timer->BottomTimer->text = "15:00:00";
    timer->RefreshScreens();
    EXPECT_EQ(IconColor(0), timer->CompletedColor);
    EXPECT_EQ(IconColor(1), timer->CompletedColor);
    EXPECT_EQ(IconColor(2), timer->NotCompletedColor);
    EXPECT_EQ(IconColor(3), timer->NotCompletedColor);
    EXPECT_EQ(timer->TextLabel->text, "READY");
    EXPECT_EQ(timer->BottomTimer->text, "READY");
    // Two tasks are done and two are open, so the refresh must keep the timer panel and not offer
    // the claim.
    EXPECT_TRUE(timer->TimerBase->ActiveSelf());
    EXPECT_FALSE(timer->ClaimButton->ActiveSelf());
}

}  // namespace
}  // namespace sl
