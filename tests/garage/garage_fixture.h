#pragma once

#include "core/race_setup.h"
#include "platform/anim/animation.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/reflection.h"
#include "platform/prefs/profile_store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sl::test {

// Stands in for the menu's Back button: the fields the car screens write.
class BackButtonProbe : public Component {
    SL_COMPONENT(BackButtonProbe)
public:
    int state = 0;
    bool Clickable = true;
    int backs = 0;  // presses of Back
    void OnClick() { ++backs; }
};

// Stands in for a pop-up's OK button.
class PopupOkayProbe : public Component {
    SL_COMPONENT(PopupOkayProbe)
public:
    Ref<GameObject> BackMenu;
};

// Stands in for the test-drive panel's component.
class TestDriveProbe : public Component {
    SL_COMPONENT(TestDriveProbe)
public:
    int carIndex = -1;
    void GetCarIndex(int index) { carIndex = index; }
};

// The garage camera: records the messages it gets and holds the clips the screens play.
class CameraProbe : public Component {
    SL_COMPONENT(CameraProbe)
public:
    std::vector<std::string> messages;
    void EnableCam() { messages.push_back("EnableCam"); }
    void DisableCam() { messages.push_back("DisableCam"); }
};

// A fresh profile, the record at its launch values, a seeded random generator and a main camera with
// the clips the car screens play.
class GarageTest : public ::testing::Test {
protected:
    GarageTest() {
        ProfileStore::UseInMemory();
        PlainPrefs::UseInMemory();
        ResetRaceSetup();
        Log::ClearSink();
        Random::Seed(7);
        camera = GameObject::Create("Main Camera");
        camera->SetTag("MainCamera");
        cameraProbe = camera->AddComponent<CameraProbe>();
        cameraAnim = camera->AddComponent<Animation>();
        cameraAnim->playAutomatically = false;
        back = GameObject::Create("BackButton");
        backButton = back->AddComponent<BackButtonProbe>();
    }
    ~GarageTest() override { ResetRaceSetup(); }

    static constexpr float kFrame = 1.0f / 60.0f;
    void Run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += kFrame) engine.Frame(kFrame);
    }

    // A clip of `length` seconds on the camera (or another object) that moves nothing.
    static void AddClip(GameObject* obj, const std::string& name, float length) {
        auto* anim = obj->GetComponent<Animation>();
        if (!anim) {
            anim = obj->AddComponent<Animation>();
            anim->playAutomatically = false;
        }
        anim->AddClip(AnimationClip(name, length));
    }

    // An inactive object under `parent`.
    static GameObject* Hidden(const std::string& name, GameObject* parent = nullptr) {
        GameObject* o = GameObject::Create(name, parent);
        o->SetActive(false);
        return o;
    }

    // An OK button for a pop-up.
    static GameObject* OkButton(const std::string& name, GameObject* parent) {
        GameObject* o = GameObject::Create(name, parent);
        o->AddComponent<PopupOkayProbe>();
        return o;
    }
    static GameObject* BackMenuOf(GameObject* okButton) {
        return okButton->GetComponent<PopupOkayProbe>()->BackMenu.Get();
    }

    Engine engine;
    GameObject* camera = nullptr;
    CameraProbe* cameraProbe = nullptr;
    Animation* cameraAnim = nullptr;
    GameObject* back = nullptr;
    BackButtonProbe* backButton = nullptr;
};

}  // namespace sl::test
