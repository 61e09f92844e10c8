// "DayTrack": the Harbour Loop, a sunny seaside town. The grid is on the seafront boulevard; the course
// climbs through the old town's terraces, swings round the hill and comes back down the avenue to the
// harbour. Palms and a beach along the sea, pastel houses and a lighthouse on the pier.
#include "platform/core/engine.h"
#include "platform/render/material.h"
#include "platform/render/procedural_mesh.h"
#include "scenes/drag_strip_common.h"
#include "scenes/street_track_common.h"

namespace sl {
namespace {
using namespace streettrack;
using dragstrip::Glow;
using dragstrip::Lit;

constexpr float kShoreZ = -14.0f;  // the beach begins here, south of the seafront

// Sixteen points in driving order, all at height 0. The first point is not repeated at the end:
// the last one stands about 111 units short of it.
std::vector<Vector3> HarbourLoop() {
    return {{0, 0, 0},      {250, 0, 0},    {420, 0, 20},  {520, 0, 90}, {545, 0, 200}, {490, 0, 290},
            {380, 0, 315},  {300, 0, 380},  {180, 0, 405}, {70, 0, 350}, {-40, 0, 380}, {-160, 0, 360},
            {-240, 0, 280}, {-250, 0, 160}, {-200, 0, 70}, {-110, 0, 12}};
}

// The sea lies towards negative z, and z positions here are offsets from kShoreZ, so moving the
// shore moves the beach, pier, lighthouse and boats together.
void SeaAndBeach(Dresser& d) {
    auto sand = Lit(Color{0.86f, 0.78f, 0.58f, 1});
    auto sea = Lit(Color{0.1f, 0.42f, 0.62f, 1});
    sea->SetFloat("_Glossiness", 0.8f);
    // Boxes are placed by their centre. The sand covers z -14 to -38 and the sea -38 to -838, so
    // the two meet without a gap.
    d.Box(sand, {150, 0.0f, kShoreZ - 12}, {1100, 0.06f, 24});
    d.Box(sea, {150, 0.01f, kShoreZ - 24 - 400}, {1400, 0.04f, 800});
    // The pier, and the lighthouse at its end.
    auto wood = Lit(Color{0.48f, 0.34f, 0.22f, 1});
    // The deck runs from z -29 to -159, starting over the sand so that it joins the beach. The
    // piles below follow it in pairs, ten units apart.
    d.Box(wood, {120, 0.5f, kShoreZ - 80}, {6, 0.3f, 130});
    for (float z = kShoreZ - 20; z > kShoreZ - 145; z -= 10)
        for (float x : {117.5f, 122.5f}) d.Box(wood, {x, 0.1f, z}, {0.4f, 1.0f, 0.4f});
    auto white = Lit(Color{0.95f, 0.95f, 0.93f, 1}), red = Lit(Color{0.8f, 0.12f, 0.1f, 1});
    const Vector3 base{120, 0.6f, kShoreZ - 148};
    // Six rings, 3.2 high, are stacked by their centres to a height of 19.2 while the radius
    // shrinks from 2.2 to 1.45. The lamp's centre at 20.5 with radius 1.2 puts its underside at
    // 19.3, just above the top ring.
    for (int i = 0; i < 6; ++i)
        d.Add(i % 2 ? red : white, meshgen::Cylinder(2.2f - i * 0.15f, 3.2f, 20),
              Matrix4x4::TRS(base + Vector3{0, 1.6f + i * 3.2f, 0}, {}, {1, 1, 1}));
    d.Add(Glow(Color{1, 0.95f, 0.7f, 1}), meshgen::Sphere(1.2f, 14),
          Matrix4x4::TRS(base + Vector3{0, 20.5f, 0}, {}, {1, 1, 1}));
    // Boats moored off the beach.
    const Color hulls[] = {{0.95f, 0.95f, 0.95f, 1}, {0.1f, 0.3f, 0.7f, 1}, {0.85f, 0.3f, 0.15f, 1}};
    for (int i = 0; i < 7; ++i) {
        // With hashes between 0 and 1, boat 3 lies at x 90 to 110 and boat 4 at 160 to 180, so the
        // pier at 120 stays clear between them.
        const Vector3 at{-120 + i * 70.0f + 20 * Hash01(7, i), 0.5f, kShoreZ - 60 - 40 * Hash01(8, i)};
        // Hull and cabin use the same hash arguments for their angle, so they turn together;
        // change both or the cabin sits askew.
        d.Box(Lit(hulls[i % 3]), at, {3, 1.2f, 9}, 20 * Hash01(9, i));
        d.Box(white, at + Vector3{0, 1.1f, -0.8f}, {2, 1.0f, 3}, 20 * Hash01(9, i));
        d.Box(white, at + Vector3{0, 4.5f, 0.6f}, {0.12f, 7, 0.12f});
    }
}

void Palms(Dresser& d, const StreetRace& race) {
    auto trunk = Lit(Color{0.5f, 0.38f, 0.24f, 1}), leaf = Lit(Color{0.2f, 0.55f, 0.22f, 1});
    for (float x = -200; x < 480; x += 26) {
        const Vector3 at{x, 0, kShoreZ - 3};
        if (!ClearOfRoad(race, at, 1.5f)) continue;
        // Adding 500 keeps the number positive before the unsigned cast, since x starts at -200.
        const float h = 6.5f + 2 * Hash01(11, static_cast<uint32_t>(x + 500));
        d.Box(trunk, at + Vector3{0, h * 0.5f, 0}, {0.35f, h, 0.35f}, 10);
        // Five leaves, 72 degrees apart. The right-hand matrix first slides the leaf 1.6 along its
        // own length, so the tilt and turn pivot near its inner end and it fans out from the
        // trunk's top instead of being centred on it.
        for (int k = 0; k < 5; ++k)
            d.Add(leaf, meshgen::Box({0.9f, 0.12f, 3.6f}),
                  Matrix4x4::TRS(at + Vector3{0, h, 0}, Quaternion::Euler({18, k * 72.0f, 0}), {1, 1, 1}) *
                      Matrix4x4::TRS({0, 0, 1.6f}, {}, {1, 1, 1}));
    }
}

void Town(Dresser& d, const StreetRace& race) {
    const Color walls[] = {{0.93f, 0.86f, 0.72f, 1},
                           {0.88f, 0.62f, 0.48f, 1},
                           {0.7f, 0.8f, 0.86f, 1},
                           {0.95f, 0.93f, 0.88f, 1},
                           {0.86f, 0.74f, 0.5f, 1}};
    BuildingStyle style;
    for (int i = 0; i < 5; ++i)
        style.facades.push_back(
            FacadeMaterial(walls[i], {0.18f, 0.24f, 0.3f, 1}, {0.9f, 0.85f, 0.6f, 1}, 0.05f, false, 20 + i));
    style.roof = Lit(Color{0.72f, 0.32f, 0.2f, 1});
    style.minHeight = 7;
    style.maxHeight = 20;
    style.spacing = 18;
    style.rows = 3;
    // Keeps buildings at z above -12, two units inland of the beach.
    style.allowed = [](Vector3 p) { return p.z > kShoreZ + 2; };
    LineWithBuildings(d, race, style, 3);
    // The hill behind the town.
    auto hill = Lit(Color{0.32f, 0.47f, 0.28f, 1});
    // Both boxes reach below ground, to y -10 and -16, so no underside shows; their tops are at 30
    // and 44.
    d.Box(hill, {150, 10, 640}, {900, 40, 200}, 0);
    d.Box(hill, {-380, 14, 420}, {160, 60, 500}, 12);
}

void BuildDayTrack() {
    FillDefaultStreetRace();
    // The look is static and so outlives this call. It is reset on the next line so that a second
    // build starts from the defaults, not from the values of the last one.
    static TrackLook look;
    look = TrackLook{};
    look.trackInfo.sceneName = "DayTrack";
    look.trackInfo.displayName = "HARBOUR LOOP  -  PORTO VELA";
    look.trackInfo.controlPoints = HarbourLoop();
    look.trackInfo.sky = {0.45f, 0.66f, 0.93f, 1};
    look.skyTop = {0.26f, 0.52f, 0.92f, 1};
    look.skyHorizon = {0.8f, 0.88f, 0.96f, 1};
    look.ambient = {0.46f, 0.48f, 0.52f, 1};
    look.fog = {0.78f, 0.86f, 0.95f, 1};
    look.ground = {0.42f, 0.5f, 0.3f, 1};
    look.fogDensity = 0.0016f;
    look.sunEuler = {52, -35, 0};
    look.sunColor = {1, 0.96f, 0.88f, 1};
    look.sunIntensity = 1.15f;
    look.junctions = {{190, -1}, {420, -1}, {700, 1}, {980, -1}, {1250, -1}, {1560, 1}};
    look.surroundings = [](Dresser& d, const StreetRace& race) {
        SeaAndBeach(d);
        Palms(d, race);
        Town(d, race);
    };
    BuildTrack(look);
}

SceneRegistrar reg("DayTrack", &BuildDayTrack);
}  // namespace
}  // namespace sl
