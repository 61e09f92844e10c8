#include "scenes/street_track_common.h"

#include "drag/race_continue.h"
#include "menus/change_controls.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/procedural_mesh.h"
#include "platform/render/procedural_texture.h"
#include "platform/render/render_settings.h"
#include "platform/render/texture.h"
#include "platform/ui/button.h"
#include "scenes/drag_strip_common.h"
#include "scenes/persistent_objects.h"

#include <cmath>

namespace sl::streettrack {

using dragstrip::Glow;
using dragstrip::Lit;

namespace {
constexpr float kCell = 80.0f;

long CellOf(Vector3 p) {
    const long cx = static_cast<long>(std::floor(p.x / kCell)), cz = static_cast<long>(std::floor(p.z / kCell));
    return cx * 100003L + cz;
}

float Yaw(Vector3 dir) { return std::atan2(dir.x, dir.z) * kRad2Deg; }
}  // namespace

void Dresser::Add(const std::shared_ptr<Material>& m, const MeshData& mesh, const Matrix4x4& at) {
    auto& cell = cells_[{CellOf(at.MultiplyPoint({0, 0, 0})), m.get()}];
    cell.first = m;
    cell.second.Append(mesh, at);
}

void Dresser::Box(const std::shared_ptr<Material>& m, Vector3 centre, Vector3 size, float yawDegrees) {
    Add(m, meshgen::Box(size), Matrix4x4::TRS(centre, Quaternion::Euler({0, yawDegrees, 0}), {1, 1, 1}));
}

void Dresser::Solid(const std::shared_ptr<Material>& m, Vector3 centre, Vector3 size, float yawDegrees) {
    Box(m, centre, size, yawDegrees);
    GameObject* o = GameObject::Create("Solid", root_);
    o->transform()->SetPosition(centre);
    o->transform()->SetEulerAngles({0, yawDegrees, 0});
    auto* c = o->AddComponent<Collider>();
    c->SetBox(size);
    c->layer = Layer::Prop;
}

void Dresser::Flush() {
    for (auto& [key, cell] : cells_) {
        GameObject* o = GameObject::Create("Scenery", root_);
        AddMeshRenderer(o, Mesh::Create(cell.second), cell.first);
    }
    cells_.clear();
}

std::shared_ptr<Material> FacadeMaterial(Color wall, Color window, Color lit, float litShare, bool night,
                                         uint32_t seed) {
    auto m = Material::Create(night ? ShaderKind::Unlit : ShaderKind::Lit, Color::White());
    m->SetTexture("_MainTex", Texture::FromImage(texgen::Facade(128, 128, 4, 4, wall, window, lit, litShare, seed)));
    m->SetTextureScale("_MainTex", {0.25f, 0.25f});
    return m;
}

bool AtJunction(const TrackLook& look, float along, float side, float halfWidth) {
    for (const Junction& j : look.junctions)
        if (j.side == side && std::fabs(j.along - along) < halfWidth) return true;
    return false;
}

bool ClearOfRoad(const StreetRace& race, Vector3 p, float margin) {
    return DistanceToRoute(race.route, p) > BarrierOffset(*race.trackInfo) + margin;
}

float Hash01(uint32_t a, uint32_t b, uint32_t c) {
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

void LineWithBuildings(Dresser& d, const StreetRace& race, const BuildingStyle& style, uint32_t seed) {
    std::vector<std::pair<Vector3, float>> placed;  // centre and radius
    const float length = RouteLength(race.route);
    const float barrier = BarrierOffset(*race.trackInfo);
    uint32_t k = 0;
    for (float a = 0; a < length; a += style.spacing) {
        const TrackFrame& f = FrameAt(race.route, a);
        for (float side : {-1.0f, 1.0f}) {
            float depthSoFar = 0;
            for (int row = 0; row < style.rows; ++row, ++k) {
                const float w = style.minWidth + (style.maxWidth - style.minWidth) * Hash01(seed, k, 1);
                const float dep = 10 + 8 * Hash01(seed, k, 2);
                const float h = style.minHeight + (style.maxHeight - style.minHeight) * Hash01(seed, k, 3);
                const float out = barrier + style.setback + depthSoFar + dep * 0.5f + 3 * Hash01(seed, k, 4);
                depthSoFar += dep + 4;
                const Vector3 at = f.pos + f.right * (side * out);
                const float radius = std::max(w, dep) * 0.5f;
                if (!ClearOfRoad(race, at, radius * 0.75f + 1.0f)) continue;
                if (style.allowed && !style.allowed(at)) continue;
                bool free = true;
                for (const auto& [c, r] : placed)
                    if (Vector3::Distance(c, at) < (r + radius) * 0.8f) free = false;
                if (!free) continue;
                placed.push_back({at, radius});
                const float yaw = Yaw(f.dir);
                const auto& facade = style.facades[k % style.facades.size()];
                d.Add(facade, meshgen::Building(w, dep, h),
                      Matrix4x4::TRS(at, Quaternion::Euler({0, yaw, 0}), {1, 1, 1}));
                if (style.roof) d.Box(style.roof, at + Vector3{0, h + 0.4f, 0}, {w * 0.4f, 0.8f, dep * 0.4f}, yaw);
                // Only the front row can be reached from the road.
                if (row == 0) {
                    GameObject* o = GameObject::Create("BuildingBody", d.root());
                    o->transform()->SetPosition(at + Vector3{0, h * 0.5f, 0});
                    o->transform()->SetEulerAngles({0, yaw, 0});
                    auto* c = o->AddComponent<Collider>();
                    c->SetBox({w, h, dep});
                    c->layer = Layer::Prop;
                }
            }
        }
    }
}

namespace {

void Environment(const TrackLook& look) {
    RenderSettings::skyTopColor = look.skyTop;
    RenderSettings::skyHorizonColor = look.skyHorizon;
    RenderSettings::ambientLight = look.ambient;
    RenderSettings::groundColor = look.ground;
    RenderSettings::fog = true;
    RenderSettings::fogMode = FogMode::ExponentialSquared;
    RenderSettings::fogColor = look.fog;
    RenderSettings::fogDensity = look.fogDensity;
    GameObject* sun = GameObject::Create(look.trackInfo.night ? "Moon" : "Sun");
    sun->transform()->SetEulerAngles(look.sunEuler);
    auto* l = sun->AddComponent<Light>();
    l->type = LightType::Directional;
    l->color = look.sunColor;
    l->intensity = look.sunIntensity;

    // The ground all round, a little below the road, so a car off the road still stands.
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->SetPosition({0, -0.04f, 0});
    const MeshData plane = meshgen::Plane(2400, 2400, 200);
    auto* c = ground->AddComponent<Collider>();
    c->SetMesh(std::make_shared<MeshData>(plane));
    c->friction = 0.8f;
    auto mat = Lit(look.ground);
    mat->SetTexture("_MainTex", Texture::FromImage(texgen::Asphalt(128, Color{0.8f, 0.8f, 0.8f, 1}, 5)));
    AddMeshRenderer(ground, Mesh::Create(plane), mat);
}

std::vector<Vector3> Offset(const std::vector<TrackFrame>& route, size_t from, size_t to, float by, float y) {
    std::vector<Vector3> pts;
    const size_t n = route.size();
    for (size_t i = from; i <= to; ++i) {
        const TrackFrame& f = route[i % n];
        pts.push_back(f.pos + f.right * by + Vector3{0, y, 0});
    }
    return pts;
}

// The road in pieces of about 60 m (each lit by the lamps near it), one collider for the whole loop.
void Road(const TrackLook& look, const StreetRace& race, GameObject* world) {
    const auto& route = race.route;
    std::vector<Vector3> centre;
    for (const TrackFrame& f : route) centre.push_back(f.pos);
    GameObject* road = GameObject::Create("Road", world);
    auto* c = road->AddComponent<Collider>();
    c->SetMesh(std::make_shared<MeshData>(meshgen::RoadStrip(centre, race.roadWidth + 0.4f, true)));
    c->layer = Layer::Road;
    c->friction = 1.0f;
    auto asphalt = Lit(Color::White());
    asphalt->SetTexture("_MainTex", Texture::FromImage(texgen::Asphalt(256, look.tarmac, 11)));
    asphalt->SetFloat("_Glossiness", look.trackInfo.night ? 0.35f : 0.15f);
    auto pavement = Lit(Color::White());
    pavement->SetTexture(
        "_MainTex",
        Texture::FromImage(texgen::Grid(
            128, 4, look.pavement, Color{look.pavement.r * 0.8f, look.pavement.g * 0.8f, look.pavement.b * 0.8f, 1})));
    constexpr size_t kPiece = 20;
    const size_t n = route.size();
    for (size_t from = 0; from < n; from += kPiece) {
        const size_t to = std::min(from + kPiece, n);
        GameObject* piece = GameObject::Create("RoadPiece", road);
        AddMeshRenderer(piece, Mesh::Create(meshgen::RoadStrip(Offset(route, from, to, 0, 0), race.roadWidth)),
                        asphalt);
        for (float side : {-1.0f, 1.0f}) {
            const float along = route[(from + to) / 2 % n].along;
            if (AtJunction(look, along, side, 14)) continue;
            const float mid = side * (race.roadWidth * 0.5f + kPavementWidth * 0.5f);
            GameObject* walk = GameObject::Create("Pavement", road);
            AddMeshRenderer(walk, Mesh::Create(meshgen::RoadStrip(Offset(route, from, to, mid, 0.1f), kPavementWidth)),
                            pavement);
        }
    }
}

// Lane lines, kerbs (red and white in the corners), barriers with gaps at the junctions.
void Edges(const TrackLook& look, const StreetRace& race, Dresser& d, MeshData& barrierMesh) {
    const auto& route = race.route;
    const size_t n = route.size();
    auto white = Lit(Color{0.92f, 0.92f, 0.9f, 1}), red = Lit(Color{0.8f, 0.1f, 0.08f, 1});
    auto kerb = Lit(Color{0.62f, 0.62f, 0.6f, 1});
    auto rail = Lit(look.trackInfo.night ? Color{0.45f, 0.47f, 0.5f, 1} : Color{0.82f, 0.82f, 0.8f, 1});
    const float barrier = BarrierOffset(race.trackInfo[0]);
    for (size_t i = 0; i < n; ++i) {
        const TrackFrame& a = route[i];
        const TrackFrame& b = route[(i + 1) % n];
        const Vector3 mid = (a.pos + b.pos) * 0.5f;
        const float yaw = Yaw(b.pos - a.pos), len = Vector3::Distance(a.pos, b.pos);
        if (i % 4 == 0) d.Box(white, mid + Vector3{0, 0.012f, 0}, {0.18f, 0.02f, len * 1.6f}, yaw);
        const float turn = Vector3::Dot(route[(i + 3) % n].dir, route[(i + n - 3) % n].right);
        const bool corner = std::fabs(turn) > 0.12f;
        for (float side : {-1.0f, 1.0f}) {
            const Vector3 right = (a.right + b.right).Normalized();
            if (!AtJunction(look, a.along, side, 7)) {
                const Vector3 at = mid + right * (side * (race.roadWidth * 0.5f + 0.25f));
                d.Box(corner ? ((i / 2) % 2 ? red : white) : kerb, at + Vector3{0, 0.06f, 0},
                      {0.5f, 0.14f, len + 0.05f}, yaw);
            }
            if (AtJunction(look, a.along, side, 7)) continue;
            const Vector3 pa = a.pos + a.right * (side * (barrier + 0.3f)),
                          pb = b.pos + b.right * (side * (barrier + 0.3f));
            const Matrix4x4 m = Matrix4x4::TRS((pa + pb) * 0.5f + Vector3{0, 0.55f, 0},
                                               Quaternion::LookRotation((pb - pa).Normalized()), {1, 1, 1});
            barrierMesh.Append(meshgen::Box({0.6f, 1.1f, Vector3::Distance(pa, pb) + 0.3f}), m);
        }
    }
    GameObject* wall = GameObject::Create("Barriers", d.root());
    auto* c = wall->AddComponent<Collider>();
    c->SetMesh(std::make_shared<MeshData>(barrierMesh));
    c->layer = Layer::Barrier;
    c->friction = 0.3f;
    AddMeshRenderer(wall, Mesh::Create(barrierMesh), rail);
}

// Side streets: a stub of road off the course, closed by a wall, with a traffic light on the corner.
void Junctions(const TrackLook& look, const StreetRace& race, Dresser& d) {
    auto asphalt = Lit(Color{look.tarmac.r * 0.9f, look.tarmac.g * 0.9f, look.tarmac.b * 0.9f, 1});
    auto wall = Lit(Color{0.5f, 0.48f, 0.45f, 1}), pole = Lit(Color{0.15f, 0.16f, 0.18f, 1});
    auto red = Glow(Color{1, 0.15f, 0.1f, 1}), green = Glow(Color{0.2f, 1, 0.4f, 1});
    for (const Junction& j : look.junctions) {
        const TrackFrame& f = FrameAt(race.route, j.along);
        const Vector3 out = f.right * j.side;
        const float yaw = Yaw(out);
        const float start = race.roadWidth * 0.5f, length = 36;
        d.Box(asphalt, f.pos + out * (start + length * 0.5f) + Vector3{0, -0.01f, 0}, {10, 0.04f, length}, yaw);
        d.Solid(wall, f.pos + out * (start + length) + Vector3{0, 1.2f, 0}, {12, 2.4f, 0.8f}, yaw);
        const Vector3 corner = f.pos + out * (start + 1.2f) + f.dir * 6.5f;
        d.Box(pole, corner + Vector3{0, 2.2f, 0}, {0.18f, 4.4f, 0.18f});
        d.Box(pole, corner + Vector3{0, 4.2f, 0}, {0.4f, 1.1f, 0.35f}, Yaw(f.dir));
        d.Box(red, corner + Vector3{0, 4.5f, 0} - f.dir * 0.2f, {0.22f, 0.22f, 0.05f}, Yaw(f.dir));
        d.Box(green, corner + Vector3{0, 3.9f, 0} - f.dir * 0.2f, {0.22f, 0.22f, 0.05f}, Yaw(f.dir));
    }
}

// Lamps on alternate sides along the pavements; at night each one lights the road beneath.
void Lamps(const TrackLook& look, const StreetRace& race, Dresser& d) {
    auto metal = Lit(Color{0.2f, 0.21f, 0.23f, 1});
    const Color warm = look.trackInfo.night ? Color{1, 0.82f, 0.55f, 1} : Color{0.85f, 0.85f, 0.8f, 1};
    auto head = Glow(warm);
    const float length = RouteLength(race.route);
    int k = 0;
    for (float a = 20; a < length - 10; a += look.lampSpacing, ++k) {
        const float side = k % 2 ? 1.0f : -1.0f;
        if (AtJunction(look, a, side, 12)) continue;
        const TrackFrame& f = FrameAt(race.route, a);
        const Vector3 base = f.pos + f.right * (side * (race.roadWidth * 0.5f + kPavementWidth - 0.5f));
        d.Box(metal, base + Vector3{0, 3.5f, 0}, {0.16f, 7.0f, 0.16f});
        const Vector3 arm = base - f.right * (side * 1.4f) + Vector3{0, 7.0f, 0};
        d.Box(metal, (base + arm) * 0.5f + Vector3{0, 3.5f, 0}, {0.1f, 0.1f, 2.8f}, Yaw(f.right));
        d.Box(head, arm + Vector3{0, -0.12f, 0}, {0.5f, 0.12f, 0.9f}, Yaw(f.right));
        if (look.trackInfo.night) {
            GameObject* lamp = GameObject::Create("StreetLamp", d.root());
            lamp->transform()->SetPosition(arm + Vector3{0, -0.6f, 0});
            dragstrip::Lamp(lamp, warm, 1.6f, 22);
        }
    }
}

// The chequered line across the road and the gantry over it, and the grid boxes behind.
void StartFinish(const StreetRace& race, Dresser& d) {
    const TrackFrame& f = race.route.front();
    auto white = Lit(Color{0.95f, 0.95f, 0.95f, 1}), black = Lit(Color{0.05f, 0.05f, 0.05f, 1});
    auto frame = Lit(Color{0.85f, 0.12f, 0.1f, 1}), banner = Glow(Color{1, 0.45f, 0.05f, 1});
    const float yaw = Yaw(f.dir), w = race.roadWidth;
    const int squares = 14;
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < squares; ++i) {
            const float x = -w * 0.5f + (i + 0.5f) * w / squares;
            d.Box((i + row) % 2 ? white : black,
                  f.pos + f.right * x + f.dir * ((row - 0.5f) * w / squares) + Vector3{0, 0.015f, 0},
                  {w / squares, 0.02f, w / squares}, yaw);
        }
    const float span = BarrierOffset(*race.trackInfo) + 0.8f;
    for (float side : {-1.0f, 1.0f})
        d.Solid(frame, f.pos + f.right * (side * span) + Vector3{0, 3.5f, 0}, {0.6f, 7, 0.6f}, yaw);
    d.Box(frame, f.pos + Vector3{0, 7.2f, 0}, {span * 2 + 0.6f, 0.9f, 0.7f}, yaw);
    d.Box(banner, f.pos + Vector3{0, 7.2f, 0} - f.dir * 0.38f, {span * 2 - 2, 0.5f, 0.05f}, yaw);
    for (int slot = 0; slot < 2; ++slot) {
        const TrackFrame& g = FrameAt(race.route, 14.0f);
        const Vector3 at = g.pos + g.right * (slot ? 3.2f : -3.2f) - g.dir * 2.6f;
        d.Box(white, at + Vector3{0, 0.013f, 0}, {2.6f, 0.02f, 0.2f}, yaw);
    }
}

// The chooser's two buttons: each stores its scheme and hands the choice to the start.
void ControlChoices(const StreetRace& race) {
    for (const char* name : {"ButtonsChoice", "TiltChoice"}) {
        Transform* t = race.controlsMenu->transform()->Find(std::string("Card/") + name);
        if (!t) continue;
        auto* choice = t->gameObject()->AddComponent<ChangeControls>();
        choice->isTilt = std::string(name) == "TiltChoice";
        choice->Starter = race.starterObject;
        choice->parm = 0;
        t->gameObject()->GetComponent<Button>()->AddOnClick(t->gameObject(), "OnClick");
    }
}

}  // namespace

StreetRace BuildTrack(const TrackLook& look) {
    EnsureAdObject();
    EnsureRewardSystem();
    Environment(look);
    StreetRace race = BuildStreetRace(look.trackInfo);
    auto* go = race.raceStart->gameObject()->AddComponent<RaceContinue>();
    go->isDrag = false;
    go->myMain = race.introPanel;
    go->myStarter = race.starterObject;
    race.raceStart->AddOnClick(race.raceStart->gameObject(), "OnClick");
    ControlChoices(race);
    Dresser dresser(race.world);
    MeshData barriers;
    Road(look, race, race.world);
    Edges(look, race, dresser, barriers);
    Junctions(look, race, dresser);
    Lamps(look, race, dresser);
    StartFinish(race, dresser);
    if (look.surroundings) look.surroundings(dresser, race);
    dresser.Flush();
    return race;
}

}  // namespace sl::streettrack
