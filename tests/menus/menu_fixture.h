#pragma once

#include "core/race_setup.h"
#include "garage/car_customization_data.h"
#include "garage/car_manager.h"
#include "garage/select_car.h"
#include "menus/back_button.h"
#include "platform/anim/animation.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/prefs/profile_store.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace sl::test {

// Records the messages an object gets: the camera's orbit switches, the lobby's back steps, a panel's
// opening animation.
class MessageProbe : public Component {
    SL_COMPONENT(MessageProbe)
public:
    std::vector<std::string> messages;
    void EnableCam() { messages.push_back("EnableCam"); }
    void DisableCam() { messages.push_back("DisableCam"); }
    void BackToMain() { messages.push_back("BackToMain"); }
    void BackFromSearchServer() { messages.push_back("BackFromSearchServer"); }
    void BackFromEnemyDetails() { messages.push_back("BackFromEnemyDetails"); }
    void BackFromSearch() { messages.push_back("BackFromSearch"); }
    void AnimateNow() { messages.push_back("AnimateNow"); }
};

// A garage's menu rig in miniature: the Back button with one object per panel it names (named as
// the field), two cars with their customization records, the story tile and a camera holding every
// clip of the garage's moves.
class MenuTest : public ::testing::Test {
protected:
    static constexpr int kCars = 2;
    static inline const char* const kClips[] = {
        "CamToCar",          "CamToPaint",       "CamToRimPaint",      "CamToBodyPaint", "CamToMods",
        "CamToRimMods",      "CamToHoodMods",    "CamToHeadlightMods", "CamToScoopMods", "CamToSpoilerMods",
        "CamToRSpoilerMods", "CamToBodyKitMods", "CamToUpgrades",      "CamFOV_Garage"};

    MenuTest();
    ~MenuTest() override { ResetRaceSetup(); }

    static constexpr float kFrame = 1.0f / 60.0f;
    void Run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += kFrame) engine.Frame(kFrame);
    }

    // The panel objects by their Back button field name ("StoryMain", "CarSpecs[1]", ...).
    GameObject* Panel(const std::string& name) const { return panels.at(name); }
    void SetAllPanels(bool active);
    bool ClipRewound(const std::string& clip) const;
    bool ClipPlayingForward(const std::string& clip) const;
    std::vector<std::string>& CameraMessages() { return cameraProbe->messages; }

    Engine engine;
    GameObject* camera = nullptr;
    MessageProbe* cameraProbe = nullptr;
    Animation* cameraAnim = nullptr;
    BackButton* back = nullptr;
    CarManager* cars = nullptr;
    SelectCar* tile = nullptr;
    std::vector<CarCustomizationData*> looks;
    std::map<std::string, GameObject*> panels;
};

}  // namespace sl::test
