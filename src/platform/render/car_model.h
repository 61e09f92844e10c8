#pragma once

#include "platform/core/math.h"
#include "platform/render/car_body.h"
#include "platform/render/material.h"

#include <memory>
#include <string>
#include <vector>

namespace sl {

class GameObject;

// The look of a car built from procedural parts: its lofted body (the shape it inherits), glass,
// lights, bumpers, wheels with tyres, brake discs and rims. Sizes in metres.
struct CarModelStyle : CarBodyShape {
    Color paint{0.75f, 0.05f, 0.06f, 1};
    Color rim{0.8f, 0.8f, 0.82f, 1};
    Color glass{0.05f, 0.07f, 0.1f, 1};
    int rimSpokes = 5;
    bool spoiler = false;
    // Only the shell, glass, roof, pillars, mirrors, tail lights and tyres: the bumpers, grille,
    // headlights, skirts, spoiler and rims are left for a caller that fits its own on the mounts.
    bool bareBody = false;
};

// A roughly flat patch of the body where a part sits: its centre, its size across (x) and along (z)
// the car, and its tilt about the x axis in degrees (positive: the front edge is lower).
struct CarSurface {
    Vector3 center;
    float width = 0;
    float length = 0;
    float pitch = 0;
};

// Where parts go on a body, in the body's own frame (its object "Body"): what a car's fitted parts
// (bonnets, lights, bumpers, wings, rims) are built against, whatever shape the body has.
struct CarMounts {
    CarSurface hood;  // the bonnet
    CarSurface roof;
    CarSurface deck;  // the boot lid
    Vector3 headlightLeft, headlightRight;
    Vector3 headlightSize;
    float frontZ = 0, rearZ = 0;  // the nose and the tail
    float bumperY = 0;            // the bumpers' height
    float sillY = 0;              // the sills' height
    float halfWidth = 0;
    float wheelRadius = 0, tyreWidth = 0;
    float wheelBase = 0;
    float axleShift = 0;  // how far the axles' middle sits ahead of the body's
};

// What the game may want to change after building: the shared paint and rim materials (a paint
// shop sets "_Color" and "_RefIntensity" on the body, "_Reflection" and "_FrezPow" on the rims) and
// the wheels, which turn about their local x axis.
struct CarModel {
    GameObject* root = nullptr;
    GameObject* body = nullptr;
    std::shared_ptr<Material> bodyMaterial;
    std::shared_ptr<Material> rimMaterial;
    std::vector<GameObject*> wheels;      // front left, front right, rear left, rear right
    std::vector<GameObject*> wheelSpins;  // the turning part of each wheel, where the rim goes
    CarMounts mounts;
};

// Builds a car under `parent` (or at the scene root), its wheels on the ground at y = 0, facing +z.
CarModel BuildCarModel(const std::string& name, GameObject* parent, const CarModelStyle& style = {});

// Lights for driving after dark, under the car's body: a soft beam from each headlight, a lamp that
// lights the road ahead and a red glow behind the tail.
void AddNightLights(const CarModel& car);

}  // namespace sl
