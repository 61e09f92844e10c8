/*
 * Opens animated panels, steps the engine in 10 ms frames and checks when the entry clip plays,
 * when the panel switches off and what happens to its back button. MakePanel builds a panel around
 * either component type and leaves it open; a test then runs frames, sets flags, reopens the panel
 * or calls ReverseAnim, and measures the outcome with TimeUntilOff. The fixture's back and
 * backButton refer to the panel built last. The final test turns a wheel and needs no panel.
 */
#include "fx/anim_speed.h"

#include "fx/new_anim_speed.h"
#include "fx/rotate.h"
#include "platform/anim/animation.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/ui/button.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sl {
namespace {

constexpr float kStep = 0.01f;

// A panel with a 1 s entry clip that slides it in.
class PanelTest : public ::testing::Test {
protected:
    template <class T>
    T* MakePanel(float speed, float revSpeed, float delay = 0) {
        // The panel stays inactive while its clip and fields are filled in, so the activation at
        // the end opens it with speeds, delay and back button already set.
        GameObject* panel = GameObject::Create("Panel");
        panel->SetActive(false);
        AnimationClip slide("Open", 1.0f);
        slide.Track("", "Transform.localPosition").Key(0, Vector3{0, -100, 0}).Key(1, Vector3{0, 0, 0});
        auto* anim = panel->AddComponent<Animation>();
        anim->playAutomatically = false;
        anim->AddClip(slide);
        T* a = panel->AddComponent<T>();
        a->Anim = "Open";
        a->Speed = speed;
        a->RevSpeed = revSpeed;
        a->myDelay = delay;
        back = GameObject::Create("Back");
        backButton = back->AddComponent<Button>();
        a->BackButton_ = back;
        panel->SetActive(true);
        return a;
    }

    // Seconds until the panel switches itself off, in steps of 10 ms.
    float TimeUntilOff(GameObject* obj, float limit = 3.0f) {
        float t = 0;
        // A panel that stays on ends the loop at the limit, so a result of limit or more means it
        // was not dismissed.
        while (obj->ActiveSelf() && t < limit) {
            engine.Frame(kStep);
            t += kStep;
        }
        return t;
    }

    Engine engine;
    GameObject* back = nullptr;
    Button* backButton = nullptr;
};

TEST_F(PanelTest, EntryPlaysAfterItsDelayEachTimeThePanelOpens) {
    auto* a = MakePanel<AnimSpeed>(1.0f, 4.0f, 0.5f);
    AnimationState* open = a->GetComponent<Animation>()->GetState("Open");
    // 40 frames reach 0.40 s, short of the 0.5 s delay, and 20 more reach 0.60 s, past it. The
    // last 120 end at 1.8 s, after the 1 s entry is over at 1.5 s.
    for (int i = 0; i < 40; ++i) engine.Frame(kStep);
    EXPECT_FALSE(open->enabled);
    for (int i = 0; i < 20; ++i) engine.Frame(kStep);
    EXPECT_TRUE(open->enabled);
    for (int i = 0; i < 120; ++i) engine.Frame(kStep);
    EXPECT_NEAR(a->transform()->localPosition().y, 0, 1e-3f);
    EXPECT_TRUE(a->gameObject()->ActiveSelf()) << "no self-dismissal unless SelfOff";
}

TEST_F(PanelTest, ReverseAnimDismissesAfterLengthOverRevSpeed) {
    struct Case {
        float revSpeed;
        float expected;
    };
    // The clip lasts 1 s, so dividing by 4, 2 and 1 gives 0.25, 0.5 and 1 s; each expected time is
    // one 10 ms step less.
    const Case cases[] = {{4.0f, 0.24f}, {2.0f, 0.49f}, {1.0f, 0.99f}};
    for (const Case& c : cases) {
        auto* a = MakePanel<AnimSpeed>(1.0f, c.revSpeed);
        for (int i = 0; i < 150; ++i) engine.Frame(kStep);
        a->StopBackButton = true;
        a->ReverseAnim();
        AnimationState* open = a->GetComponent<Animation>()->GetState("Open");
        // The playback rate is -4 in all three cases: revSpeed changes the time to dismissal, not
        // how fast the clip runs back.
        EXPECT_FLOAT_EQ(open->speed, -4.0f);
        EXPECT_FALSE(backButton->touchEnabled) << "the back button is dead while the panel closes";
        EXPECT_NEAR(TimeUntilOff(a->gameObject()), c.expected, 0.011f) << c.revSpeed;
        EXPECT_TRUE(backButton->touchEnabled);
        EXPECT_LT(a->transform()->localPosition().y, -85) << "played back, four times as fast";
    }
}

TEST_F(PanelTest, SelfOffDismissesAfterTheEntryAndNewAnimSpeedCanSkipIt) {
    auto* a = MakePanel<AnimSpeed>(1.0f, 4.0f);
    a->SelfOff = true;
    // MakePanel has already opened the panel once, so it is closed and opened again with the flag
    // set.
    a->gameObject()->SetActive(false);
    a->gameObject()->SetActive(true);
    EXPECT_NEAR(TimeUntilOff(a->gameObject()), 0.24f, 0.011f);

    auto* n = MakePanel<NewAnimSpeed>(1.0f, 4.0f);
    n->SelfOff = true;
    n->StartSelfOff = true;
    n->gameObject()->SetActive(false);
    n->gameObject()->SetActive(true);
    EXPECT_GE(TimeUntilOff(n->gameObject(), 1.0f), 1.0f);
}

TEST_F(PanelTest, NewAnimSpeedReversesAtItsOwnSpeedAndCanSwitchOffItsParent) {
    GameObject* parent = GameObject::Create("Holder");
    auto* n = MakePanel<NewAnimSpeed>(0.5f, 1.0f);
    n->transform()->SetParent(parent->transform());
    // At half speed the 1 s entry takes 2 s, and 250 frames cover 2.5 s.
    for (int i = 0; i < 250; ++i) engine.Frame(kStep);
    n->HasParentOff = true;
    n->Parent = parent;
    n->StopBackButton = true;
    n->ReverseAnim();
    EXPECT_FLOAT_EQ(n->GetComponent<Animation>()->GetState("Open")->speed, -0.5f);
    EXPECT_FALSE(backButton->isEnabled);
    EXPECT_NEAR(TimeUntilOff(parent), 0.99f, 0.011f);
    EXPECT_TRUE(n->gameObject()->ActiveSelf()) << "the parent goes, the panel itself stays on";
    EXPECT_TRUE(backButton->isEnabled);
}

TEST(RotateTest, SpinsAboutItsOwnZAxis) {
    Engine engine;
    GameObject* o = GameObject::Create("Wheel");
    // The quarter turn about y lays the wheel's own z axis along world x, so a spin about world z
    // would give a different up vector.
    o->transform()->SetLocalEulerAngles({0, 90, 0});
    o->AddComponent<Rotate>()->rotateZSpeed = 90;
    for (int i = 0; i < 50; ++i) engine.Frame(0.01f);
    Vector3 up = o->transform()->up();
    // Half a second at 90 degrees per second about the own (world x) axis.
    EXPECT_NEAR(up.y, std::cos(45 * kDeg2Rad), 1e-3f);
    EXPECT_NEAR(std::fabs(up.z), std::sin(45 * kDeg2Rad), 1e-3f);
}

}  // namespace
}  // namespace sl
