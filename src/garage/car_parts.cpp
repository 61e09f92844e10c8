/*
 * Builds car parts from simple generated meshes, sized and placed by a car's mount points. Build
 * picks a builder by kind, and the builder picks its shapes by style name and returns one holder
 * object with the pieces under it. Rims and body kits have their own entry points, as a rim hangs
 * on a wheel's spinning object and a kit consists of several holders. Styles lists the accepted
 * names, and the builders compare against the same strings, so a new style needs both a name there
 * and a branch in its builder. Pieces share the set of materials from MakeMaterials.
 */
#include "garage/car_parts.h"

#include "platform/core/game_object.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_cache.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/procedural_mesh.h"

#include <map>

namespace sl::carparts {
namespace {

using MaterialPtr = std::shared_ptr<Material>;

GameObject* Piece(const std::string& name, GameObject* parent, std::shared_ptr<Mesh> mesh, const MaterialPtr& material,
                  Vector3 at = {}, Vector3 euler = {}) {
    return CreateMeshObject(name, parent, std::move(mesh), material, at, euler);
}

// An empty holder placed on a body surface, tilted with it; its pieces sit on its y = 0 plane.
GameObject* OnSurface(const std::string& name, GameObject* body, const CarSurface& s, float lift = 0.012f) {
    GameObject* holder = GameObject::Create(name, body);
    // The lift is added along the body's y axis, before the tilt, and keeps pieces from lying
    // exactly in the body surface.
    holder->transform()->SetLocalPosition(s.center + Vector3{0, lift, 0});
    holder->transform()->SetLocalEulerAngles({s.pitch, 0, 0});
    return holder;
}

// Every style gets the base panel and then its own details. "Stock" has no branch by name: it
// takes the last one, as any unlisted name would, and gets only a seam near the panel's rear edge.
GameObject* Hood(const std::string& style, GameObject* body, const CarMounts& m, const Materials& mat) {
    GameObject* h = OnSurface("Hood" + style, body, m.hood);
    const float w = m.hood.width, l = m.hood.length;
    // A carbon hood swaps the panel's material, so its stripes use the paint to keep the car's
    // colour on it.
    const MaterialPtr& plate = style == "Carbon" ? mat.carbon : mat.paint;
    Piece("Panel", h, SharedMesh(meshgen::RoundedBox, {w, 0.028f, l * 0.96f}, 0.012f, 2), plate);
    if (style == "Vented") {
        for (float side : {-1.0f, 1.0f}) {
            // The slats are children of the vent, so their offsets count from its centre. With l =
            // 1 they sit at z = -0.13, -0.045, 0.04 and 0.125, inside the vent's half length of
            // 0.17.
            GameObject* vent =
                Piece("Vent", h, SharedMesh(meshgen::RoundedBox, {w * 0.22f, 0.03f, l * 0.34f}, 0.01f, 2), mat.vent,
                      {side * w * 0.24f, 0.012f, -l * 0.08f});
            for (int s = 0; s < 4; ++s)
                Piece("Slat", vent, SharedMesh(meshgen::Box, {w * 0.2f, 0.012f, 0.014f}), mat.trim,
                      {0, 0.016f, -l * 0.13f + l * 0.085f * static_cast<float>(s)});
        }
    } else if (style == "Bulge") {
        Piece("Bulge", h, SharedMesh(meshgen::RoundedBox, {w * 0.36f, 0.09f, l * 0.72f}, 0.04f, 3), mat.paint,
              {0, 0.035f, -l * 0.08f});
        // The bulge is centred at -0.08 l and is 0.72 l long, so its front ends at 0.28 l, where
        // the intake sits.
        Piece("Intake", h, SharedMesh(meshgen::Box, {w * 0.26f, 0.05f, 0.03f}), mat.vent, {0, 0.05f, l * 0.28f});
    } else if (style == "Carbon") {
        for (float side : {-1.0f, 1.0f})
            Piece("Stripe", h, SharedMesh(meshgen::Box, {0.06f, 0.006f, l * 0.95f}), mat.paint,
                  {side * w * 0.09f, 0.016f, 0});
    } else {
        Piece("Seam", h, SharedMesh(meshgen::Box, {w * 0.98f, 0.01f, 0.012f}), mat.vent, {0, 0.012f, -l * 0.47f});
    }
    return h;
}

// Both sides go under one holder, so the pair switches as one object. The holder is at the body's
// origin, not on a surface, because the headlight mounts are already positions on the body.
GameObject* Headlight(const std::string& style, GameObject* body, const CarMounts& m, const Materials& mat) {
    GameObject* h = GameObject::Create("Headlight" + style, body);
    const Vector3 s = m.headlightSize;
    for (float side : {-1.0f, 1.0f}) {
        Vector3 at = side < 0 ? m.headlightLeft : m.headlightRight;
        if (style == "Slim") {
            Piece("Lamp", h, SharedMesh(meshgen::RoundedBox, {s.x * 1.15f, 0.035f, 0.09f}, 0.015f, 2), mat.lamp,
                  at + Vector3{0, 0.02f, 0}, {-20, 0, 0});
            Piece("Brow", h, SharedMesh(meshgen::Box, {s.x * 1.1f, 0.012f, 0.06f}), mat.led,
                  at + Vector3{0, 0.055f, -0.01f}, {-20, 0, 0});
        } else if (style == "Twin") {
            // Two round lamps per side: a size of 0.4 puts them 0.104 either way from the mount.
            // The 90 degree turn about x points the cylinder's axis forward.
            for (float k : {-1.0f, 1.0f})
                Piece("Lamp", h, SharedMesh(meshgen::Cylinder, 0.05f, 0.06f, 16), mat.lamp,
                      at + Vector3{k * s.x * 0.26f, 0, 0.01f}, {90, 0, 0});
            // The bezel lies behind the lamps: its front face is at z = -0.005 from the mount,
            // while the lamps reach 0.04.
            Piece("Bezel", h, SharedMesh(meshgen::RoundedBox, {s.x * 1.05f, 0.12f, 0.05f}, 0.02f, 2), mat.trim,
                  at + Vector3{0, 0, -0.03f});
        } else if (style == "Angular") {
            // Yaw, roll and the indicator's sideways offset are multiplied by side, which mirrors
            // the left lamp to the right.
            Piece("Lamp", h, SharedMesh(meshgen::Box, {s.x, 0.06f, 0.1f}), mat.lamp, at, {-18, side * 14, side * -9});
            Piece("Indicator", h, SharedMesh(meshgen::Box, {s.x * 0.3f, 0.03f, 0.06f}), mat.amber,
                  at + Vector3{side * s.x * 0.5f, -0.045f, -0.02f}, {-18, side * 14, side * -9});
        } else {
            Piece("Lamp", h, SharedMesh(meshgen::RoundedBox, s, 0.03f, 2), mat.lamp, at, {-20, 0, 0});
        }
    }
    return h;
}

GameObject* Scoop(const std::string& style, GameObject* body, const CarMounts& m, const Materials& mat) {
    // A copy, so that shifting the spot forward by 12% of the roof's length leaves the car's
    // mounts as they were.
    CarSurface spot = m.roof;
    spot.center.z += m.roof.length * 0.12f;
    GameObject* h = OnSurface("Scoop" + style, body, spot, 0.0f);
    // Both pieces are raised by half the shell's height, so the shell stands on the roof. The
    // mouth is centred 0.002 past the shell's front face: at depth 0.5 it spans z = 0.242 to 0.262
    // and shows in front of the face at 0.25.
    auto scoop = [&](float x, float w, float height, float depth) {
        Piece("Shell", h, SharedMesh(meshgen::RoundedBox, {w, height, depth}, height * 0.4f, 3), mat.paint,
              {x, height * 0.5f, 0});
        Piece("Mouth", h, SharedMesh(meshgen::Box, {w * 0.8f, height * 0.6f, 0.02f}), mat.vent,
              {x, height * 0.5f, depth * 0.5f + 0.002f});
    };
    // "None" matches no test and gives an empty holder, so that entry of the style list still has
    // an object to switch on and off.
    if (style == "Low") scoop(0, 0.5f, 0.08f, 0.5f);
    if (style == "Tall") scoop(0, 0.62f, 0.17f, 0.62f);
    if (style == "Twin") {
        scoop(-0.2f, 0.26f, 0.1f, 0.46f);
        scoop(0.2f, 0.26f, 0.1f, 0.46f);
    }
    return h;
}

GameObject* Spoiler(const std::string& style, GameObject* body, const CarMounts& m, const Materials& mat) {
    CarSurface spot = m.deck;
    // The height and tilt come from the deck, but z is replaced: the spoiler stands 0.2 ahead of
    // the car's rear end whatever the deck's length.
    spot.center.z = m.rearZ + 0.2f;
    GameObject* h = OnSurface("Spoiler" + style, body, spot, 0.0f);
    const float w = m.halfWidth * 2;
    if (style == "Lip") {
        Piece("Lip", h, SharedMesh(meshgen::RoundedBox, {m.deck.width, 0.05f, 0.2f}, 0.02f, 2), mat.paint,
              {0, 0.03f, -0.08f}, {-14, 0, 0});
    } else if (style == "Wing" || style == "GT") {
        const bool gt = style == "GT";
        const float standH = gt ? 0.4f : 0.26f;
        Piece("Wing", h,
              SharedMesh(meshgen::RoundedBox, {w * (gt ? 0.98f : 0.9f), 0.045f, gt ? 0.34f : 0.3f}, 0.02f, 2),
              gt ? mat.carbon : mat.paint, {0, standH, 0}, {-6, 0, 0});
        for (float side : {-1.0f, 1.0f}) {
            // Each stand is as tall as the wing is high and centred at half of that, so it reaches
            // from the deck to the wing: for GT, from 0 to 0.4. Changing standH moves both
            // together.
            Piece("Stand", h, SharedMesh(meshgen::Box, {0.05f, standH, 0.1f}), mat.trim,
                  {side * w * 0.3f, standH * 0.5f, 0.02f});
            // The GT wing is 0.98 w wide, so the plates at 0.49 w sit exactly at its tips.
            if (gt)
                Piece("EndPlate", h, SharedMesh(meshgen::Box, {0.02f, 0.16f, 0.38f}), mat.trim,
                      {side * w * 0.49f, standH, 0});
        }
    }
    return h;
}

GameObject* RSpoiler(const std::string& style, GameObject* body, const CarMounts& m, const Materials& mat) {
    CarSurface spot = m.roof;
    // Moves the spot from the middle of the roof back to its rear edge.
    spot.center.z -= m.roof.length * 0.5f;
    GameObject* h = OnSurface("RSpoiler" + style, body, spot, 0.0f);
    if (style == "Visor" || style == "Fin")
        Piece("Visor", h, SharedMesh(meshgen::RoundedBox, {m.roof.width * 0.96f, 0.03f, 0.24f}, 0.012f, 2), mat.paint,
              {0, 0.0f, -0.1f}, {8, 0, 0});
    // "Fin" adds to the visor built above. The winglets at 0.47 of the roof's width sit just
    // inside the visor's ends at 0.48.
    if (style == "Fin") {
        Piece("Fin", h, SharedMesh(meshgen::RoundedBox, {0.025f, 0.1f, 0.34f}, 0.01f, 2), mat.carbon,
              {0, 0.05f, 0.12f});
        for (float side : {-1.0f, 1.0f})
            Piece("Winglet", h, SharedMesh(meshgen::Box, {0.02f, 0.08f, 0.22f}), mat.carbon,
                  {side * m.roof.width * 0.47f, 0.03f, -0.1f});
    }
    return h;
}

}  // namespace

// The map lives for the whole program, so the returned reference can be kept. at() throws for a
// kind without a row, so a new Kind needs one here. The look table's designs are checked against
// these names.
const std::vector<std::string>& Styles(Kind kind) {
    static const std::map<Kind, std::vector<std::string>> styles = {
        {Kind::Rim, {"Star5", "Split10", "Mesh", "Dish", "Triple", "Turbine", "Deep6"}},
        {Kind::Hood, {"Stock", "Vented", "Bulge", "Carbon"}},
        {Kind::Headlight, {"Stock", "Slim", "Twin", "Angular"}},
        {Kind::Scoop, {"None", "Low", "Tall", "Twin"}},
        {Kind::Spoiler, {"None", "Lip", "Wing", "GT"}},
        {Kind::RSpoiler, {"None", "Visor", "Fin"}},
        {Kind::BodyKit, {"Stock", "Street", "Wide"}},
    };
    return styles.at(kind);
}

// These are also the field names in the look table: ReadDesigns looks up its list by this text and
// uses it in error messages, so renaming one means changing the JSON too.
const char* KindName(Kind kind) {
    switch (kind) {
        case Kind::Rim:
            return "Rims";
        case Kind::Hood:
            return "Hoods";
        case Kind::Headlight:
            return "Headlights";
        case Kind::Scoop:
            return "Scoops";
        case Kind::Spoiler:
            return "Spoilers";
        case Kind::RSpoiler:
            return "RSpoilers";
        case Kind::BodyKit:
            return "BodyKits";
    }
    return "";
}

// The paint is the caller's own material, held by shared pointer. The other materials are created
// anew on each call, so every set has its own.
Materials MakeMaterials(const std::shared_ptr<Material>& paint) {
    Materials m;
    m.paint = paint;
    auto lit = [](Color c, float gloss) {
        auto mat = Material::Create(ShaderKind::Lit, c);
        mat->SetFloat("_Glossiness", gloss);
        return mat;
    };
    m.trim = lit(Color(0.05f, 0.05f, 0.055f), 0.35f);
    m.carbon = Material::Create(ShaderKind::CarPaint, Color(0.08f, 0.085f, 0.09f));
    m.carbon->SetFloat("_RefIntensity", 1.2f);
    m.chrome = Material::Create(ShaderKind::Rim, Color(0.8f, 0.8f, 0.82f));
    // Lamps, LEDs and indicators are unlit, so they keep their full colour in a dark scene.
    m.lamp = Material::Create(ShaderKind::Unlit, Color(1.0f, 0.97f, 0.88f));
    m.led = Material::Create(ShaderKind::Unlit, Color(0.75f, 0.9f, 1.0f));
    m.amber = Material::Create(ShaderKind::Unlit, Color(1.0f, 0.6f, 0.1f));
    m.vent = lit(Color(0.02f, 0.02f, 0.025f), 0.1f);
    return m;
}

GameObject* Build(Kind kind, const std::string& style, GameObject* body, const CarMounts& m, const Materials& mat) {
    switch (kind) {
        case Kind::Hood:
            return Hood(style, body, m, mat);
        case Kind::Headlight:
            return Headlight(style, body, m, mat);
        case Kind::Scoop:
            return Scoop(style, body, m, mat);
        case Kind::Spoiler:
            return Spoiler(style, body, m, mat);
        case Kind::RSpoiler:
            return RSpoiler(style, body, m, mat);
        case Kind::Rim:
        case Kind::BodyKit:
            break;
    }
    // Rims and body kits get only an empty object named after the style here; their shapes come
    // from BuildRim and BuildKit.
    return GameObject::Create(style, body);
}

GameObject* BuildRim(const std::string& style, GameObject* spin, const CarMounts& m,
                     const std::shared_ptr<Material>& material) {
    // The rim is sized from the tyre: a wheel radius of 0.34 gives a rim radius of about 0.23.
    const float r = m.wheelRadius * 0.68f, w = m.tyreWidth * 0.8f;
    static const std::map<std::string, int> kSpokes = {{"Star5", 5},  {"Split10", 10}, {"Mesh", 18}, {"Dish", 4},
                                                       {"Triple", 3}, {"Turbine", 14}, {"Deep6", 6}};
    // A style without a row in the table gets five spokes, the same as "Star5".
    auto it = kSpokes.find(style);
    GameObject* rim = Piece("Rim" + style, spin, SharedMesh(meshgen::Rim, r, w, it == kSpokes.end() ? 5 : it->second),
                            material, {m.wheelRadius * 0.02f, 0, 0});
    // The face of the disc and the lip stand proud of the spokes along the axle (+x).
    if (style == "Dish")
        Piece("Face", rim, SharedMesh(meshgen::Cylinder, r * 0.78f, 0.02f, 24), material, {w * 0.42f, 0, 0},
              {0, 0, 90});
    // The 90 degree turn about z lays the cylinder's axis along the axle. The lip is a child of
    // the rim, so it turns with the wheel's spinning object.
    if (style == "Deep6" || style == "Triple")
        Piece("Lip", rim, SharedMesh(meshgen::Cylinder, r * 1.0f, 0.025f, 28), material, {w * 0.46f, 0, 0}, {0, 0, 90});
    return rim;
}

// Makes one holder per piece group, so that each group can be switched by itself, all placed in
// the body's space. The body and wheels are not moved here; the caller gets those offsets as
// numbers in the result.
Kit BuildKit(const std::string& style, GameObject* body, const CarMounts& m, const Materials& mat) {
    Kit k;
    const float W = m.halfWidth * 2, y = m.bumperY;
    const bool street = style == "Street", wide = style == "Wide";
    // "Street" and "Wide" bumpers take the car's paint, while any other style keeps the dark trim.
    const MaterialPtr& bumper = street || wide ? mat.paint : mat.trim;
    k.frontBumper = GameObject::Create("FrontBumper" + style, body);
    Piece("Bumper", k.frontBumper, SharedMesh(meshgen::RoundedBox, {W * (wide ? 1.06f : 1.0f), 0.2f, 0.22f}, 0.07f, 3),
          bumper, {0, y, m.frontZ - 0.1f});
    Piece("Grille", k.frontBumper, SharedMesh(meshgen::RoundedBox, {W * 0.4f, 0.12f, 0.06f}, 0.02f, 2), mat.vent,
          {0, y + 0.2f, m.frontZ - 0.02f});
    // The splitter sits at the bumper's lower edge: the bumper ends 0.1 below y, and the splitter
    // is centred 0.11 below.
    if (street)
        Piece("Splitter", k.frontBumper, SharedMesh(meshgen::Box, {W * 1.02f, 0.025f, 0.16f}), mat.carbon,
              {0, y - 0.11f, m.frontZ - 0.02f});
    if (wide)
        for (float side : {-1.0f, 1.0f})
            Piece("Intake", k.frontBumper, SharedMesh(meshgen::RoundedBox, {W * 0.2f, 0.1f, 0.04f}, 0.02f, 2), mat.vent,
                  {side * W * 0.32f, y - 0.02f, m.frontZ + 0.005f});

    k.rearBumper = GameObject::Create("RearBumper" + style, body);
    Piece("Bumper", k.rearBumper, SharedMesh(meshgen::RoundedBox, {W * (wide ? 1.06f : 1.0f), 0.2f, 0.22f}, 0.07f, 3),
          bumper, {0, y, m.rearZ + 0.1f});
    // Subtracting the middle index centres the fins: three stand at -0.18, 0 and 0.18, five run
    // from -0.36 to 0.36.
    if (street || wide)
        for (int f = 0; f < (wide ? 5 : 3); ++f)
            Piece("DiffuserFin", k.rearBumper, SharedMesh(meshgen::Box, {0.02f, 0.1f, 0.22f}), mat.carbon,
                  {(static_cast<float>(f) - (wide ? 2.0f : 1.0f)) * 0.18f, y - 0.12f, m.rearZ + 0.08f});

    k.exhaust = GameObject::Create("Exhaust" + style, body);
    const int pipes = wide ? 4 : street ? 2 : 1;
    for (int p = 0; p < pipes; ++p) {
        // A single pipe goes to one side and several are spread about the centre. For the wide kit
        // they start at -0.24, -0.08, 0.08 and 0.24, and the next line moves each pair outwards by
        // 0.2 W: with W = 1.8 they end at -0.6, -0.44, 0.44 and 0.6.
        float x = pipes == 1 ? W * 0.28f : (static_cast<float>(p) - (pipes - 1) * 0.5f) * (wide ? 0.16f : 0.22f);
        if (wide) x += p < 2 ? -W * 0.2f : W * 0.2f;
        Piece("Pipe", k.exhaust, SharedMesh(meshgen::Cylinder, street || wide ? 0.05f : 0.04f, 0.16f, 14), mat.chrome,
              {x, y - 0.05f, m.rearZ - 0.02f}, {90, 0, 0});
    }

    k.sideSkirts = GameObject::Create("SideSkirts" + style, body);
    // A taller skirt grows downwards only. The centre drops by half the height above 0.12, so the
    // top edge stays 0.06 above sillY for all three heights.
    const float skirtH = street ? 0.15f : wide ? 0.17f : 0.12f;
    for (float side : {-1.0f, 1.0f})
        Piece("Skirt", k.sideSkirts,
              SharedMesh(meshgen::RoundedBox, {street || wide ? 0.09f : 0.06f, skirtH, m.wheelBase * 0.62f}, 0.03f, 2),
              street || wide ? mat.paint : mat.trim,
              {side * (m.halfWidth + (wide ? 0.04f : 0.0f)), m.sillY - (skirtH - 0.12f) * 0.5f, m.axleShift});

    // Created for every style, though only the wide kit puts flares in it, so the result has all
    // its holders filled. The flares follow the axles, at half the wheelbase either way plus
    // axleShift.
    k.wheelArchs = GameObject::Create("WheelArchs" + style, body);
    if (wide)
        for (float side : {-1.0f, 1.0f})
            for (float z : {m.wheelBase * 0.5f, -m.wheelBase * 0.5f})
                Piece("Flare", k.wheelArchs,
                      SharedMesh(meshgen::RoundedBox, {0.1f, 0.12f, m.wheelRadius * 2.5f}, 0.05f, 3), mat.paint,
                      {side * (m.halfWidth + 0.03f), m.wheelRadius * 1.85f, z + m.axleShift});
    // Stock leaves both offsets at zero, and "Street" changes only the first.
    k.bodyDrop = street ? 0.035f : wide ? 0.05f : 0.0f;
    k.trackWiden = wide ? 0.07f : 0.0f;
    return k;
}

}  // namespace sl::carparts
