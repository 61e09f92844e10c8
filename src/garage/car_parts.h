#pragma once

#include "platform/core/math.h"
#include "platform/render/car_model.h"

#include <memory>
#include <string>
#include <vector>

namespace sl {

class GameObject;
class Material;

// The fitted parts of a car, built on the mounts its body provides: bonnets, headlights, roof
// scoops, spoilers, roof spoilers, rims and body kits, each kind in several designs named in the
// content ("Vented", "Wing", ...).
namespace carparts {

enum class Kind { Rim, Hood, Headlight, Scoop, Spoiler, RSpoiler, BodyKit };

// The design names each kind knows, in no particular order.
const std::vector<std::string>& Styles(Kind kind);
const char* KindName(Kind kind);

struct Materials {
    std::shared_ptr<Material> paint, trim, carbon, chrome, lamp, led, amber, vent;
};
Materials MakeMaterials(const std::shared_ptr<Material>& paint);

// One part of a kind in one design, under `body` (an empty object for the "None" designs).
GameObject* Build(Kind kind, const std::string& style, GameObject* body, const CarMounts& m, const Materials& mat);

// A rim design for one wheel, under the wheel's turning part.
GameObject* BuildRim(const std::string& style, GameObject* spin, const CarMounts& m,
                     const std::shared_ptr<Material>& material);

// A body kit's pieces, and where it puts the body and the wheels.
struct Kit {
    GameObject* frontBumper = nullptr;
    GameObject* rearBumper = nullptr;
    GameObject* exhaust = nullptr;
    GameObject* sideSkirts = nullptr;
    GameObject* wheelArchs = nullptr;
    float bodyDrop = 0;    // how much lower the body sits
    float trackWiden = 0;  // how much further out each wheel sits
};
Kit BuildKit(const std::string& style, GameObject* body, const CarMounts& m, const Materials& mat);

}  // namespace carparts
}  // namespace sl
