// The timed reward's screens as the game shows them: one set for the whole run, drawn over every
// scene, with opaque cards and one notice at a time.
#include "career/reward_timer.h"
#include "core/car_roster.h"
#include "core/profile_keys.h"
#include "core/race_setup.h"
#include "platform/ads/house_ad_card.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/physics/physics_system.h"
#include "platform/prefs/profile_store.h"
#include "platform/ui/canvas.h"
#include "platform/ui/layout.h"
#include "platform/ui/ui_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace sl {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// An object counts as being under itself. A null object or a null root gives false.
bool Under(const GameObject* o, const GameObject* root) {
    for (; o; o = o->Parent())
        if (o == root) return true;
    return false;
}

// Maps two opposite corners to canvas space and sorts them, so width and height stay positive even
// when the transform flips an axis. Corners (300,200) and (100,50) give x 100, y 50, width 200,
// height 150.
UiRect Box(const UiSystem::Entry& e) {
    Vector2 a = e.layout.toCanvas.Apply(e.layout.rect.min()), b = e.layout.toCanvas.Apply(e.layout.rect.max());
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

// The comparisons are strict, so boxes that merely share an edge do not overlap: 0 to 10 and 10 to
// 20 are clear of each other.
bool Overlap(const UiRect& a, const UiRect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

// Call it only for boxes that overlap. Spans of 0 to 10 and 20 to 30 would give x 20 with a width
// of -10.
UiRect Intersection(const UiRect& a, const UiRect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    return {x0, y0, std::min(a.xMax(), b.xMax()) - x0, std::min(a.yMax(), b.yMax()) - y0};
}

// Shared edges count as contained, so a card exactly the size of the area covers it.
bool Contains(const UiRect& outer, const UiRect& inner) {
    return outer.x <= inner.x && outer.y <= inner.y && outer.xMax() >= inner.xMax() && outer.yMax() >= inner.yMax();
}

// Opacity as drawn: the sprite's own alpha times the alpha of its layout, so 0.5 in a half-faded
// group gives 0.25. Widgets that are not sprites, and sprites with an InputBlocker, give 0 and so
// can neither tint a label nor hide one.
float Alpha(const UiSystem::Entry& e) {
    auto* s = dynamic_cast<Sprite*>(e.widget);
    return s && !s->GetComponent<InputBlocker>() ? s->color.a * e.layout.alpha : 0;
}

// Labels with text that a translucent card drawn later lies over, where no opaque card between them
// hides the label (dim layers under pop-ups, which are there to show the screen beneath, aside).
std::vector<std::string> TextShowingThrough() {
    std::vector<UiSystem::Entry> entries;
    UiSystem::Collect(entries);
    std::vector<std::string> out;
    for (size_t i = 0; i < entries.size(); ++i) {
        auto* label = dynamic_cast<Label*>(entries[i].widget);
        if (!label || label->processedText().empty() || entries[i].layout.alpha <= 0) continue;
        // Collect lists widgets in drawing order, so only entries after the label can lie on top
        // of it.
        for (size_t j = i + 1; j < entries.size(); ++j) {
            float alpha = Alpha(entries[j]);
            // Nearly invisible sprites are ignored. Opaque ones are too, since they hide the text
            // instead of letting it show through.
            if (alpha <= 0.01f || alpha >= 0.999f || !Overlap(Box(entries[i]), Box(entries[j]))) continue;
            // Only the shared part matters. If a label spans 0 to 100 and the translucent card 60
            // to 160, an opaque card between them needs to cover just 60 to 100.
            UiRect seen = Intersection(Box(entries[i]), Box(entries[j]));
            bool hidden = false;
            for (size_t k = i + 1; k < j && !hidden; ++k)
                hidden = Alpha(entries[k]) >= 0.999f && Contains(Box(entries[k]), seen);
            if (!hidden)
                out.push_back(label->gameObject()->Name() + " \"" + label->processedText() + "\" under " +
                              entries[j].widget->gameObject()->Name());
        }
    }
    return out;
}

class RewardScreensTest : public ::testing::Test {
protected:
    RewardScreensTest() {
        // Both stores switch to memory before the first value is written, which keeps the test
        // away from saved profiles.
        ProfileStore::UseInMemory();
        PlainPrefs::UseInMemory();
        ResetRaceSetup();
        ProfileStore::SetString(keys::kShowTut, keys::kDone);
        // A fixed seed makes the reward draws repeat from run to run.
        Random::Seed(3);
        Input::Reset();
        engine.AddSystem(&input);
        engine.AddSystem(&ui);
        engine.AddSystem(&physics);
    }
    ~RewardScreensTest() override {
        // The systems are members too, so they are taken out of the engine here, before any member
        // is destroyed.
        engine.RemoveSystem(&physics);
        engine.RemoveSystem(&ui);
        engine.RemoveSystem(&input);
        Input::Reset();
    }
    void Run(float seconds) {
        // Rounds to whole frames: 0.5 seconds is 30 and 0.2 seconds is 12.
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) engine.Frame(kFrame);
    }
    // Looks the timer up afresh on each call and dereferences the result at once, so a scene that
    // brings up RewardSystem must have been loaded first.
    RewardTimer* Timer() { return engine.FindRoot("RewardSystem")->GetComponent<RewardTimer>(); }
    void SetBlueprints(int owned, int total) {
        // Gives every car the same counts, so the outcome of a claim does not depend on which car
        // is drawn.
        for (const std::string& car : Timer()->CarNames) {
            ProfileStore::SetInt(keys::CarKey(car, keys::kBluePrints), owned);
            ProfileStore::SetInt(keys::CarKey(car, keys::kTotalBluePrints), total);
        }
    }

    Engine engine;
    InputSystem input;
    UiSystem ui;
    PhysicsSystem physics;
};

TEST_F(RewardScreensTest, OneSetForTheRunDrawnOverEveryScene) {
    ASSERT_TRUE(engine.LoadSceneNow("Garage"));
    Run(0.5f);
    // Held across the scene change: comparing it with a new lookup tells screens that survived
    // from new ones under the same name.
    Ref<GameObject> screens(engine.FindRoot("RewardScreens"));
    ASSERT_TRUE(screens);
    EXPECT_TRUE(Timer()->RewardMenu->ActiveInHierarchy()) << "the first garage visit pops the menu up";
    ASSERT_TRUE(engine.LoadSceneNow("DragTrack"));
    Run(0.5f);
    ASSERT_TRUE(screens) << "the same screens carry on into the race";
    EXPECT_EQ(engine.FindRoot("RewardScreens"), screens.Get());
    EXPECT_FALSE(Timer()->RewardMenu->ActiveInHierarchy()) << "the garage's menu went with the garage";
    EXPECT_FALSE(Timer()->InputBlocker->ActiveInHierarchy());
    EXPECT_TRUE(Timer()->BottomBase->ActiveInHierarchy());

    // Made before the race screen, drawn after all of it.
    std::vector<UiSystem::Entry> entries;
    UiSystem::Collect(entries);
    size_t lastRace = 0, firstReward = entries.size();
    for (size_t i = 0; i < entries.size(); ++i) {
        GameObject* o = entries[i].widget->gameObject();
        // lastRace keeps moving to the latest match while firstReward stops at its first, so the
        // comparison below puts the whole race canvas beneath the lowest reward widget.
        if (Under(o, engine.FindRoot("RaceCanvas"))) lastRace = i;
        if (Under(o, screens.Get()) && firstReward == entries.size()) firstReward = i;
    }
    EXPECT_GT(firstReward, lastRace);

    ASSERT_TRUE(engine.LoadSceneNow("Loading"));
    Run(0.2f);
    EXPECT_FALSE(Timer()->BottomBase->ActiveInHierarchy()) << "the bar belongs to the race that opened it";
}

TEST_F(RewardScreensTest, NoTextShowsThroughTheCardsAndNoticesKeepClearOfTheCountdown) {
    ASSERT_TRUE(engine.LoadSceneNow("Garage"));
    Run(2.0f);  // the menu is up and "TIMED REWARD STARTED" is showing
    RewardTimer* timer = Timer();
    ASSERT_TRUE(timer->ActivatedNotify->ActiveInHierarchy());
    ASSERT_TRUE(timer->RewardMenu->ActiveInHierarchy());
    // Comparing with an empty list, rather than testing for emptiness, makes a failure print each
    // label and the card over it.
    EXPECT_EQ(TextShowingThrough(), std::vector<std::string>{});
    UiRect notice = timer->ActivatedNotify->GetComponent<RectTransform>()->CanvasBounds();
    for (const Ref<Label>& l : {timer->RewardMenuTextLabel, timer->TextLabel})
        EXPECT_FALSE(Overlap(notice, l->GetComponent<RectTransform>()->CanvasBounds())) << l->gameObject()->Name();

    // A paid draw, then one that finds the drawn car complete: its card hides the earlier name.
    SetBlueprints(0, 2);
    timer->ClaimReward();
    Run(0.5f);
    EXPECT_FALSE(timer->CarDetails->text.empty());
    // With 2 of 2 blueprints every car is complete, so whichever is drawn leads to the NotFound
    // card.
    SetBlueprints(2, 2);
    timer->ClaimReward();
    Run(0.5f);
    ASSERT_TRUE(timer->NotFound->ActiveInHierarchy());
    EXPECT_EQ(timer->CarDetails->text, "");
    EXPECT_EQ(TextShowingThrough(), std::vector<std::string>{});
}

TEST_F(RewardScreensTest, AnAdCoversTheRewardScreensToo) {
    ASSERT_TRUE(engine.LoadSceneNow("Garage"));
    Run(2.0f);
    ASSERT_TRUE(Timer()->RewardMenu->ActiveInHierarchy());
    GameObject* ad = GameObject::Create("House Ad");
    ad->AddComponent<HouseAdCard>()->Configure({});
    // One frame lets the new card reach the widget list and the layout before they are read.
    engine.Frame(kFrame);
    std::vector<UiSystem::Entry> entries;
    UiSystem::Collect(entries);
    ASSERT_FALSE(entries.empty());
    // The last entry is drawn on top of everything else. The touch check below is separate, as
    // being drawn last does not by itself show that the ad receives input.
    EXPECT_TRUE(Under(entries.back().widget->gameObject(), ad)) << entries.back().widget->gameObject()->Name();
    Widget* hit = UiSystem::WidgetAt({640, 360});
    EXPECT_TRUE(hit && Under(hit->gameObject(), ad)) << "the ad takes the touches";
}

}  // namespace
}  // namespace sl
