#pragma once

#include "drag/drag_race_rig.h"
#include "platform/core/math.h"

#include <functional>
#include <memory>
#include <string>

namespace sl {

class GameObject;
class Material;

// The three drag strips share one builder: the lanes, the start tree, the distance boards, the
// finish gantry and the race itself. Each strip brings its look (sky, light, fog, paint) and its
// surroundings.
namespace dragstrip {

struct StripLook {
    std::string sceneName;
    std::string displayName;  // on the intro card
    Color skyTop, skyHorizon, ambient, fog;
    Color sky;  // what the race cameras clear to, behind the sky dome
    float fogDensity = 0.003f;
    Vector3 sunEuler{45, 30, 0};
    Color sunColor = Color::White();
    float sunIntensity = 1.0f;
    Color tarmac, lines, gantryFrame, gantryLamp;
    // Whatever stands around the strip (stands, hangars, tunnel walls), under `world`.
    std::function<void(GameObject* world)> surroundings;
};

// Builds the whole scene for `look`.
DragRace BuildStrip(const StripLook& look);

// Pieces for the surroundings.
std::shared_ptr<Material> Lit(Color c);
std::shared_ptr<Material> Glow(Color c);
GameObject* Block(const std::string& name, GameObject* parent, Vector3 at, Vector3 size, std::shared_ptr<Material> m);
GameObject* Pole(const std::string& name, GameObject* parent, Vector3 base, float height, float radius,
                 std::shared_ptr<Material> m);
// A point light hung on `o`.
void Lamp(GameObject* o, Color color, float intensity, float range);

}  // namespace dragstrip
}  // namespace sl
