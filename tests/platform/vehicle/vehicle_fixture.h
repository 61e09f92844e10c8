/*
 * Provides vehicle tests with a running engine, a level road surface and helpers that build cars
 * and advance time. Static state for time, input, random numbers and vehicle settings is reset
 * before the ground or any car is created, so a test does not inherit it from the one before.
 * Controls and settings are reset again on the way out, for tests that do not use this fixture.
 */
#pragma once

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/physics/physics_system.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/car_input.h"
#include "platform/vehicle/street_car.h"
#include "platform/vehicle/vehicle_settings.h"

#include <gtest/gtest.h>

namespace sl {

// A flat, endless-looking concrete apron with the physics running.
struct VehicleWorld : ::testing::Test {
    Engine engine;
    PhysicsSystem physics;
    InputSystem input;
    VehicleWorld() {
        Time::Reset();
        Input::Reset();
        Random::Seed(7);
        CarInput::ReleaseAll();
        VehicleSettings::Instance().Reset();
        engine.AddSystem(&physics);
        engine.AddSystem(&input);
        GameObject* ground = GameObject::Create("Ground");
        auto plane = std::make_shared<MeshData>();
        const float e = 10000;
        plane->positions = {{-e, 0, -e}, {-e, 0, e}, {e, 0, e}, {e, 0, -e}};
        // Both triangles wind the same way, with the cross product of their edges pointing up;
        // reversing one would turn its face downwards.
        plane->indices = {0, 1, 2, 0, 2, 3};
        auto* c = ground->AddComponent<Collider>();
        c->SetMesh(plane);
        c->layer = Layer::Road;
        c->friction = 1.0f;
    }
    ~VehicleWorld() override {
        engine.RemoveSystem(&input);
        CarInput::ReleaseAll();
        VehicleSettings::Instance().Reset();
    }
    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest step. With a step of 0.02, one second may divide to
        // just under 50, which plain truncation would turn into 49.
        const int steps = static_cast<int>(seconds / Time::fixedDeltaTime + 0.5f);
        for (int i = 0; i < steps; ++i) engine.Frame(Time::fixedDeltaTime);
    }
    CarController* Car(const std::string& name = "Car", Vector3 pos = {}, float maxSpeed = 200.0f) {
        StreetCarOptions desc;
        desc.name = name;
        desc.position = pos;
        desc.maxSpeed = maxSpeed;
        desc.visuals = false;
        return BuildStreetCar(desc)->GetComponent<CarController>();
    }
};

}  // namespace sl
