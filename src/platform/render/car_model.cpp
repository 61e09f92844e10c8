/*
 * Assembles a car from meshes, materials and game objects. BuildCarModel makes the body, then the
 * ground shadow and the wheels, and finally fills car.mounts with the places where further parts
 * fit. The shell and the lines used for placing come from the same shape, so lamps, bumpers and
 * mounts sit against the skin. Wheels and shadow hang from the root and not from the body, so
 * moving the body alone leaves them on the ground. AddNightLights needs a finished model, as it
 * reads the body and the mounts.
 */
#include "platform/render/car_model.h"

#include "platform/core/game_object.h"
#include "platform/render/light.h"
#include "platform/render/mesh_cache.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/procedural_mesh.h"
#include "platform/render/procedural_texture.h"
#include "platform/render/texture.h"

#include <cmath>
#include <optional>

namespace sl {
namespace {

// One shadow picture for every car (made on first use on the main thread; the cars hold it).
std::shared_ptr<Texture> SharedShadowTexture() {
    // A weak pointer doesn't keep the picture alive: once the last holder is gone it is freed, and
    // the next car makes it again.
    static std::weak_ptr<Texture> kept;
    std::shared_ptr<Texture> t = kept.lock();
    if (!t) kept = t = Texture::FromImage(texgen::SoftShadow(64));
    return t;
}

struct BodyMeshes {
    std::shared_ptr<Mesh> paint, glass, trim, taillights;
};

// The body's meshes, shared through the open mesh cache between the cars of one shape; the body is
// lofted once, on the first miss.
BodyMeshes SharedBody(const CarBodyShape& s) {
    std::optional<CarBodyMeshes> built;
    // Lofting waits for the first call and its result serves the later ones, so four misses cost
    // one loft and four hits none. The reference stays valid until SharedBody returns.
    auto body = [&]() -> const CarBodyMeshes& {
        if (!built) built = BuildCarBody(s);
        return *built;
    };
    MeshCache* cache = MeshCache::Current();
    // With no cache open there is nothing to share through, so this car gets meshes of its own.
    if (!cache) {
        const CarBodyMeshes& b = body();
        return {Mesh::Create(b.paint), Mesh::Create(b.glass), Mesh::Create(b.trim), Mesh::Create(b.taillights)};
    }
    // The key must hold every field that affects the loft; one left out would give two different
    // shapes the same mesh. Paint isn't part of it, so cars of different colours share a body.
    std::string key = "car body";
    for (float f : {s.length, s.width, s.height, s.wheelRadius, s.wheelBase, s.axleShift, s.noseHeight, s.hood, s.rake,
                    s.roof, s.rearRake, s.deckHeight, s.belt, s.tumblehome, s.flare, s.noseRound})
        meshkey::Append(key, f);
    meshkey::Append(key, s.bed);
    return {cache->Get(key + " paint", [&] { return body().paint; }),
            cache->Get(key + " glass", [&] { return body().glass; }),
            cache->Get(key + " trim", [&] { return body().trim; }),
            cache->Get(key + " lights", [&] { return body().taillights; })};
}

}  // namespace

CarModel BuildCarModel(const std::string& name, GameObject* parent, const CarModelStyle& s) {
    MeshCache shared;  // the four wheels, mirrors and lights share their meshes
    CarModel car;
    car.root = GameObject::Create(name, parent);
    // The paint and rim materials are made for this car and returned in the model, so recolouring
    // them leaves other cars alone.
    car.bodyMaterial = Material::Create(ShaderKind::CarPaint, s.paint);
    car.bodyMaterial->name = name + " paint";
    car.bodyMaterial->SetFloat("_RefIntensity", 1.02f);
    car.rimMaterial = Material::Create(ShaderKind::Rim, s.rim);
    car.rimMaterial->name = name + " rims";
    auto glass = Material::Create(ShaderKind::CarPaint, s.glass);
    glass->SetFloat("_RefIntensity", 1.4f);
    auto trim = Material::Create(ShaderKind::Lit, Color(0.05f, 0.05f, 0.055f));
    trim->SetFloat("_Glossiness", 0.35f);
    auto tyre = Material::Create(ShaderKind::Lit, Color(0.07f, 0.07f, 0.075f));
    tyre->SetFloat("_Glossiness", 0.05f);
    auto headlight = Material::Create(ShaderKind::Unlit, Color(1.0f, 0.97f, 0.88f));
    auto taillight = Material::Create(ShaderKind::Unlit, Color(0.9f, 0.04f, 0.05f));
    auto disc = Material::Create(ShaderKind::Lit, Color(0.42f, 0.42f, 0.44f));
    disc->SetFloat("_Glossiness", 0.6f);
    auto calliper = Material::Create(ShaderKind::Lit, Color(0.75f, 0.1f, 0.08f));
    calliper->SetFloat("_Glossiness", 0.5f);

    const float W = s.width, R = s.wheelRadius;
    const BodyMeshes shell = SharedBody(s);
    // BodyMeshes carries no lines, and a cache hit builds no body, so they are worked out
    // separately.
    const CarBodyLines b = BodyLines(s);

    car.body = GameObject::Create("Body", car.root);
    CreateMeshObject("Shell", car.body, shell.paint, car.bodyMaterial, {});
    CreateMeshObject("Glass", car.body, shell.glass, glass, {});
    CreateMeshObject("Trim", car.body, shell.trim, trim, {});
    CreateMeshObject("Taillights", car.body, shell.taillights, taillight, {});
    const float hz = s.length * 0.5f, c = b.clearance;
    // Worked out for a bare body too, because the mounts report the lamps' place and size to
    // whoever fits them.
    const Vector3 lamp{W * 0.22f, 0.08f, 0.12f};
    const float lampS = 0.16f, lampY = b.topAt(hz - lampS) - 0.05f;
    // Puts the lamp's outer edge 10 cm inside the flank. At the default size without flare, the
    // half width there is 0.882 and the lamp 0.407 wide, giving 0.58.
    const float lampX = b.halfWidthAt(hz - lampS) - 0.1f - lamp.x * 0.5f;
    // Bumpers, grille and lights, and the rest a bare body leaves to its fitter.
    if (!s.bareBody) {
        CreateMeshObject("FrontBumper", car.body, SharedMesh(meshgen::RoundedBox, {W * 0.96f, 0.2f, 0.2f}, 0.08f, 3),
                         trim, {0, c + 0.1f, hz - 0.1f});
        CreateMeshObject("RearBumper", car.body, SharedMesh(meshgen::RoundedBox, {W * 0.96f, 0.2f, 0.2f}, 0.08f, 3),
                         trim, {0, c + 0.1f, -hz + 0.1f});
        CreateMeshObject("Grille", car.body, SharedMesh(meshgen::RoundedBox, {W * 0.4f, 0.12f, 0.06f}, 0.02f, 2), trim,
                         {0, c + 0.3f, hz - 0.02f});
        for (float side : {-1.0f, 1.0f}) {
            bool left = side < 0;
            CreateMeshObject(left ? "HeadlightL" : "HeadlightR", car.body,
                             SharedMesh(meshgen::RoundedBox, lamp, 0.03f, 2), headlight,
                             {side * lampX, lampY, hz - lampS}, {-20, 0, 0});
            // Centred between the axles: a shift of theirs moves the skirt by the same amount.
            CreateMeshObject(left ? "SkirtL" : "SkirtR", car.body,
                             SharedMesh(meshgen::RoundedBox, {0.06f, 0.12f, s.wheelBase * s.length * 0.62f}, 0.03f, 2),
                             trim, {side * W * 0.5f, c + 0.05f, s.axleShift});
        }
    }
    if (s.spoiler && !s.bareBody) {
        CreateMeshObject("Spoiler", car.body, SharedMesh(meshgen::RoundedBox, {W * 0.9f, 0.05f, 0.3f}, 0.02f, 2),
                         car.bodyMaterial, {0, b.tailY + 0.26f, -hz + 0.2f}, {-6, 0, 0});
        for (float side : {-1.0f, 1.0f})
            CreateMeshObject("SpoilerStand", car.body, SharedMesh(meshgen::Box, {0.05f, 0.26f, 0.1f}), trim,
                             {side * W * 0.3f, b.tailY + 0.12f, -hz + 0.22f});
    }
    // BodyLines sets the width, and the wells in the trim are cut to it.
    const float tyreWidth = b.tyreWidth;

    // Wheels: tyre and rim on one object that spins about its x axis, the brake disc and its
    // calliper behind the spokes.
    std::shared_ptr<Mesh> tyreMesh = SharedMesh(meshgen::Wheel, R, tyreWidth, R * 0.68f, 28);
    // The rim's radius is the R * 0.68 also given to the tyre, so the two meet; the disc at R *
    // 0.5 fits inside them.
    std::shared_ptr<Mesh> rimMesh = SharedMesh(meshgen::Rim, R * 0.68f, tyreWidth * 0.8f, s.rimSpokes);
    std::shared_ptr<Mesh> discMesh = SharedMesh(meshgen::Cylinder, R * 0.5f, 0.03f, 20);
    std::shared_ptr<Mesh> calliperMesh = SharedMesh(meshgen::RoundedBox, {0.07f, R * 0.3f, R * 0.42f}, 0.02f, 2);
    // A soft shadow on the ground under the body, whatever the quality (the sun's shadows come on High).
    auto shadow = Material::Create(ShaderKind::Unlit, Color{1, 1, 1, 0.8f});
    shadow->blend = BlendMode::Transparent;
    shadow->SetTexture("_MainTex", SharedShadowTexture());
    // Two centimetres above the ground keep the shadow from flickering against it.
    CreateMeshObject("ContactShadow", car.root, SharedMesh(meshgen::Plane, W * 1.25f, s.length * 1.12f, 1.0f), shadow,
                     {0, 0.02f, 0});
    // The order gives side and axle: even indices are left, the first two front. car.wheels and
    // car.wheelSpins keep the same order.
    const char* names[] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    for (int i = 0; i < 4; ++i) {
        float side = (i % 2 == 0) ? -1.0f : 1.0f;
        float z = i < 2 ? b.frontAxleZ : b.rearAxleZ;
        GameObject* wheel = GameObject::Create(names[i], car.root);
        // The tyre's middle sits 0.42 of its width inside the flared flank, so its outer side
        // stands out by the other 0.08: about 2 cm for a wheel radius of 0.34.
        wheel->transform()->SetLocalPosition({side * (W * 0.5f + s.flare - tyreWidth * 0.42f), R, z});
        // The rim's face looks outwards on both sides.
        if (side < 0) wheel->transform()->SetLocalEulerAngles({0, 180, 0});
        // Because the left wheels are turned round, negative x points inwards on both sides and
        // one set of offsets serves all four. The 90 degrees lay the disc's axis along the axle.
        CreateMeshObject("Disc", wheel, discMesh, disc, {-tyreWidth * 0.12f, 0, 0}, {0, 0, 90});
        CreateMeshObject("Calliper", wheel, calliperMesh, calliper, {-tyreWidth * 0.02f, R * 0.26f, -R * 0.22f},
                         {-35, 0, 0});
        // Rolling turns this child only, so the disc and calliper stay still while the tyre and
        // rim go round. Its x axis points outwards on both sides, so one angle turns left and
        // right wheels opposite ways in the car's frame.
        GameObject* spin = GameObject::Create("Spin", wheel);
        AddMeshRenderer(spin, tyreMesh, tyre);
        // A bare body leaves the rims to its fitter as well, though the rim material is still in
        // the model.
        if (!s.bareBody) CreateMeshObject("Rim", spin, rimMesh, car.rimMaterial, {R * 0.02f, 0, 0});
        car.wheels.push_back(wheel);
        car.wheelSpins.push_back(spin);
    }

    CarMounts& m = car.mounts;
    // The bonnet's straight run from behind the nose to the windscreen's foot.
    const float hoodFrontZ = hz - std::min(0.22f, (hz - b.cowlZ) * 0.2f) - 0.08f, hoodBackZ = b.cowlZ + 0.1f;
    const Vector3 hoodFront{0, b.topAt(hoodFrontZ), hoodFrontZ}, hoodBack{0, b.topAt(hoodBackZ), hoodBackZ};
    m.hood.center = (hoodFront + hoodBack) * 0.5f;
    m.hood.length = hoodFront.z - hoodBack.z;
    // The body's top begins to fall 15 cm inside the flank, so 17 cm each side keeps the panel on
    // the flatter part.
    m.hood.width = (b.halfWidthAt(m.hood.center.z) - 0.17f) * 2;
    // Positive when the bonnet falls towards the nose. The deck's pitch is positive when it falls
    // towards the tail, so the two signs mean opposite tilts.
    m.hood.pitch = std::atan2(hoodBack.y - hoodFront.y, m.hood.length) * kRad2Deg;
    m.roof.center = {0, b.roofY, (b.roofFrontZ + b.roofBackZ) * 0.5f};
    m.roof.length = b.roofFrontZ - b.roofBackZ;
    // 1.9 half widths leave a margin of 5% of the half width at each edge.
    m.roof.width = b.roofHalfWidth * 1.9f;
    const float deckFrontZ = b.deckFrontZ - 0.04f, deckBackZ = std::min(-hz + 0.1f, deckFrontZ - 0.05f);
    const Vector3 deckFront{0, b.topAt(deckFrontZ), deckFrontZ}, deckBack{0, b.topAt(deckBackZ), deckBackZ};
    m.deck.center = (deckFront + deckBack) * 0.5f;
    m.deck.length = deckFront.z - deckBack.z;
    m.deck.width = (b.halfWidthAt(m.deck.center.z) - 0.12f) * 2;
    m.deck.pitch = std::atan2(deckFront.y - deckBack.y, m.deck.length) * kRad2Deg;
    m.headlightLeft = {-lampX, lampY, hz - lampS};
    m.headlightRight = {lampX, lampY, hz - lampS};
    m.headlightSize = lamp;
    m.frontZ = hz;
    m.rearZ = -hz;
    m.bumperY = c + 0.1f;
    m.sillY = c + 0.05f;
    m.halfWidth = W * 0.5f;
    m.wheelRadius = R;
    m.tyreWidth = tyreWidth;
    // Metres here, whereas the shape's wheelBase is a share of the length. The midpoint of the
    // axles gives back the shape's shift.
    m.wheelBase = b.frontAxleZ - b.rearAxleZ;
    m.axleShift = (b.frontAxleZ + b.rearAxleZ) * 0.5f;
    return car;
}

// Each call adds another set, so call it once per car. The lights are children of the body and
// move with it.
void AddNightLights(const CarModel& car) {
    if (!car.body) return;
    const CarMounts& m = car.mounts;
    GameObject* lights = GameObject::Create("NightLights", car.body);
    auto beam = Material::Create(ShaderKind::Unlit, Color{1.0f, 0.93f, 0.75f, 0.09f});
    // Additive blending lets the two faint beams brighten what lies behind them and each other
    // where they cross.
    beam->blend = BlendMode::Additive;
    auto cone = SharedMesh(meshgen::Sphere, 0.5f, 12);
    for (Vector3 at : {m.headlightLeft, m.headlightRight}) {
        GameObject* b = CreateMeshObject("Beam", lights, cone, beam, at + Vector3{0, -0.12f, 2.2f}, {4, 0, 0});
        // Stretches the sphere to ten times as long as it is wide, which makes a beam of it.
        b->transform()->SetLocalScale({0.9f, 0.45f, 9.0f});
    }
    GameObject* road = GameObject::Create("RoadLamp", lights);
    // One point light ahead of the car stands for both headlamps, saving a light per car.
    road->transform()->SetLocalPosition({0, 0.8f, m.frontZ + 4.0f});
    auto* ahead = road->AddComponent<Light>();
    ahead->type = LightType::Point;
    ahead->color = {1.0f, 0.92f, 0.78f, 1};
    ahead->intensity = 2.2f;
    ahead->range = 11;
    GameObject* tail = GameObject::Create("TailGlow", lights);
    // Set behind the tail so that the red falls on the road and on the back of the car.
    tail->transform()->SetLocalPosition({0, m.bumperY + 0.2f, m.rearZ - 1.2f});
    auto* glow = tail->AddComponent<Light>();
    glow->type = LightType::Point;
    glow->color = {1.0f, 0.08f, 0.06f, 1};
    glow->intensity = 0.7f;
    glow->range = 3.5f;
}

}  // namespace sl
