#pragma once

#include "platform/core/math.h"
#include "track/street_race_rig.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace sl {

class GameObject;
class Material;
struct MeshData;

// The two street tracks share one builder: the road with its kerbs, pavements, barriers, junctions,
// street lamps and the start and finish gantry, and the race itself. Each
// track brings its course, its light and its surroundings.
namespace streettrack {

// Static scenery merged into one mesh per material and per 80 m cell, so a lamp lights the pieces
// near it and the renderer draws a few hundred meshes rather than thousands of boxes.
class Dresser {
public:
    explicit Dresser(GameObject* root) : root_(root) {}
    void Add(const std::shared_ptr<Material>& m, const MeshData& mesh, const Matrix4x4& at);
    void Box(const std::shared_ptr<Material>& m, Vector3 centre, Vector3 size, float yawDegrees = 0);
    // A solid box: drawn and collided with (buildings, walls).
    void Solid(const std::shared_ptr<Material>& m, Vector3 centre, Vector3 size, float yawDegrees = 0);
    void Flush();
    GameObject* root() const { return root_; }

private:
    GameObject* root_;
    std::map<std::pair<long, const Material*>, std::pair<std::shared_ptr<Material>, MeshData>> cells_;
};

struct Junction {
    float along;  // metres from the grid
    float side;   // +1 right of the driving direction, -1 left
};

struct TrackLook {
    StreetTrackPlan trackInfo;
    Color skyTop, skyHorizon, ambient, fog, ground;
    float fogDensity = 0.003f;
    Vector3 sunEuler{45, 30, 0};
    Color sunColor = Color::White();
    float sunIntensity = 1.0f;
    Color tarmac{0.22f, 0.22f, 0.24f, 1};
    Color pavement{0.55f, 0.54f, 0.52f, 1};
    float lampSpacing = 34.0f;
    std::vector<Junction> junctions;
    // What stands around the road (buildings, sea, parks), with the race's course.
    std::function<void(Dresser&, const StreetRace&)> surroundings;
};

inline constexpr float kPavementWidth = 3.0f;

// Distance from the centre line to the barrier's face.
inline float BarrierOffset(const StreetTrackPlan& trackInfo) {
    return trackInfo.roadWidth * 0.5f + kPavementWidth + 0.3f;
}

// Buildings along the course: one every `spacing` metres on each side, `setback` beyond the barrier,
// where `allowed` lets them stand and nothing else stands already. Varied by `seed` alone (never the
// game's random draws, so the scenery does not change a race).
struct BuildingStyle {
    std::vector<std::shared_ptr<Material>> facades;
    std::shared_ptr<Material> roof;
    float minHeight = 8, maxHeight = 24;
    float minWidth = 12, maxWidth = 22;
    float setback = 4, spacing = 20;
    int rows = 2;  // rows of buildings behind one another
    std::function<bool(Vector3)> allowed;
};
void LineWithBuildings(Dresser& d, const StreetRace& race, const BuildingStyle& style, uint32_t seed);

// A hash of a few integers in 0..1, for scenery that varies but is always the same.
float Hash01(uint32_t a, uint32_t b = 0, uint32_t c = 0);

// Builds the whole scene for `look`.
StreetRace BuildTrack(const TrackLook& look);

// Whether a point is clear of the road, its pavements and barriers by `margin` metres.
bool ClearOfRoad(const StreetRace& race, Vector3 p, float margin);
// Whether `along` on `side` is within `halfWidth` of one of the look's junctions.
bool AtJunction(const TrackLook& look, float along, float side, float halfWidth);

// A building face with rows of windows; at night the walls are dark and the lit windows glow.
std::shared_ptr<Material> FacadeMaterial(Color wall, Color window, Color lit, float litShare, bool night,
                                         uint32_t seed);

}  // namespace streettrack
}  // namespace sl
