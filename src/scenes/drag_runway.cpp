// "Runway": an airfield at dusk, racing down the runway past the hangars, the tower and a parked plane.
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "scenes/drag_strip_common.h"

namespace sl {
namespace {
using namespace dragstrip;

// A twin-engined airliner parked on the apron, nose towards the runway.
void ParkedPlane(GameObject* world, Vector3 at, float yaw) {
    // The parts are children in the plane's own space, with the nose towards +z and the tail at
    // -13.5. Moving or turning the parent therefore carries the whole plane; Airfield's yaw of 90
    // points the nose to +x.
    GameObject* plane = GameObject::Create("ParkedPlane", world);
    plane->transform()->SetLocalPosition(at);
    plane->transform()->SetLocalEulerAngles({0, yaw, 0});
    auto body = Lit(Color{0.9f, 0.9f, 0.92f, 1});
    auto stripe = Lit(Color{0.1f, 0.3f, 0.7f, 1});
    // A pole is made upright, so it is turned 90 degrees about x to lie along the plane. The
    // position set after that replaces the one passed to Pole; the engines below are laid down the
    // same way.
    GameObject* fuselage = Pole("Fuselage", plane, {0, 2.0f, 0}, 30, 1.9f, body);
    fuselage->transform()->SetLocalEulerAngles({90, 0, 0});
    fuselage->transform()->SetLocalPosition({0, 3.9f, 0});
    // At 3.85 wide, the stripe stands 0.025 proud of the 3.8 wide fuselage on either side, enough
    // to show.
    Block("Cheatline", plane, {0, 4.0f, 0}, {3.85f, 0.35f, 28}, stripe);
    Block("Wing", plane, {0, 3.0f, 1}, {32, 0.35f, 5}, body);
    Block("Tailplane", plane, {0, 4.6f, -13.5f}, {11, 0.25f, 3}, body);
    Block("Fin", plane, {0, 8.0f, -13.5f}, {0.3f, 6.5f, 3.6f}, stripe);
    for (float x : {-7.0f, 7.0f}) {
        GameObject* engine = Pole("Engine", plane, {x, 0, 2.2f}, 4, 0.9f, Lit(Color{0.6f, 0.62f, 0.65f, 1}));
        engine->transform()->SetLocalEulerAngles({90, 0, 0});
        engine->transform()->SetLocalPosition({x, 2.1f, 2.5f});
    }
    // The gear blocks are 2 high with their centres at 1, so they stand exactly on the plane's
    // ground level.
    Block("Gear", plane, {0, 1.0f, 8}, {0.4f, 2, 0.4f}, Lit(Color{0.2f, 0.2f, 0.2f, 1}));
    for (float x : {-2.5f, 2.5f}) Block("Gear", plane, {x, 1.0f, 0}, {0.5f, 2, 0.6f}, Lit(Color{0.2f, 0.2f, 0.2f, 1}));
    // Red at one wing end and green at the other: the wing is 32 across, so its ends are at x -16
    // and 16.
    Block("WingLight", plane, {-16, 3.0f, 1}, {0.3f, 0.3f, 0.3f}, Glow(Color{1, 0.1f, 0.1f, 1}));
    Block("WingLight", plane, {16, 3.0f, 1}, {0.3f, 0.3f, 0.3f}, Glow(Color{0.1f, 1, 0.2f, 1}));
}

void Airfield(GameObject* world) {
    // The ground is layered by height so that no two visible surfaces coincide and flicker: the
    // field's top is at -0.1, the runway's at -0.03, and the paint lies from -0.03 to -0.01. Keep
    // that order when changing a thickness.
    Block("Field", world, {0, -0.2f, 200}, {400, 0.2f, 900}, Lit(Color{0.33f, 0.32f, 0.2f, 1}));
    Block("Runway", world, {0, -0.08f, 220}, {46, 0.1f, 760}, Lit(Color{0.3f, 0.3f, 0.31f, 1}));
    // The threshold bars below run from x 8.5 to 21.1 on both sides, which keeps them within the
    // runway's half width of 23.
    auto white = Lit(Color{0.95f, 0.95f, 0.95f, 1});
    // Threshold bars behind the start and the aiming blocks down the runway.
    for (int i = 0; i < 8; ++i)
        for (float side : {-1.0f, 1.0f})
            Block("Threshold", world, {side * (8.5f + i * 1.8f), -0.02f, -20}, {1.0f, 0.02f, 26}, white);
    for (float z : {150.0f, 480.0f})
        for (float side : {-1.0f, 1.0f}) Block("AimingPoint", world, {side * 12, -0.02f, z}, {4, 0.02f, 45}, white);
    // Dashes 30 long at steps of 60 leave gaps as long as the dashes; the last is centred at z
    // 520.
    for (float z = 40; z < 560; z += 60) Block("RunwayCentre", world, {0, -0.02f, z}, {0.9f, 0.02f, 30}, white);
    // Edge lights, some of them real lamps.
    auto amber = Glow(Color{1, 0.75f, 0.35f, 1});
    // Of the 80 glowing blocks, 20 carry a real light, those in every fourth row; the rest only
    // look lit, which keeps the number of lights down.
    for (int i = 0; i < 40; ++i) {
        float z = -30 + i * 18.0f;
        for (float side : {-22.0f, 22.0f}) {
            GameObject* lamp = Block("EdgeLight", world, {side, 0.25f, z}, {0.3f, 0.3f, 0.3f}, amber);
            if (i % 4 == 0) Lamp(lamp, {1, 0.7f, 0.35f, 1}, 1.4f, 16);
        }
    }
    // Hangars with their doors lit, the control tower, a windsock and the plane.
    auto shed = Lit(Color{0.45f, 0.47f, 0.5f, 1});
    for (int i = 0; i < 5; ++i) {
        float z = 40 + i * 70.0f;
        Block("Hangar", world, {-70, 9, z}, {40, 18, 55}, shed);
        Block("HangarRoof", world, {-70, 18.6f, z}, {36, 1.2f, 55}, Lit(Color{0.35f, 0.2f, 0.16f, 1}));
        // The hangar's front wall is at x -50. The door spans -49.95 to -49.85, so it stands just
        // clear of the wall and the two do not flicker.
        GameObject* door = Block("HangarDoor", world, {-49.9f, 6, z}, {0.1f, 11, 40}, Glow(Color{1, 0.82f, 0.55f, 1}));
        if (i % 2 == 0) Lamp(door, {1, 0.8f, 0.5f, 1}, 1.2f, 30);
    }
    // The tower's parts are stacked by their centres: the shaft ends at 30, the cab covers 29.5 to
    // 32.5 and the roof starts at 32.5. A new shaft height means moving all the parts above it.
    Block("Tower", world, {60, 15, 250}, {8, 30, 8}, Lit(Color{0.6f, 0.6f, 0.62f, 1}));
    Block("TowerCab", world, {60, 31, 250}, {11, 3, 11}, Glow(Color{0.5f, 0.85f, 0.9f, 1}));
    Block("TowerRoof", world, {60, 32.8f, 250}, {12, 0.6f, 12}, Lit(Color{0.3f, 0.3f, 0.32f, 1}));
    Block("Beacon", world, {60, 33.6f, 250}, {0.6f, 0.8f, 0.6f}, Glow(Color{1, 0.2f, 0.15f, 1}));
    Pole("WindsockMast", world, {30, 0, 120}, 7, 0.08f, Lit(Color{0.8f, 0.8f, 0.8f, 1}));
    Block("Windsock", world, {30, 6.6f, 121.2f}, {0.6f, 0.6f, 2.4f}, Lit(Color{1, 0.45f, 0.1f, 1}));
    // Turned by 90, the wings span z 404 to 436, well past the last hangar, which ends at 347.5.
    ParkedPlane(world, {-72, 0, 420}, 90);
    // Far hills against the low sun.
    for (int i = 0; i < 6; ++i)
        Block("Ridge", world, {-250 + i * 100.0f, 8 + (i % 3) * 5.0f, 780}, {110, 20 + (i % 3) * 10.0f, 40},
              Lit(Color{0.28f, 0.2f, 0.28f, 1}));
}

void BuildRunway() {
    StripLook look;
    look.sceneName = "Runway";
    look.displayName = "AIRFIELD RUNWAY";
    look.sky = {0.86f, 0.52f, 0.36f, 1};
    look.skyTop = {0.2f, 0.14f, 0.36f, 1};
    look.skyHorizon = {0.98f, 0.55f, 0.3f, 1};
    look.ambient = {0.32f, 0.26f, 0.3f, 1};
    look.fog = {0.8f, 0.5f, 0.38f, 1};
    look.fogDensity = 0.0035f;
    // A pitch of 8 keeps the sun low, and the yaw sends its light back towards the start, from the
    // side of the far ridge.
    look.sunEuler = {8, -160, 0};
    look.sunColor = {1, 0.62f, 0.38f, 1};
    look.sunIntensity = 0.9f;
    look.tarmac = {0.2f, 0.2f, 0.21f, 1};
    look.lines = {0.98f, 0.98f, 0.98f, 1};
    look.gantryFrame = {0.2f, 0.22f, 0.25f, 1};
    look.gantryLamp = {1, 0.55f, 0.2f, 1};
    look.surroundings = &Airfield;
    BuildStrip(look);
}

// Registers the builder under the name that the drag simulator accepts for its scene option; the
// two strings must stay equal.
SceneRegistrar reg("Runway", &BuildRunway);
}  // namespace
}  // namespace sl
