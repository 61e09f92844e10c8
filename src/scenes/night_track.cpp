// "NightTrack": Downtown Nights in Ravenport, the business district after dark. Four long avenues and
// square corners between glass towers with lit windows, neon over the shop fronts, a street lamp every
// thirty metres and red lights on the rooftops.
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

// Control points in order round the block, all at height 0. A corner is a short run of points:
// (300, 0), (338, 8) and (350, 45) in x and z turn the road from the x direction to the z
// direction. The last point lies on the line z = 0 like the first two, so the two ends meet
// without a kink.
std::vector<Vector3> Downtown() {
    return {{0, 0, 0},      {300, 0, 0},    {338, 0, 8},   {350, 0, 45},  {350, 0, 250}, {340, 0, 288}, {300, 0, 300},
            {160, 0, 300},  {125, 0, 310},  {112, 0, 345}, {112, 0, 420}, {100, 0, 452}, {68, 0, 462},  {-150, 0, 462},
            {-182, 0, 450}, {-192, 0, 418}, {-192, 0, 45}, {-180, 0, 10}, {-145, 0, 0}};
}

void Towers(Dresser& d, const StreetRace& race) {
    const Color walls[] = {
        {0.07f, 0.08f, 0.11f, 1}, {0.1f, 0.09f, 0.09f, 1}, {0.06f, 0.08f, 0.1f, 1}, {0.11f, 0.11f, 0.13f, 1}};
    const Color lit[] = {{1, 0.86f, 0.55f, 1}, {0.75f, 0.88f, 1, 1}, {1, 0.92f, 0.7f, 1}, {0.9f, 0.95f, 1, 1}};
    BuildingStyle style;
    // Wall and window colours are read in pairs by the same index, so a fifth facade needs an
    // entry in both arrays as well as a higher limit here.
    for (int i = 0; i < 4; ++i)
        style.facades.push_back(FacadeMaterial(walls[i], {0.03f, 0.04f, 0.06f, 1}, lit[i], 0.4f, true, 40 + i));
    style.roof = Lit(Color{0.08f, 0.08f, 0.09f, 1});
    style.minHeight = 18;
    style.maxHeight = 70;
    style.minWidth = 14;
    style.maxWidth = 26;
    style.spacing = 22;
    style.rows = 2;
    LineWithBuildings(d, race, style, 9);
}

// Neon over the shop fronts facing the road, and the rooftop lights.
void Neon(Dresser& d, const StreetRace& race) {
    const Color neon[] = {{1, 0.2f, 0.6f, 1}, {0.1f, 0.9f, 1, 1}, {1, 0.55f, 0.1f, 1}, {0.55f, 0.3f, 1, 1}};
    const float length = RouteLength(race.route);
    const float out = BarrierOffset(*race.trackInfo) + 4.2f;
    uint32_t k = 0;
    // One sign every 47 along the route: at 30, 77, 124 and so on. k is stepped in the loop
    // header, so a sign that is skipped still uses up its number, and the sides and colours of the
    // later ones stay as they are.
    for (float a = 30; a < length; a += 47, ++k) {
        const TrackFrame& f = FrameAt(race.route, a);
        const float side = k % 2 ? 1.0f : -1.0f;
        // The first number given to Hash01 differs for height, width and panel height, so the
        // three vary independently, while the same k gives the same sign on each build.
        const Vector3 at = f.pos + f.right * (side * out) + Vector3{0, 4.5f + 3 * Hash01(31, k), 0};
        // A point beside one stretch of road can lie on another near a corner; such a sign is left
        // out, not moved.
        if (!ClearOfRoad(race, at, 3.5f)) continue;
        // Turns the box's z axis along the road: a direction of +x gives 90 degrees, +z gives 0.
        // The width w, passed as the z size, therefore runs parallel to the shop fronts.
        const float yaw = std::atan2(f.dir.x, f.dir.z) * kRad2Deg;
        const float w = 4 + 5 * Hash01(32, k);
        d.Box(Glow(neon[k % 4]), at, {0.2f, 0.9f + Hash01(33, k), w}, yaw);
        // A thin strip below the sign in the next colour. The remainder wraps it round: sign 3
        // takes colour 3 and its strip colour 0.
        d.Box(Glow(neon[(k + 1) % 4]), at + Vector3{0, -0.9f, 0}, {0.15f, 0.12f, w * 0.9f}, yaw);
    }
}

// A train bridge across the far avenue, lit from below.
void Bridge(Dresser& d, const StreetRace& race) {
    const TrackFrame& f = FrameAt(race.route, RouteLength(race.route) * 0.62f);
    // Taken from the road's right vector and not its direction, so the z size of the boxes spans
    // the road.
    const float yaw = std::atan2(f.right.x, f.right.z) * kRad2Deg;
    auto steel = Lit(Color{0.22f, 0.23f, 0.26f, 1});
    const float span = BarrierOffset(*race.trackInfo) + 2;
    // The deck reaches 30 past the pier centre on each side. It is 1.6 thick round 9.5, so its
    // underside is at 8.7, just under the pier tops at 8.8, and no gap shows between them.
    d.Box(steel, f.pos + Vector3{0, 9.5f, 0}, {6, 1.6f, span * 2 + 60}, yaw);
    for (float side : {-1.0f, 1.0f})
        d.Solid(steel, f.pos + f.right * (side * span) + Vector3{0, 4.4f, 0}, {1.6f, 8.8f, 4}, yaw);
    // From 8.55 to 8.65 high, which hangs the light just below the deck's underside.
    d.Box(Glow(Color{0.3f, 0.6f, 1, 1}), f.pos + Vector3{0, 8.6f, 0}, {5.6f, 0.1f, span * 2}, yaw);
}

void BuildNightTrack() {
    FillDefaultStreetRace();
    // Static, so the look outlives this call. The fresh value assigned next clears what an earlier
    // load of the scene left behind, and fields not set below start from their defaults.
    static TrackLook look;
    look = TrackLook{};
    look.trackInfo.sceneName = "NightTrack";
    look.trackInfo.displayName = "DOWNTOWN NIGHTS  -  RAVENPORT";
    look.trackInfo.night = true;
    look.trackInfo.controlPoints = Downtown();
    look.trackInfo.sky = {0.03f, 0.04f, 0.08f, 1};
    look.skyTop = {0.01f, 0.015f, 0.05f, 1};
    look.skyHorizon = {0.12f, 0.1f, 0.16f, 1};
    look.ambient = {0.13f, 0.14f, 0.2f, 1};
    look.fog = {0.06f, 0.06f, 0.1f, 1};
    look.ground = {0.1f, 0.1f, 0.11f, 1};
    look.fogDensity = 0.0028f;
    look.sunEuler = {40, 120, 0};
    look.sunColor = {0.45f, 0.55f, 0.85f, 1};
    look.sunIntensity = 0.28f;
    look.tarmac = {0.16f, 0.16f, 0.18f, 1};
    look.pavement = {0.32f, 0.32f, 0.34f, 1};
    look.lampSpacing = 30;
    look.junctions = {{150, 1}, {470, -1}, {760, 1}, {1050, -1}, {1390, 1}, {1700, -1}};
    // Captures nothing: what it places depends on the dresser and the race it is handed. It does
    // not run here but when it is called with a race whose route can be measured.
    look.surroundings = [](Dresser& d, const StreetRace& race) {
        Towers(d, race);
        Neon(d, race);
        Bridge(d, race);
    };
    BuildTrack(look);
}

// Ties the scene name to the builder during static initialization; trackInfo.sceneName above holds
// the same string.
SceneRegistrar reg("NightTrack", &BuildNightTrack);
}  // namespace
}  // namespace sl
