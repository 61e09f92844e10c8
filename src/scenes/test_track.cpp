// "TestTrack": a closed street circuit for trying the cars. The player drives with the arrows or WASD
// (space boosts, R puts the car back on its wheels, Tab changes the handling) or a gamepad; two AI cars
// race round the waypoint chain. The start line is a trigger that counts the player's laps.

#include "scenes/test_track.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/reflection.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/procedural_mesh.h"
#include "platform/render/procedural_texture.h"
#include "platform/render/render_settings.h"
#include "platform/render/texture.h"
#include "platform/ui/label.h"
#include "platform/ui/layout.h"
#include "platform/ui/sprite.h"
#include "platform/vehicle/ai_driver.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/chase_camera.h"
#include "platform/vehicle/street_car.h"

#include <cmath>
#include <memory>
#include <string>

namespace sl {
namespace {

constexpr int kSamples = 160;
constexpr int kWaypointEvery = 4;
constexpr float kLaneOffset = 3.3f;
constexpr float kBoost = 2.2f;

// Keyboard extras on the test track: space boosts, R rights the car, Tab tries the next handling preset.
class TestTrackDriverAids : public Component {
    SL_COMPONENT(TestTrackDriverAids)
public:
    void Update() override {
        auto* car = GetComponent<CarController>();
        if (!car) return;
        car->boostInput = Input::GetKey(Key::Space) || Input::GetPadButton(PadButton::RightShoulder) ? kBoost : 1.0f;
        if (Input::GetKeyDown(Key::R) || Input::GetPadButtonDown(PadButton::Y)) gameObject()->SendMessage("ResetCar");
        if (Input::GetKeyDown(Key::Tab) || Input::GetPadButtonDown(PadButton::Back)) {
            auto& settings = VehicleSettings::Instance();
            settings.handlingPreset = static_cast<HandlingPreset>((static_cast<int>(settings.handlingPreset) + 1) % 3);
        }
    }
};

// The start line: counts the player's laps.
class TestTrackLapLine : public Component {
    SL_COMPONENT(TestTrackLapLine)
public:
    int laps = 0;
    void OnTriggerEnter(const Collider& other) override {
        if (other.tag() != "PlayerCar") return;
        ++laps;
        Log::Info("TestTrack: lap " + std::to_string(laps));
    }
};

// The speed, the lap and the handling preset in the corner; the keys along the top.
class TestTrackHud : public Component {
    SL_COMPONENT(TestTrackHud)
public:
    Ref<CarController> car;
    Ref<TestTrackLapLine> line;
    Ref<Label> speed, lap, handling;
    void LateUpdate() override {
        if (CarController* c = car.Get(); c && speed)
            speed->text = std::to_string(static_cast<int>(c->currentSpeed + 0.5f));
        if (TestTrackLapLine* l = line.Get(); l && lap) lap->text = "LAP " + std::to_string(l->laps + 1);
        if (handling) handling->text = HandlingPresetName(VehicleSettings::Instance().handlingPreset);
    }
};

}  // namespace

SL_REGISTER(TestTrackHud)
void TestTrackHud::Reflect(ClassInfo<TestTrackHud>& c) { c.Name("TestTrackHud"); }
SL_REGISTER(TestTrackDriverAids)
void TestTrackDriverAids::Reflect(ClassInfo<TestTrackDriverAids>& c) { c.Name("TestTrackDriverAids"); }
SL_REGISTER(TestTrackLapLine)
void TestTrackLapLine::Reflect(ClassInfo<TestTrackLapLine>& c) {
    c.Name("TestTrackLapLine").Field("laps", &TestTrackLapLine::laps);
}

std::vector<Vector3> TestTrackCentreLine() {
    std::vector<Vector3> pts;
    pts.reserve(kSamples);
    for (int i = 0; i < kSamples; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / kSamples;
        const float r = 130.0f + 30.0f * std::sin(2.0f * a) + 18.0f * std::cos(3.0f * a + 0.5f);
        pts.push_back({r * std::cos(a) * 1.15f, 0.0f, r * std::sin(a) * 0.85f});
    }
    return pts;
}

namespace {

struct Frame {
    Vector3 pos, dir, right;  // right points out of the loop's interior or into it, see `outward`
};

std::vector<Frame> Frames(const std::vector<Vector3>& pts) {
    std::vector<Frame> f(pts.size());
    const size_t n = pts.size();
    for (size_t i = 0; i < n; ++i) {
        const Vector3 d = (pts[(i + 1) % n] - pts[(i + n - 1) % n]).Normalized();
        f[i] = {pts[i], d, Vector3::Cross(Vector3::Up(), d).Normalized()};
    }
    return f;
}

GameObject* Visual(const std::string& name, GameObject* parent, const MeshData& mesh,
                   const std::shared_ptr<Material>& mat, Vector3 pos = {}, Quaternion rot = {}) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(pos);
    go->transform()->SetLocalRotation(rot);
    AddMeshRenderer(go, Mesh::Create(mesh), mat);
    return go;
}

void StaticMesh(GameObject* go, const MeshData& mesh, Layer layer, float friction) {
    auto* c = go->AddComponent<Collider>();
    c->SetMesh(std::make_shared<MeshData>(mesh));
    c->layer = layer;
    c->friction = friction;
}

void BuildEnvironment(bool visuals) {
    RenderSettings::ambientLight = {0.45f, 0.47f, 0.52f, 1};
    RenderSettings::skyTopColor = {0.22f, 0.45f, 0.82f, 1};
    RenderSettings::skyHorizonColor = {0.72f, 0.82f, 0.92f, 1};
    RenderSettings::groundColor = {0.3f, 0.34f, 0.25f, 1};
    RenderSettings::fog = true;
    RenderSettings::fogMode = FogMode::ExponentialSquared;
    RenderSettings::fogColor = {0.72f, 0.8f, 0.9f, 1};
    RenderSettings::fogDensity = 0.0035f;

    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles({50, -30, 0});
    auto* light = sun->AddComponent<Light>();
    light->color = {1.0f, 0.96f, 0.88f, 1};
    light->intensity = 1.1f;

    // The ground all round, slightly below the road, so that a car that leaves the road still stands.
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->SetPosition({0, -0.03f, 0});
    const MeshData plane = meshgen::Plane(1400, 1400, 140);
    StaticMesh(ground, plane, Layer::Default, 0.8f);
    if (visuals) {
        auto grass = Material::Create(ShaderKind::Lit, {0.33f, 0.5f, 0.24f, 1});
        grass->SetTexture("_MainTex", Texture::FromImage(texgen::Asphalt(128, {0.55f, 0.7f, 0.45f, 1}, 3)));
        AddMeshRenderer(ground, Mesh::Create(plane), grass);
    }
}

void BuildCircuit(const std::vector<Frame>& frames, bool visuals) {
    std::vector<Vector3> pts;
    for (const Frame& f : frames) pts.push_back(f.pos);
    GameObject* track = GameObject::Create("Track");

    GameObject* road = GameObject::Create("Road", track);
    const MeshData roadMesh = meshgen::RoadStrip(pts, kTestTrackRoadWidth, true);
    StaticMesh(road, roadMesh, Layer::Road, 1.0f);
    if (visuals) {
        auto asphalt = Material::Create(ShaderKind::Lit, {1, 1, 1, 1});
        asphalt->SetTexture("_MainTex", Texture::FromImage(texgen::Asphalt(256, {0.24f, 0.24f, 0.26f, 1}, 11)));
        asphalt->SetFloat("_Glossiness", 0.15f);
        AddMeshRenderer(road, Mesh::Create(roadMesh), asphalt);
    }

    // Barriers on both sides, one mesh for drawing and colliding.
    MeshData barriers;
    const size_t n = frames.size();
    for (size_t i = 0; i < n; ++i) {
        const Frame& a = frames[i];
        const Frame& b = frames[(i + 1) % n];
        for (float side : {-1.0f, 1.0f}) {
            const Vector3 pa = a.pos + a.right * (side * (kTestTrackBarrierOffset + 0.3f));
            const Vector3 pb = b.pos + b.right * (side * (kTestTrackBarrierOffset + 0.3f));
            const Vector3 seg = pb - pa;
            const Matrix4x4 m = Matrix4x4::TRS((pa + pb) * 0.5f + Vector3{0, 0.55f, 0},
                                               Quaternion::LookRotation(seg.Normalized()), {1, 1, 1});
            barriers.Append(meshgen::Box({0.6f, 1.1f, seg.Length() + 0.35f}), m);
        }
    }
    GameObject* wall = GameObject::Create("Barriers", track);
    StaticMesh(wall, barriers, Layer::Barrier, 0.3f);
    if (visuals) {
        auto concrete = Material::Create(ShaderKind::Lit, {0.78f, 0.78f, 0.76f, 1});
        AddMeshRenderer(wall, Mesh::Create(barriers), concrete);

        // Red and white kerbs along both edges, and the start line.
        MeshData red, white;
        for (size_t i = 0; i < n; ++i) {
            const Frame& a = frames[i];
            const Frame& b = frames[(i + 1) % n];
            for (float side : {-1.0f, 1.0f}) {
                for (int half = 0; half < 2; ++half) {
                    const float t0 = half * 0.5f, t1 = t0 + 0.5f;
                    const Vector3 pa =
                        Vector3::Lerp(a.pos, b.pos, t0) +
                        Vector3::Lerp(a.right, b.right, t0) * (side * (kTestTrackRoadWidth * 0.5f + 0.5f));
                    const Vector3 pb =
                        Vector3::Lerp(a.pos, b.pos, t1) +
                        Vector3::Lerp(a.right, b.right, t1) * (side * (kTestTrackRoadWidth * 0.5f + 0.5f));
                    const Vector3 seg = pb - pa;
                    const Matrix4x4 m = Matrix4x4::TRS((pa + pb) * 0.5f + Vector3{0, 0.02f, 0},
                                                       Quaternion::LookRotation(seg.Normalized()), {1, 1, 1});
                    ((i * 2 + half) % 2 == 0 ? red : white).Append(meshgen::Box({1.0f, 0.04f, seg.Length()}), m);
                }
            }
        }
        GameObject* kerbs = GameObject::Create("Kerbs", track);
        Visual("KerbRed", kerbs, red, Material::Create(ShaderKind::Lit, {0.8f, 0.1f, 0.08f, 1}));
        Visual("KerbWhite", kerbs, white, Material::Create(ShaderKind::Lit, {0.92f, 0.92f, 0.9f, 1}));
        Visual("StartLine", track, meshgen::Box({kTestTrackRoadWidth, 0.02f, 1.2f}),
               Material::Create(ShaderKind::Unlit, {0.95f, 0.95f, 0.95f, 1}), frames[0].pos + Vector3{0, 0.015f, 0},
               Quaternion::LookRotation(frames[0].dir));
    }

    GameObject* line = GameObject::Create("Lap Line", track);
    line->transform()->SetPosition(frames[0].pos + Vector3{0, 1.5f, 0});
    line->transform()->SetRotation(Quaternion::LookRotation(frames[0].dir));
    auto* trigger = line->AddComponent<Collider>();
    trigger->SetBox({kTestTrackRoadWidth + 4.0f, 3.0f, 1.0f});
    trigger->isTrigger = true;
    trigger->layer = Layer::Trigger;
    line->AddComponent<TestTrackLapLine>();

    // The waypoint chain, each facing the next.
    GameObject* container = GameObject::Create("WayPoint Container");
    for (size_t i = 0; i < n; i += kWaypointEvery) {
        GameObject* wp = GameObject::Create("WayPoint " + std::to_string(i / kWaypointEvery), container);
        wp->transform()->SetPosition(frames[i].pos);
        wp->transform()->SetRotation(Quaternion::LookRotation(frames[i].dir));
    }
}

float DistanceToTrack(Vector3 p, const std::vector<Frame>& frames) {
    float best = 1e9f;
    for (const Frame& f : frames) best = std::min(best, Vector3::Distance(Vector3{p.x, 0, p.z}, f.pos));
    return best;
}

void BuildScenery(const std::vector<Frame>& frames) {
    GameObject* scenery = GameObject::Create("Scenery");
    auto facade = Material::Create(ShaderKind::Lit, {1, 1, 1, 1});
    facade->SetTexture(
        "_MainTex", Texture::FromImage(texgen::Facade(128, 128, 4, 4, {0.62f, 0.58f, 0.52f, 1}, {0.2f, 0.26f, 0.34f, 1},
                                                      {0.9f, 0.85f, 0.6f, 1}, 0.1f)));
    facade->SetTextureScale("_MainTex", {0.25f, 0.25f});
    auto facadeDark = Material::Create(ShaderKind::Lit, {0.7f, 0.72f, 0.8f, 1});
    facadeDark->SetTexture("_MainTex", facade->GetTexture("_MainTex"));
    facadeDark->SetTextureScale("_MainTex", {0.25f, 0.25f});
    auto trunk = Material::Create(ShaderKind::Lit, {0.36f, 0.25f, 0.16f, 1});
    auto crown = Material::Create(ShaderKind::Lit, {0.18f, 0.42f, 0.16f, 1});
    const MeshData trunkMesh = meshgen::Cylinder(0.28f, 3.0f, 10);
    const MeshData crownMesh = meshgen::Sphere(2.2f, 12);
    auto solid = [](GameObject* go, Vector3 size, Vector3 centre) {
        auto* c = go->AddComponent<Collider>();
        c->SetBox(size, centre);
        c->layer = Layer::Prop;
    };

    const size_t n = frames.size();
    for (size_t i = 0; i < n; i += 5) {
        const Frame& f = frames[i];
        // Outside the loop: the right-hand side pointing away from the middle of the circuit.
        const Vector3 out = Vector3::Dot(f.right, f.pos) > 0 ? f.right : -f.right;
        const float setback = 26.0f + static_cast<float>((i * 37) % 17);
        const Vector3 at = f.pos + out * setback;
        if (DistanceToTrack(at, frames) < 22.0f) continue;
        const float w = 12.0f + static_cast<float>((i * 13) % 9), d = 10.0f + static_cast<float>((i * 7) % 6);
        const float h = 9.0f + static_cast<float>((i * 29) % 6) * 4.0f;
        GameObject* b = Visual("Building", scenery, meshgen::Building(w, d, h), i % 2 ? facade : facadeDark, at,
                               Quaternion::LookRotation(f.dir));
        solid(b, {w, h, d}, {0, h * 0.5f, 0});
    }
    for (size_t i = 2; i < n; i += 3) {
        const Frame& f = frames[i];
        const Vector3 in = Vector3::Dot(f.right, f.pos) > 0 ? -f.right : f.right;
        const float setback = 14.0f + static_cast<float>((i * 11) % 13);
        const Vector3 at = f.pos + in * setback;
        if (DistanceToTrack(at, frames) < 13.0f) continue;
        GameObject* tree = Visual("Tree", scenery, trunkMesh, trunk, at + Vector3{0, 1.5f, 0});
        Visual("Crown", tree, crownMesh, crown, {0, 2.6f, 0});
        solid(tree, {0.6f, 3.0f, 0.6f}, {});
    }
}

}  // namespace

void BuildTestTrack(const TestTrackOptions& options) {
    const std::vector<Frame> frames = Frames(TestTrackCentreLine());
    BuildEnvironment(options.visuals);
    BuildCircuit(frames, options.visuals);
    if (options.visuals) BuildScenery(frames);

    // The grid: the AI cars two car lengths apart on alternate lanes, the player behind them.
    const int n = static_cast<int>(frames.size());
    auto slot = [&](int index, float lane) {
        const Frame& f = frames[((n - 3 - index * 2) % n + n) % n];
        return std::pair{f.pos + f.right * lane, Quaternion::LookRotation(f.dir)};
    };
    GameObject* follow = nullptr;
    if (options.playerCar) {
        auto [pos, rot] = slot(options.aiCars, options.aiCars % 2 == 0 ? kLaneOffset : -kLaneOffset);
        StreetCarOptions desc;
        desc.name = "Player Car";
        desc.rootTag = "Player";
        desc.bodyTag = "PlayerCar";
        desc.position = pos;
        desc.rotation = rot;
        desc.maxSpeed = 210;
        desc.paint = {0.85f, 0.08f, 0.1f, 1};
        desc.visuals = options.visuals;
        follow = BuildStreetCar(desc);
        follow->AddComponent<TestTrackDriverAids>();
    }
    const Color paints[] = {
        {0.1f, 0.3f, 0.85f, 1}, {0.95f, 0.75f, 0.1f, 1}, {0.15f, 0.7f, 0.3f, 1}, {0.9f, 0.9f, 0.92f, 1}};
    for (int i = 0; i < options.aiCars; ++i) {
        auto [pos, rot] = slot(i, (i % 2 == 0) ? kLaneOffset : -kLaneOffset);
        StreetCarOptions desc;
        desc.name = "AI Car " + std::to_string(i + 1);
        desc.rootTag = "Enemy";
        desc.bodyTag = "EnemyCar";
        desc.position = pos;
        desc.rotation = rot;
        desc.maxSpeed = 175.0f + static_cast<float>(i % 3) * 10.0f;
        desc.paint = paints[i % 4];
        desc.visuals = options.visuals;
        desc.aiDriven = true;
        GameObject* car = BuildStreetCar(desc);
        if (!follow) follow = car;
    }

    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    auto* camera = cam->AddComponent<Camera>();
    camera->clearFlags = CameraClear::Skybox;
    camera->farClipPlane = 900;
    cam->AddComponent<ChaseCamera>()->SetTarget(follow);

    if (options.visuals && options.playerCar) {
        Sprite* panel = ui::MakePanel(nullptr, "Speed Panel", ui::At(24, 24, 220, 120).Anchor({0, 1}));
        auto* hud = panel->gameObject()->AddComponent<TestTrackHud>();
        hud->car = Ref<CarController>(follow->GetComponent<CarController>());
        hud->line = Ref<TestTrackLapLine>(Find("Lap Line")->GetComponent<TestTrackLapLine>());
        hud->speed = Ref<Label>(
            ui::MakeLabel(panel, "Speed", ui::At(16, 8, 130, 64), "0", 56, ui::style::kText, TextAlign::Right));
        ui::MakeLabel(panel, "Unit", ui::At(152, 36, 60, 30), "km/h", ui::style::kSmallSize, ui::style::kText,
                      TextAlign::Left);
        hud->lap = Ref<Label>(ui::MakeLabel(panel, "Lap", ui::At(16, 78, 90, 30), "LAP 1", ui::style::kSmallSize,
                                            ui::style::kText, TextAlign::Left));
        hud->handling = Ref<Label>(ui::MakeLabel(panel, "Handling", ui::At(104, 78, 104, 30), "", ui::style::kSmallSize,
                                                 ui::style::kText, TextAlign::Right));
        Label* keys =
            ui::MakeLabel(nullptr, "Keys", ui::At(0, 16, 900, 30).Anchor({0.5f, 0}),
                          "ARROWS / WASD drive   SPACE boost   R reset   TAB handling", ui::style::kSmallSize);
        keys->shadow = true;
    }
}

namespace {
SceneRegistrar reg("TestTrack", [] { BuildTestTrack({}); });
}

}  // namespace sl
