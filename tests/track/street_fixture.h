#pragma once

#include "core/race_setup.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"
#include "platform/prefs/profile_store.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/car_input.h"
#include "platform/vehicle/street_car.h"
#include "platform/vehicle/vehicle_settings.h"

#include <gtest/gtest.h>

#include <memory>

namespace sl::test {

// A fresh run of the game on a flat road with the physics running: an empty profile, the race setup
// record at its launch values, a seeded random generator.
class StreetTest : public ::testing::Test {
protected:
    StreetTest() {
        ProfileStore::UseInMemory();
        PlainPrefs::UseInMemory();
        ResetRaceSetup();
        Log::ClearSink();
        Time::Reset();
        Input::Reset();
        CarInput::ReleaseAll();
        VehicleSettings::Instance().Reset();
        Random::Seed(5);
        engine.AddSystem(&physics);
        GameObject* ground = GameObject::Create("Ground");
        auto plane = std::make_shared<MeshData>();
        const float e = 5000;
        plane->positions = {{-e, 0, -e}, {-e, 0, e}, {e, 0, e}, {e, 0, -e}};
        plane->indices = {0, 1, 2, 0, 2, 3};
        auto* c = ground->AddComponent<Collider>();
        c->SetMesh(plane);
        c->layer = Layer::Road;
    }
    ~StreetTest() override {
        engine.RemoveSystem(&physics);
        ResetRaceSetup();
    }

    static constexpr float kFrame = 1.0f / 60.0f;
    void Run(float seconds) {
        const int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) engine.Frame(kFrame);
    }

    // A street car without a body to draw; AI driven when `ai`.
    GameObject* Car(const std::string& name, const std::string& rootTag, const std::string& bodyTag, Vector3 at = {},
                    bool ai = false, float maxSpeed = 180) {
        StreetCarOptions o;
        o.name = name;
        o.rootTag = rootTag;
        o.bodyTag = bodyTag;
        o.position = at;
        o.visuals = false;
        o.aiDriven = ai;
        o.maxSpeed = maxSpeed;
        return BuildStreetCar(o);
    }

    Engine engine;
    PhysicsSystem physics;
};

}  // namespace sl::test
