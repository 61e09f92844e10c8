/*
 * Tests keyframe animation from single tracks up to an Animation component that engine frames
 * drive. The track tests sample keys directly. The others share a fixture that builds
 * Panel/Inner/Title, with the Animation on the panel and a Swatch on the title: they add a clip,
 * play it, step fixed 1/60 s frames and read the animated field back. Expected values therefore
 * come from frame counts, for example 15 frames of a 0 to 10 slide give 2.5. Clips must be added
 * before they are played, and layers, weights and wrap modes are set on the state that belongs to
 * the clip.
 */
#include "platform/anim/animation.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/reflection.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

#include <gtest/gtest.h>

namespace sl {

// A widget-like component with the kinds of fields clips animate.
class Swatch : public Component {
    SL_COMPONENT(Swatch)
public:
    Color color = Color::White();
    float fillAmount = 1.0f;
    bool lit = false;
};
SL_REGISTER(Swatch)
void Swatch::Reflect(ClassInfo<Swatch>& c) {
    // Tracks find fields by these strings, so "Swatch.fillAmount" in a clip has to match both the
    // class name and the field name given here.
    c.Name("Swatch").Field("color", &Swatch::color).Field("fillAmount", &Swatch::fillAmount).Field("lit", &Swatch::lit);
}

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class AnimationTest : public ::testing::Test {
protected:
    // Runs after the engine member is built, so the objects are created while an Engine exists.
    // Clearing the log first matters to the tests that look for a message or count how often it
    // appears.
    void SetUp() override {
        Log::ClearSink();
        root = GameObject::Create("Panel");
        // The inner call creates the middle object under the panel first, which makes the title's
        // path from the panel "Inner/Title".
        title = GameObject::Create("Title", GameObject::Create("Inner", root));
        swatch = title->AddComponent<Swatch>();
        anim = root->AddComponent<Animation>();
        // Off by default so that a clip runs only when a test starts it and frame counts begin at
        // that call.
        anim->playAutomatically = false;
    }
    void Frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) engine.Frame(dt);
    }
    // x of the panel goes 0 → 10 over one second.
    AnimationState* AddSlide(const std::string& name, float from = 0, float to = 10, float seconds = 1) {
        // The empty track path means the object that carries the Animation. Some tests call this
        // again with a name already in use, so they go on with the returned state rather than one
        // from an earlier call.
        AnimationClip c(name, seconds);
        c.Track("", "Transform.localPosition.x").Key(0, from).Key(seconds, to);
        return anim->AddClip(std::move(c));
    }
    float X() const { return root->transform()->localPosition().x; }

    // Each test gets its own fixture and with it a new Engine. The pointers below are plain
    // references to objects in the scene, and the fixture does not delete them.
    Engine engine;
    GameObject* root = nullptr;
    GameObject* title = nullptr;
    Swatch* swatch = nullptr;
    Animation* anim = nullptr;
};

TEST(AnimationTrackTest, SamplesKeysByInterpolation) {
    AnimationTrack linear;
    linear.Key(0, 0.0f).Key(1, 10.0f).Key(3, 0.0f);
    // The copies take the keys along, so the three tracks differ only in how they interpolate.
    AnimationTrack step = linear;
    step.Interp(Interpolation::Step);
    AnimationTrack smooth = linear;
    smooth.Interp(Interpolation::Smooth);
    // Times outside the keys hold the nearest key: -1 gives the first value and 9 the last. Linear
    // at 2 is halfway from 10 at time 1 to 0 at time 3, so 5. Step keeps the earlier key until the
    // next one is reached, so 0.99 still gives 0. Smooth follows t * t * (3 - 2t), which at 0.25
    // is 0.15625, or 1.5625 of 10.
    struct Case {
        const AnimationTrack* track;
        float time, expected;
    } cases[] = {
        {&linear, -1.0f, 0.0f}, {&linear, 0.5f, 5.0f},
        {&linear, 1.0f, 10.0f}, {&linear, 2.0f, 5.0f},
        {&linear, 9.0f, 0.0f},  {&step, 0.99f, 0.0f},
        {&step, 1.5f, 10.0f},   {&smooth, 1.0f, 10.0f},
        {&smooth, 0.5f, 5.0f},  {&smooth, 0.25f, 0.25f * 0.25f * (3 - 2 * 0.25f) * 10.0f},
    };
    for (const Case& c : cases) {
        // No key comes near -99, so a Sample that wrote nothing would fail the check.
        float out = -99;
        c.track->Sample(c.time, &out);
        EXPECT_NEAR(out, c.expected, 1e-4f) << "time " << c.time;
    }
    // A smooth track eases into its peak key and never overshoots it.
    for (float t = 0; t <= 3; t += 0.05f) {
        float out;
        smooth.Sample(t, &out);
        EXPECT_LE(out, 10.0f + 1e-4f);
    }
}

TEST(AnimationTrackTest, KeysAddedOutOfOrderAreSorted) {
    AnimationTrack t;
    t.Key(2, Vector3{2, 0, 0}).Key(0, Vector3{0, 0, 0}).Key(1, Vector3{1, 0, 0});
    float out[3];
    t.Sample(1.5f, out);
    EXPECT_NEAR(out[0], 1.5f, 1e-5f);
    // No length is given here, so the clip takes it from its latest key, at 2 s.
    AnimationClip clip("c");
    clip.tracks.push_back(t);
    EXPECT_FLOAT_EQ(clip.length(), 2.0f);
}

TEST_F(AnimationTest, SamplesReflectedFieldsOfChildrenAtGivenTimes) {
    AnimationClip c("FadeIn", 1.0f);
    c.Track("Inner/Title", "Swatch.color.a").Key(0, 0.0f).Key(1, 1.0f);
    // The last key lies at 0.5 s in a 1 s clip, so the value must hold at 1 for the second half.
    c.Track("Inner/Title", "Swatch.fillAmount").Key(0, 0.0f).Key(0.5f, 1.0f);
    c.Track("Inner/Title", "Transform.localScale").Key(0, Vector3{0, 0, 0}).Key(1, Vector3{2, 2, 2});
    // A bool is animated through numbers, 0 for false and 1 for true. Step makes it flip at 0.5 s
    // and not somewhere between the keys.
    c.Track("Inner/Title", "Swatch.lit").Interp(Interpolation::Step).Key(0, 0.0f).Key(0.5f, 1.0f);
    anim->AddClip(std::move(c));
    // Red, green and blue are all different from the defaults, so a track that wrote the whole
    // colour would show.
    swatch->color = Color{0.2f, 0.4f, 0.6f, 1.0f};
    ASSERT_TRUE(anim->Play("FadeIn"));
    Frames(15);  // 0.25 s
    EXPECT_NEAR(swatch->color.a, 0.25f, 1e-3f);
    EXPECT_FLOAT_EQ(swatch->color.r, 0.2f) << "an alpha track leaves the other channels alone";
    EXPECT_NEAR(swatch->fillAmount, 0.5f, 1e-3f);
    // The scale runs from 0 to 2, so a quarter of the way is 0.5.
    EXPECT_NEAR(title->transform()->localScale().y, 0.5f, 1e-3f);
    EXPECT_FALSE(swatch->lit);
    Frames(30);  // 0.75 s
    EXPECT_NEAR(swatch->color.a, 0.75f, 1e-3f);
    EXPECT_FLOAT_EQ(swatch->fillAmount, 1.0f);
    EXPECT_TRUE(swatch->lit);
}

TEST_F(AnimationTest, OnceClipStopsAtItsEndAndKeepsTheLastValues) {
    AddSlide("Slide");
    anim->Play("Slide");
    // After 59 frames the time is 59/60 s and the clip still runs; the 60th frame reaches the end.
    Frames(59);
    EXPECT_TRUE(anim->IsPlaying("Slide"));
    Frames(1);
    EXPECT_FALSE(anim->IsPlaying("Slide"));
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_FLOAT_EQ(X(), 10.0f);
    EXPECT_FLOAT_EQ(anim->GetState("Slide")->time, 0.0f) << "a finished clip is rewound";
    // The time is back at 0, so a stopped clip that was still being sampled would pull x from 10
    // to 0 here.
    Frames(10);
    EXPECT_FLOAT_EQ(X(), 10.0f);
}

// Played backwards from normalized time 1, a clip ends at its first key after length / |speed|: a
// dismissal plays a 1 s clip at -4 and must end on the 15th frame, not one frame late.
TEST_F(AnimationTest, BackwardsFromNormalizedTimeOneEndsAtTheFirstKey) {
    struct Case {
        float speed;
        // 60 frames divided by |speed|: 60 / 4 = 15 and 60 / 3 = 20.
        int framesToEnd;
    } cases[] = {{-1.0f, 60}, {-4.0f, 15}, {-3.0f, 20}};
    for (const Case& c : cases) {
        AnimationState* s = AddSlide("Enter");
        // Set before Play, which must start from this time and not rewind it to 0.
        s->SetNormalizedTime(1.0f);
        s->speed = c.speed;
        anim->Play("Enter");
        // For speed -4 this is 7 frames, leaving 1 - 28/60 = 0.533 of the clip and x at 5.33.
        const int half = c.framesToEnd / 2;
        const float left = 1.0f + c.speed * half / 60.0f;
        Frames(half);
        EXPECT_NEAR(X(), 10.0f * left, 1e-3f) << c.speed;
        EXPECT_NEAR(s->normalizedTime(), left, 1e-4f) << c.speed;
        // Stops one frame short of the end. The steps are added up as floats and need not sum to
        // exactly 1, which is how a clip could come to end a frame late.
        Frames(c.framesToEnd - c.framesToEnd / 2 - 1);
        EXPECT_TRUE(anim->IsPlaying("Enter")) << c.speed;
        Frames(1);
        EXPECT_FALSE(anim->IsPlaying("Enter")) << c.speed;
        EXPECT_FLOAT_EQ(X(), 0.0f) << c.speed;
        EXPECT_FLOAT_EQ(s->normalizedTime(), 0.0f) << c.speed;
    }
}

TEST_F(AnimationTest, WrapModesAtTheEnd) {
    // At 1.25 s a looped 1 s clip is at 0.25 and gives 2.5, while a ping-pong clip is on its way
    // back at 0.75 and gives 7.5. ClampForever and Once both hold 10 after the end, but only
    // ClampForever still counts as playing.
    struct Case {
        WrapMode mode;
        float seconds;
        float x;
        bool playing;
    } cases[] = {
        {WrapMode::Loop, 1.25f, 2.5f, true},
        {WrapMode::PingPong, 1.25f, 7.5f, true},
        {WrapMode::ClampForever, 1.5f, 10.0f, true},
        {WrapMode::Once, 1.5f, 10.0f, false},
    };
    for (const Case& c : cases) {
        AnimationState* s = AddSlide("Slide");
        s->wrapMode = c.mode;
        anim->Play("Slide");
        Frames(static_cast<int>(std::lround(c.seconds * 60)));
        EXPECT_NEAR(X(), c.x, 1e-3f) << static_cast<int>(c.mode);
        EXPECT_EQ(anim->IsPlaying("Slide"), c.playing) << static_cast<int>(c.mode);
        // Three of the modes never end by themselves, so the clip is stopped before the next case
        // adds its own.
        anim->Stop();
    }
}

TEST_F(AnimationTest, PlayingStopsOtherClipsOnTheSameLayerOnly) {
    AddSlide("A");
    AddSlide("B", 0, -10);
    AnimationClip fill("Fill", 1.0f);
    fill.Track("Inner/Title", "Swatch.fillAmount").Key(0, 0.0f).Key(1, 1.0f);
    anim->AddClip(std::move(fill))->layer = 1;
    anim->Play("A");
    anim->Play("Fill");
    Frames(6);
    EXPECT_TRUE(anim->IsPlaying("A")) << "a clip on another layer runs alongside";
    anim->Play("B");
    EXPECT_FALSE(anim->IsPlaying("A"));
    EXPECT_EQ(anim->GetState("A")->time, 0.0f);
    EXPECT_TRUE(anim->IsPlaying("Fill"));
    // B has now run 30 frames and gives -5. Fill was not disturbed by the switch and has run 6 +
    // 30 = 36 frames, hence 0.6.
    Frames(30);
    EXPECT_NEAR(X(), -5.0f, 1e-3f);
    EXPECT_NEAR(swatch->fillAmount, 0.6f, 1e-3f);
}

TEST_F(AnimationTest, HigherLayerOverridesALowerOneOnTheSameField) {
    AddSlide("Base", 0, 10);
    // Both keys are 100, so the value shows the blending alone and not the time of this clip.
    AddSlide("Kick", 100, 100)->layer = 1;
    anim->Play("Base");
    anim->Play("Kick");
    Frames(30);
    EXPECT_FLOAT_EQ(X(), 100.0f);
    // The base clip keeps advancing while it is covered, so after one more frame the sum is 25 +
    // 0.75 * 5.167 = 28.875.
    anim->GetState("Kick")->weight = 0.25f;
    Frames(1);
    // 25% of the kick, the rest from the base clip at 31/60 s.
    EXPECT_NEAR(X(), 0.25f * 100 + 0.75f * (10.0f * 31 / 60), 1e-3f);
}

TEST_F(AnimationTest, CrossFadeBlendsWeightsAndStopsTheOldClip) {
    // Constant values make x depend on the weights only, and 10 s is long enough that neither clip
    // ends during the test.
    AddSlide("From", 0, 0, 10);
    AddSlide("To", 100, 100, 10);
    anim->Play("From");
    Frames(1);
    anim->CrossFade("To", 0.5f);
    Frames(15);  // a quarter... half of the fade
    AnimationState* from = anim->GetState("From");
    AnimationState* to = anim->GetState("To");
    EXPECT_NEAR(to->weight, 0.5f, 1e-3f);
    EXPECT_NEAR(from->weight, 0.5f, 1e-3f);
    EXPECT_NEAR(X(), 50.0f, 0.1f);
    // The 0.5 s fade lasts 30 frames. When it completes, the old clip is stopped and not merely
    // left at weight 0.
    Frames(15);
    EXPECT_FALSE(anim->IsPlaying("From"));
    EXPECT_TRUE(anim->IsPlaying("To"));
    EXPECT_FLOAT_EQ(to->weight, 1.0f);
    EXPECT_FLOAT_EQ(X(), 100.0f);
}

TEST_F(AnimationTest, TimeScaleZeroFreezesClipsUnlessUnscaled) {
    AddSlide("Slide");
    anim->Play("Slide");
    Frames(30);
    Time::timeScale = 0.0f;
    Frames(30);
    EXPECT_NEAR(X(), 5.0f, 1e-3f);
    // The frozen frames added nothing, so 30 + 15 frames count and x is 7.5.
    anim->unscaledTime = true;
    Frames(15);
    EXPECT_NEAR(X(), 7.5f, 1e-3f);
    // The scale is static and outlives this test, so it is put back. The checks above are EXPECTs,
    // which do not return early, so this line is reached even when one fails.
    Time::timeScale = 1.0f;
}

TEST_F(AnimationTest, EvaluatesAfterUpdateAndBeforeLateUpdate) {
    struct Probe : Component {
        const Transform* watched = nullptr;
        // -1 lies outside the slide, so a callback that never ran is noticed.
        float seenInUpdate = -1, seenInLate = -1;
        void Update() override { seenInUpdate = watched->localPosition().x; }
        void LateUpdate() override { seenInLate = watched->localPosition().x; }
    };
    AddSlide("Slide");
    auto* probe = GameObject::Create("Probe")->AddComponent<Probe>();
    probe->watched = root->transform();
    anim->Play("Slide");
    Frames(6);
    EXPECT_NEAR(probe->seenInLate, 1.0f, 1e-3f);
    // Update of the sixth frame still sees the fifth frame's value, 0.833, while LateUpdate
    // already sees 1.0.
    EXPECT_NEAR(probe->seenInUpdate, 10.0f * 5 / 60, 1e-3f);
}

TEST_F(AnimationTest, RotationTracksTurnTheShortWayAndEulerTracksTurnFully) {
    AnimationClip turn("Turn", 1.0f);
    // From 350 to 10 degrees the short way is 20 degrees through 0, so halfway is no rotation.
    // Blending the angles as plain numbers would give 180.
    turn.Track("", "Transform.localRotation").Key(0, Vector3{0, 350, 0}).Key(1, Vector3{0, 10, 0});
    anim->AddClip(std::move(turn));
    anim->AddClip(clips::Spin("Wheel", 0, 1.0f, "Inner"));
    // On the same layer, starting Wheel would stop Turn.
    anim->GetState("Wheel")->layer = 1;
    anim->Play("Turn");
    anim->Play("Wheel");
    Frames(30);
    EXPECT_LT(Quaternion::Angle(root->transform()->localRotation(), Quaternion::Identity()), 0.1f);
    Transform* inner = root->transform()->Find("Inner");
    // Half a turn about x: 180 degrees from where it started.
    EXPECT_NEAR(Quaternion::Angle(inner->localRotation(), Quaternion::Identity()), 180.0f, 0.5f);
    Frames(15);  // three quarters: past pitch 90, where Euler angles read back as another triple
    EXPECT_NEAR(Quaternion::Angle(inner->localRotation(), Quaternion::Euler(270, 0, 0)), 0.0f, 0.5f);
}

TEST_F(AnimationTest, BadTracksAndNamesWarnWithoutStoppingTheRest) {
    AnimationClip c("Mixed", 1.0f);
    c.Track("Missing/Child", "Transform.localPosition").Key(0, Vector3{}).Key(1, Vector3{1, 1, 1});
    c.Track("Inner/Title", "Swatch.nothing").Key(0, 0.0f).Key(1, 1.0f);
    c.Track("Inner/Title", "Swatch.color").Key(0, 0.0f).Key(1, 1.0f);  // one value for a colour
    c.Track("", "Transform.childCount").Key(0, 0.0f).Key(1, 3.0f);     // read-only
    c.Track("", "Transform.localPosition.x").Key(0, 0.0f).Key(1, 4.0f);
    anim->AddClip(std::move(c));
    EXPECT_FALSE(anim->Play("Nope"));
    EXPECT_TRUE(Log::Contains("no clip \"Nope\""));
    anim->Play("Mixed");
    // Thirty frames give the refused track thirty chances to warn, which is what the count of one
    // below rests on. The one good track still reaches half of 4.
    Frames(30);
    EXPECT_NEAR(X(), 2.0f, 1e-3f);
    EXPECT_TRUE(Log::Contains("no such child"));
    EXPECT_TRUE(Log::Contains("has no field \"nothing\""));
    EXPECT_TRUE(Log::Contains("\"Transform.childCount\" refused the value"));
    EXPECT_EQ(Log::Count("refused the value"), 1) << "once, not every frame";
    EXPECT_EQ(swatch->color, Color::White());
}

TEST_F(AnimationTest, PlayAutomaticallyReplaysTheDefaultClipOnEachEnable) {
    AddSlide("Enter");
    anim->clip = "Enter";
    anim->playAutomatically = true;
    root->SetActive(false);
    root->SetActive(true);
    EXPECT_TRUE(anim->IsPlaying("Enter"));
    Frames(30);
    root->SetActive(false);
    root->SetActive(true);
    // One frame after the second enable x is 10/60; a clip that had resumed would be near 5.17.
    Frames(1);
    EXPECT_NEAR(X(), 10.0f / 60, 1e-3f) << "starts again from the beginning";
}

TEST_F(AnimationTest, MessagesAndReflection) {
    AddSlide("Slide");
    root->SendMessage("Play", Value("Slide"));
    EXPECT_TRUE(anim->IsPlaying("Slide"));
    // isPlaying can also be read by name through reflection, not only by calling the method.
    const auto* field = anim->Type().FindField("isPlaying");
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->get(*anim).AsBool());
    // Moves the time away from 0, otherwise the check after Rewind would prove nothing.
    engine.Frame(0.5f);
    root->SendMessage("Rewind", Value("Slide"));
    EXPECT_TRUE(anim->IsPlaying("Slide"));
    EXPECT_FLOAT_EQ(anim->GetState("Slide")->time, 0.0f);
    root->SendMessage("Stop");
    EXPECT_FALSE(anim->isPlaying());
}

TEST_F(AnimationTest, BuildersMakeTheirMoves) {
    struct Case {
        AnimationClip clip;
        std::string field;
        float start, end;
    };
    Case cases[] = {
        {clips::SlideIn("s", {0, 0, 0}, {-300, 0, 0}, 0.4f), "x", -300, 0},
        {clips::ScalePop("p", 0.3f), "scale", 0, 1},
        {clips::FadeIn("f", "Swatch.color", 0.5f, 0.8f, "Inner/Title"), "alpha", 0, 0.8f},
    };
    for (Case& c : cases) {
        anim->Stop();
        float len = c.clip.length();
        // Adds a copy, since the name of the clip in the case is still needed below.
        anim->AddClip(c.clip);
        auto read = [&] {
            if (c.field == "x") return X();
            if (c.field == "scale") return root->transform()->localScale().x;
            return swatch->color.a;
        };
        anim->Play(c.clip.name);
        // Applies the pose at time 0 without advancing a frame, so the start value can be read
        // exactly.
        anim->Sample();
        EXPECT_NEAR(read(), c.start, 1e-3f) << c.clip.name;
        // Rounding up and adding one frame passes the end even when the length is not a whole
        // number of frames.
        Frames(static_cast<int>(std::ceil(len * 60)) + 1);
        EXPECT_NEAR(read(), c.end, 1e-3f) << c.clip.name;
    }
}

}  // namespace
}  // namespace sl
