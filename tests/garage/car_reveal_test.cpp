/*
 * Plays the reveal of a new car frame by frame and checks the order and timing of its camera
 * shots. The reveal waits under a loader, then runs the clips with a black fade between them and
 * brings up a continue button as the fourth ends. Watching records when each clip starts and when
 * the button appears, and the tests compare those times with the clip lengths. The last tests
 * cover the continue buttons before and after the reveal, and a restart when it is shown again.
 */
#include "garage/car_reveal.h"

#include "fx/anim_speed.h"
#include "garage/car_manager.h"
#include "garage/new_car_continue.h"

#include "garage_fixture.h"

namespace sl::test {
namespace {

// The reveal with its fade, loader and continue button, over five camera shots of 1.0 to 1.4 s, and the
// two continue buttons around it.
class CarRevealTest : public GarageTest {
protected:
    CarReveal* MakeReveal(int clips) {
        manager = GameObject::Create("CarManager")->AddComponent<CarManager>();
        // Both cars start hidden and the manager points at the second, so seeing that one on is
        // the reveal's doing.
        manager->Cars = {Hidden("Car0"), Hidden("Car1")};
        manager->CarIndex = 1;
        revealObj = Hidden("CarReveal");
        reveal = revealObj->AddComponent<CarReveal>();
        reveal->carManager = manager;
        reveal->FadeSpeed = 2;
        reveal->BlackFade = Hidden("BlackFade", revealObj);
        AddClip(reveal->BlackFade.Get(), "BlackFade", 0.5f);
        reveal->Loader = Hidden("Loader", revealObj);
        reveal->ContinueButton = Hidden("ContinueButton", revealObj);
        for (int k = 0; k < clips; ++k) {
            std::string name = "RevealShot" + std::to_string(k + 1);
            // Each clip is 0.1 s longer than the one before, so the gaps between starts show which
            // clip's length was used.
            AddClip(camera, name, 1.0f + 0.1f * static_cast<float>(k));
            reveal->CamAnims.push_back(name);
        }
        return reveal;
    }

    // Runs the reveal frame by frame, noting each shot as its clip starts and when the continue
    // button first shows.
    void Watch(float seconds) {
        // Times are counted in whole frames and add up over several calls, hence the small
        // tolerances in the checks. A clip playing over many frames is noted once, because it is
        // compared with the last one noted.
        for (float t = 0; t < seconds; t += kFrame) {
            engine.Frame(kFrame);
            elapsed += kFrame;
            for (const std::string& clip : reveal->CamAnims)
                if (cameraAnim->IsPlaying(clip) && (shots.empty() || shots.back() != clip)) {
                    shots.push_back(clip);
                    starts.push_back(elapsed);
                }
            if (continueAt < 0 && reveal->ContinueButton->ActiveSelf()) continueAt = elapsed;
        }
    }

    CarManager* manager = nullptr;
    GameObject* revealObj = nullptr;
    CarReveal* reveal = nullptr;
    std::vector<std::string> shots;
    std::vector<float> starts;
    float elapsed = 0;
    // Negative until the button has been seen, so only its first appearance is kept.
    float continueAt = -1;
};

TEST_F(CarRevealTest, FiveShotsPlayInOrderWithTheContinueButtonAfterTheFourth) {
    MakeReveal(5);
    revealObj->SetActive(true);
    EXPECT_TRUE(reveal->Loader->ActiveSelf());
    EXPECT_FALSE(reveal->BlackFade->ActiveSelf());
    EXPECT_TRUE(manager->Cars[1]->ActiveSelf()) << "the new car is shown under the loader";
    Watch(14.0f);
    const std::vector<std::string> order{"RevealShot1", "RevealShot2", "RevealShot3", "RevealShot4", "RevealShot5"};
    EXPECT_EQ(shots, order);
    EXPECT_EQ(reveal->i, 4);
    EXPECT_FALSE(reveal->Loader->ActiveSelf());
    ASSERT_EQ(starts.size(), 5u);
    // The loader waits 2.7 s; each shot runs its length less 0.3 s, then the 0.5 s fade-out.
    EXPECT_NEAR(starts[0], 2.7f, 0.03f);
    // The gaps come to 1.2, 1.3, 1.4 and 1.5 s, which puts the starts at about 2.7, 3.9, 5.2, 6.6
    // and 8.1 s.
    for (size_t k = 1; k < starts.size(); ++k)
        EXPECT_NEAR(starts[k] - starts[k - 1], 1.0f + 0.1f * static_cast<float>(k - 1) - 0.3f + 0.5f, 0.04f) << k;
    // The button comes up as the fourth shot ends, before the fifth begins.
    EXPECT_NEAR(continueAt, starts[3] + 1.3f - 0.3f, 0.04f);
    EXPECT_LT(continueAt, starts[4]);
    for (const std::string& m : cameraProbe->messages) EXPECT_EQ(m, "DisableCam");
    EXPECT_EQ(cameraProbe->messages.size(), 5u);
}

TEST_F(CarRevealTest, WithFewerThanFourClipsTheContinueButtonNeverShows) {
    for (int clips : {0, 1, 3}) {
        MakeReveal(clips);
        // Only the values checked below are reset. The elapsed time runs on, which does no harm as
        // no times are compared here.
        shots.clear();
        continueAt = -1;
        revealObj->SetActive(true);
        Watch(10.0f);
        EXPECT_EQ(static_cast<int>(shots.size()), clips);
        EXPECT_LT(continueAt, 0) << clips;
        // Switched off so that this reveal does not go on using the shared camera in the next
        // round.
        revealObj->SetActive(false);
    }
}

TEST_F(CarRevealTest, AContinueDuringTheLastCutKeepsTheCameraOnItsWayToTheCar) {
    MakeReveal(5);
    AddClip(camera, "CamToCar", 1.5f);
    auto* next = Hidden("RevealContinue")->AddComponent<NewCarContinue>();
    next->gameObject()->SetActive(true);
    next->CarReveal = revealObj;
    revealObj->SetActive(true);
    while (continueAt < 0 && elapsed < 12) Watch(kFrame);
    Watch(0.1f);  // into the fade after the fourth shot
    // The loop above gives up after 12 s, so this also catches a button that never came.
    ASSERT_TRUE(reveal->ContinueButton->ActiveSelf());
    next->StartSequence(next->OnClick());
    // The fifth shot was due about 0.4 s after the click. Watching for 1 s passes that moment
    // while the 1.5 s flight to the car is still running.
    Watch(1.0f);
    EXPECT_TRUE(cameraAnim->IsPlaying("CamToCar"));
    EXPECT_FALSE(cameraAnim->IsPlaying("RevealShot5"));
    // The index stays at the fourth shot, so the reveal did not move on after the click.
    EXPECT_EQ(reveal->i, 3);
}

TEST_F(CarRevealTest, EachShowingStartsAgainFromTheFirstShot) {
    MakeReveal(5);
    revealObj->SetActive(true);
    // Five seconds is past the start of the second shot at about 3.9 s, so there is progress to
    // lose.
    Watch(5.0f);
    EXPECT_GT(reveal->i, 0);
    revealObj->SetActive(false);
    revealObj->SetActive(true);
    // No frame has run since the reveal was switched on again, so the reset must happen on
    // activation.
    EXPECT_EQ(reveal->i, 0);
    EXPECT_FALSE(reveal->ContinueButton->ActiveSelf());
    EXPECT_TRUE(reveal->Loader->ActiveSelf());
}

TEST_F(CarRevealTest, TheNewCarPanelsContinueStartsTheRevealAndTheRevealsOpensTheCar) {
    MakeReveal(5);
    GameObject* cars = Hidden("Cars");
    GameObject* topBar = GameObject::Create("TopBar");
    GameObject* alpha = GameObject::Create("GarageAlpha");
    GameObject* customization = Hidden("CustomizationMain");
    GameObject* panel = GameObject::Create("NewCarEffect");
    AddClip(panel, "Open", 0.4f);
    panel->AddComponent<AnimSpeed>()->Anim = "Open";
    AddClip(camera, "CamToCar", 1.5f);
    // Both buttons share the same panels, and isReveal alone decides whether a click starts the
    // reveal or opens the car.
    auto make = [&](bool isReveal) {
        auto* b = GameObject::Create(isReveal ? "PanelContinue" : "RevealContinue")->AddComponent<NewCarContinue>();
        b->CarsMain = cars;
        b->NewCarsMain = panel;
        b->GarageAlpha = alpha;
        b->TopBar = topBar;
        b->CarReveal = revealObj;
        b->isReveal = isReveal;
        b->CustomizationMain = customization;
        return b;
    };
    NewCarContinue* panelContinue = make(true);
    NewCarContinue* revealContinue = make(false);
    panelContinue->StartSequence(panelContinue->OnClick());
    // Checked before any frame runs, so these switches belong to the part of the click that takes
    // effect at once.
    EXPECT_TRUE(cars->ActiveSelf());
    EXPECT_FALSE(alpha->ActiveSelf());
    EXPECT_FALSE(topBar->ActiveSelf());
    EXPECT_TRUE(revealObj->ActiveSelf());
    EXPECT_EQ(cameraProbe->messages, std::vector<std::string>{"EnableCam"});
    Run(0.2f);
    EXPECT_FALSE(panel->ActiveSelf()) << "the panel closes with its entry clip backwards";

    revealContinue->StartSequence(revealContinue->OnClick());
    EXPECT_TRUE(topBar->ActiveSelf());
    EXPECT_TRUE(cameraAnim->IsPlaying("CamToCar"));
    // The flight takes 1.5 s: after 1.4 s the menu must still be closed, and after 1.6 s it must
    // be open with the reveal gone.
    Run(1.4f);
    EXPECT_FALSE(customization->ActiveSelf()) << "the camera is still on its way";
    Run(0.2f);
    EXPECT_TRUE(customization->ActiveSelf());
    EXPECT_FALSE(revealObj->ActiveSelf());
}

}  // namespace
}  // namespace sl::test
