#pragma once

#include "platform/core/math.h"
#include "platform/render/material.h"

#include <memory>
#include <string>
#include <vector>

namespace sl {

class GameObject;

// The look of a car built from procedural parts: a rounded body and cabin, glass, lights, bumpers,
// wheels with rims. Sizes in metres.
struct CarModelStyle {
    Color paint{0.75f, 0.05f, 0.06f, 1};
    Color rim{0.8f, 0.8f, 0.82f, 1};
    Color glass{0.05f, 0.07f, 0.1f, 1};
    float length = 4.3f;
    float width = 1.85f;
    float height = 1.3f;  // roof height above the ground
    float wheelRadius = 0.34f;
    int rimSpokes = 5;
    bool spoiler = false;
};

// What the game may want to change after building: the shared paint and rim materials (a paint
// shop sets "_Color" and "_RefIntensity" on the body, "_Reflection" and "_FrezPow" on the rims) and
// the wheels, which turn about their local x axis.
struct CarModel {
    GameObject* root = nullptr;
    GameObject* body = nullptr;
    std::shared_ptr<Material> bodyMaterial;
    std::shared_ptr<Material> rimMaterial;
    std::vector<GameObject*> wheels;  // front left, front right, rear left, rear right
};

// Builds a car under `parent` (or at the scene root), its wheels on the ground at y = 0, facing +z.
CarModel BuildCarModel(const std::string& name, GameObject* parent, const CarModelStyle& style = {});

}  // namespace sl
