// "Tunnel": a long tunnel under the city at night, lit by its ceiling lamps and the glow strips.
#include "fx/effect_textures.h"
#include "fx/material_effects.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"
#include "scenes/drag_strip_common.h"

namespace sl {
namespace {
using namespace dragstrip;

// The glow strips' material: a dash every 4 m along them.
std::shared_ptr<Material> GlowStripMaterial(float length) {
    auto m = Glow(Color{0.3f, 0.8f, 1, 1});
    m->SetTexture("_MainTex", Texture::FromImage(GlowDashes()));
    m->SetTextureScale("_MainTex", {1, length / 4.0f});
    return m;
}

void TunnelBore(GameObject* world) {
    const float len = 640, mid = 260;
    auto wall = Lit(Color{0.7f, 0.68f, 0.62f, 1});
    // The lower wall is glazed tile that throws the lamps' light back: drawn bright, as lit.
    auto tiles = Glow(Color{0.5f, 0.49f, 0.45f, 1});
    // The glow strips run towards the finish, 12 m a second.
    auto cyan = GlowStripMaterial(len);
    auto* chase = world->AddComponent<AnimatedUVs>();
    chase->material = cyan;
    chase->textureName = "_MainTex";
    chase->uvAnimationRate = {0, -3};
    for (float side : {-1.0f, 1.0f}) {
        Block("Wall", world, {side * 11, 3.5f, mid}, {0.6f, 7, len}, wall);
        Block("Tiles", world, {side * 10.68f, 1.6f, mid}, {0.05f, 2.2f, len}, tiles);
        Block("Kerb", world, {side * 10.3f, 0.25f, mid}, {1, 0.5f, len}, Lit(Color{0.42f, 0.42f, 0.42f, 1}));
        Block("GlowStrip", world, {side * 10.64f, 2.9f, mid}, {0.1f, 0.15f, len}, cyan);
        Block("KerbGlow", world, {side * 9.78f, 0.3f, mid}, {0.05f, 0.08f, len}, Glow(Color{1, 0.6f, 0.15f, 1}));
        // Emergency exits and wall cabinets at regular distances.
        for (float z = 20; z < 560; z += 80) {
            Block("ExitDoor", world, {side * 10.66f, 1.2f, z}, {0.06f, 2.4f, 1.4f}, Lit(Color{0.2f, 0.45f, 0.25f, 1}));
            Block("ExitSign", world, {side * 10.6f, 2.7f, z}, {0.06f, 0.35f, 1.0f}, Glow(Color{0.15f, 1, 0.4f, 1}));
            Block("Cabinet", world, {side * 10.62f, 1.0f, z + 40}, {0.1f, 1.2f, 0.8f},
                  Lit(Color{0.75f, 0.12f, 0.1f, 1}));
        }
    }
    Block("Ceiling", world, {0, 7.2f, mid}, {22.5f, 0.5f, len}, Lit(Color{0.3f, 0.3f, 0.32f, 1}));
    auto lampGlow = Glow(Color{1, 0.9f, 0.7f, 1});
    for (int i = 0; i < 26; ++i) {
        float z = -40 + i * 25.0f;
        for (float x : {-4.0f, 4.0f}) {
            GameObject* lamp = Block("Lamp", world, {x, 6.85f, z}, {1.6f, 0.15f, 0.5f}, lampGlow);
            if (x < 0) Lamp(lamp, {1, 0.88f, 0.7f, 1}, 2.2f, 26);
        }
    }
    // Jet fans in pairs under the ceiling.
    auto fan = Lit(Color{0.5f, 0.52f, 0.55f, 1});
    for (float z = 60; z < 560; z += 120)
        for (float x : {-5.5f, 5.5f}) {
            GameObject* f = Pole("JetFan", world, {x, 0, z}, 3.4f, 0.6f, fan);
            f->transform()->SetLocalEulerAngles({90, 0, 0});
            f->transform()->SetLocalPosition({x, 6.2f, z});
        }
    // The portal behind the start and the city's night beyond it.
    Block("Portal", world, {0, 8.5f, -60}, {26, 3, 2}, Lit(Color{0.25f, 0.25f, 0.28f, 1}));
    for (int i = 0; i < 10; ++i) {
        float h = 20 + (i * 37 % 5) * 9.0f;
        Block("Tower", world, {-60 + i * 13.0f, h * 0.5f, -120 - (i % 3) * 15.0f}, {10, h, 10},
              Lit(Color{0.1f, 0.1f, 0.14f, 1}));
        for (int w = 0; w < 4; ++w)
            Block("Windows", world, {-60 + i * 13.0f, 4 + w * h * 0.22f, -114.9f - (i % 3) * 15.0f}, {8, 0.6f, 0.05f},
                  Glow(Color{1, 0.85f, 0.5f, 1}));
    }
}

void BuildTunnel() {
    StripLook look;
    look.sceneName = "Tunnel";
    look.displayName = "NIGHT TUNNEL";
    look.sky = {0.01f, 0.01f, 0.02f, 1};
    look.skyTop = {0.02f, 0.02f, 0.05f, 1};
    look.skyHorizon = {0.07f, 0.06f, 0.12f, 1};
    look.ambient = {0.3f, 0.29f, 0.3f, 1};
    look.fog = {0.05f, 0.05f, 0.07f, 1};
    look.fogDensity = 0.0045f;
    look.sunEuler = {60, 20, 0};
    look.sunColor = {0.5f, 0.55f, 0.8f, 1};
    look.sunIntensity = 0.2f;
    look.tarmac = {0.12f, 0.12f, 0.13f, 1};
    look.lines = {0.95f, 0.85f, 0.35f, 1};
    look.gantryFrame = {0.15f, 0.15f, 0.18f, 1};
    look.gantryLamp = {0.3f, 0.9f, 1, 1};
    look.surroundings = &TunnelBore;
    BuildStrip(look);
}

SceneRegistrar reg("Tunnel", &BuildTunnel);
}  // namespace
}  // namespace sl
