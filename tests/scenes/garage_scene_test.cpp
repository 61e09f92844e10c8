/*
 * Loads the real garage scene and checks it from the outside: which car is shown, where the camera
 * goes and what the Back button does. Profile values are written before the scene is loaded, so
 * that the garage comes up with them already in place. Objects are then looked up by name or path
 * in the running scene.
 */
#include "core/car_roster.h"
#include "core/profile_keys.h"
#include "garage/car_customization_data.h"
#include "garage/car_manager.h"
#include "menus/back_button.h"
#include "platform/anim/animation.h"
#include "platform/core/game_object.h"
#include "platform/prefs/profile_store.h"

#include "support/game_harness.h"

namespace sl {
namespace {

class GarageSceneTest : public test::GameTest {
protected:
    GameObject* Camera() const { return engine->Find("Main Camera"); }
    BackButton* Back() const { return Find("name:BackButton")->GetComponent<BackButton>(); }
};

TEST_F(GarageSceneTest, HoldsEveryCarWithItsLookAndTheSelectedOneShown) {
    ProfileStore::SetString(keys::kFirstRun, "Done");
    ProfileStore::SetInt(keys::kSelectedIndex, 3);
    ASSERT_TRUE(LoadScene("Garage"));
    auto* cars = engine->Find("CarManager")->GetComponent<CarManager>();
    // Checked first because the loop uses one index for both lists: the garage must hold its cars
    // in roster order for the names to match.
    ASSERT_EQ(cars->Cars.size(), CarRoster::Game().Cars().size());
    for (size_t i = 0; i < cars->Cars.size(); ++i) {
        auto* look = cars->Cars[i]->GetComponent<CarCustomizationData>();
        ASSERT_NE(look, nullptr);
        EXPECT_EQ(look->CarName, CarRoster::Game().Cars()[i].CarName);
        // Tests both directions: car 3 must be active and all the others inactive.
        EXPECT_EQ(cars->Cars[i]->ActiveSelf(), i == 3) << look->CarName;
    }
    EXPECT_EQ(cars->CarIndex, 3);
    EXPECT_TRUE(Find("path:GarageCanvas/MainMenu")->ActiveSelf());
    EXPECT_EQ(Back()->state, myState::atMain);
}

// Every clip of the garage's camera moves exists and takes the camera somewhere, and Back from the
// main menu only asks whether to quit.
TEST_F(GarageSceneTest, CameraClipsMoveTheCamera) {
    ProfileStore::SetString(keys::kFirstRun, "Done");
    ASSERT_TRUE(LoadScene("Garage"));
    auto* anim = Camera()->GetComponent<Animation>();
    const Vector3 overview = Camera()->transform()->position();
    for (const char* clip :
         {"CamToCar", "CamToPaint", "CamToRimPaint", "CamToBodyPaint", "CamToMods", "CamToRimMods", "CamToHoodMods",
          "CamToHeadlightMods", "CamToScoopMods", "CamToSpoilerMods", "CamToRSpoilerMods", "CamToBodyKitMods",
          "CamToUpgrades", "RevealShot1", "RevealShot2", "RevealShot3", "RevealShot4", "RevealShot5"}) {
        ASSERT_NE(anim->GetState(clip), nullptr) << clip;
        // Starting each clip from the overview makes the distance below measure that clip alone.
        // Without it, a clip that does nothing would pass on the position left by the previous
        // one.
        Camera()->transform()->SetPosition(overview);
        anim->Play(clip);
        // The extra 0.1 seconds carries playback past the clip's end, so the final position is the
        // one measured.
        Run(anim->GetState(clip)->length() + 0.1f);
        EXPECT_GT(Vector3::Distance(Camera()->transform()->position(), overview), 0.5f) << clip;
    }
    // Only its presence is checked; it is left out of the list above, where a clip must move the
    // camera by more than 0.5.
    ASSERT_NE(anim->GetState("CamFOV_Garage"), nullptr);
    Back()->OnClick();
    EXPECT_TRUE(Find("path:GarageCanvas/ExitMenu")->ActiveSelf());
    EXPECT_EQ(Back()->state, myState::atMain);
}

}  // namespace
}  // namespace sl
