// "Showcase": the engine's presentation services on one screen. A lit car on a turntable in a
// night-time hall of neon lamps, with a panel of widgets of every kind, an animated panel and a
// playing sound. Tests take screenshots of it and the render benchmark measures it.

#include "platform/anim/animation.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/render/car_model.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/procedural_mesh.h"
#include "platform/render/procedural_texture.h"
#include "platform/render/render_settings.h"
#include "platform/ui/layout.h"

#include <cmath>
#include <string>

namespace sl {
namespace {

// Turns its object about the vertical axis at a steady rate.
class ShowcaseTurntable : public Component {
    SL_COMPONENT(ShowcaseTurntable)
public:
    float degreesPerSecond = 12.0f;
    // Scaled by the frame time, so the speed holds at any frame rate: 12 degrees a second is one
    // full turn in 30 seconds. The car is a child of the turntable and turns with it.
    void Update() override { transform()->Rotate({0, degreesPerSecond * Time::deltaTime, 0}); }
};

// Keeps the camera on a slow arc around the car, always looking at it.
class ShowcaseOrbit : public Component {
    SL_COMPONENT(ShowcaseOrbit)
public:
    float radius = 7.2f;
    float height = 2.3f;
    // The sign sets the direction of travel. At 4 degrees a second one lap takes 90 seconds.
    float degreesPerSecond = -4.0f;
    // In degrees, measured from the +z axis towards +x. At 35 the eye stands about 4.1 along x and
    // 5.9 along z from the target.
    float angle = 35.0f;
    float sideOffset = 1.6f;  // looks this far to the right of the car, so the car sits left of the gallery
    Vector3 target{0, 0.75f, 0};
    // Advances the angle, puts the eye on a circle above the target, then aims. BuildStage also
    // calls it by hand, so it must work without an earlier frame.
    void LateUpdate() override {
        angle += degreesPerSecond * Time::deltaTime;
        float a = angle * kDeg2Rad;
        Vector3 eye{target.x + std::sin(a) * radius, target.y + height, target.z + std::cos(a) * radius};
        transform()->SetPosition(eye);
        // Up crossed with the view direction gives the camera's right on the ground plane. This
        // needs an eye that is not straight above the target: with a radius of 0 the product has
        // no length and no direction to normalize.
        Vector3 right = Vector3::Cross(Vector3::Up(), (target - eye).Normalized()).Normalized();
        // Aiming 1.6 units to the right of the target moves the car to the left in the picture.
        // The offset follows the camera round, so the car keeps its place on screen during the
        // whole lap.
        transform()->LookAt(target + right * sideOffset);
    }
};

}  // namespace

SL_REGISTER(ShowcaseTurntable)
void ShowcaseTurntable::Reflect(ClassInfo<ShowcaseTurntable>& c) {
    c.Name("ShowcaseTurntable").Field("degreesPerSecond", &ShowcaseTurntable::degreesPerSecond);
}

SL_REGISTER(ShowcaseOrbit)
void ShowcaseOrbit::Reflect(ClassInfo<ShowcaseOrbit>& c) {
    // These names are strings that reflection looks up, so renaming a member does not rename its
    // field. sideOffset and target are not listed and can be set from code only.
    c.Name("ShowcaseOrbit")
        .Field("radius", &ShowcaseOrbit::radius)
        .Field("height", &ShowcaseOrbit::height)
        .Field("degreesPerSecond", &ShowcaseOrbit::degreesPerSecond)
        .Field("angle", &ShowcaseOrbit::angle);
}

namespace {

// Sets the global render settings, then makes the camera, lights, floor, turntable, car, lamps and
// skyline. The turntable has to exist before the car, which is hung under it. Positions are fixed
// or worked out from loop counters, with no random numbers, so each build gives the same layout.
void BuildStage() {
    RenderSettings::ambientLight = {0.42f, 0.42f, 0.5f, 1};
    RenderSettings::skyTopColor = {0.04f, 0.06f, 0.16f, 1};
    RenderSettings::skyHorizonColor = {0.55f, 0.3f, 0.36f, 1};
    RenderSettings::groundColor = {0.08f, 0.08f, 0.1f, 1};
    RenderSettings::fog = true;
    // Squared fog leaves near things almost untouched and closes in fast further out. With the
    // usual formula exp(-(density * distance)^2), a density of 0.018 keeps about 98% of an
    // object's own colour at 7 units and about 47% at 48, where the skyline begins.
    RenderSettings::fogMode = FogMode::ExponentialSquared;
    RenderSettings::fogColor = {0.2f, 0.13f, 0.2f, 1};
    RenderSettings::fogDensity = 0.018f;

    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    auto* camera = cam->AddComponent<Camera>();
    camera->fieldOfView = 42;
    camera->clearFlags = CameraClear::Skybox;
    // Far more than the scene needs: the skyline stands at most 64 units from the middle and the
    // floor's corners lie about 85 away.
    camera->farClipPlane = 400;
    // Called once here so that the camera is already placed and aimed when the scene has been
    // built, instead of sitting at the origin until its first update.
    cam->AddComponent<ShowcaseOrbit>()->LateUpdate();
    cam->AddComponent<AudioListener>();

    GameObject* sun = GameObject::Create("Moon Light");
    sun->transform()->SetEulerAngles({48, 35, 0});
    auto* sunLight = sun->AddComponent<Light>();
    sunLight->type = LightType::Directional;
    sunLight->color = {0.75f, 0.8f, 1.0f, 1};
    sunLight->intensity = 0.8f;

    // The hall floor: polished tiles.
    auto floor = Material::Create(ShaderKind::Lit, Color(0.55f, 0.56f, 0.6f));
    floor->SetTexture(
        "_MainTex", Texture::FromImage(texgen::Grid(256, 4, {0.16f, 0.16f, 0.18f, 1}, {0.3f, 0.3f, 0.34f, 1}, 0.03f)));
    floor->SetFloat("_Glossiness", 0.6f);
    // In tiles, so that each tile is lit only by the lamps near it.
    GameObject* floorRoot = GameObject::Create("Floor");
    MeshData tile = meshgen::Plane(15, 15, 3.75f);
    // Eight by eight tiles of 15 units. The half-tile shift centres the grid on the origin: x = -4
    // gives a middle of -52.5 and x = 3 gives 52.5, so the floor runs from -60 to 60 both ways.
    for (int x = -4; x < 4; ++x)
        for (int z = -4; z < 4; ++z)
            CreateMeshObject("FloorTile", floorRoot, tile, floor,
                             {(static_cast<float>(x) + 0.5f) * 15, 0, (static_cast<float>(z) + 0.5f) * 15});

    // Turntable with a lit rim.
    auto plinth = Material::Create(ShaderKind::Rim, Color(0.18f, 0.18f, 0.2f));
    // The cylinder is placed by its middle: 0.16 high at y = 0.08, it stands on the floor and its
    // top is at 0.16.
    GameObject* table =
        CreateMeshObject("Turntable", nullptr, meshgen::Cylinder(3.1f, 0.16f, 64), plinth, {0, 0.08f, 0});
    table->AddComponent<ShowcaseTurntable>();
    auto ring = Material::Create(ShaderKind::Unlit, Color(0.2f, 0.85f, 1.0f));
    // Slightly wider than the turntable, 3.16 against 3.1, so a thin glowing edge shows around its
    // foot. It has no parent and does not turn with the table.
    GameObject* ringObj =
        CreateMeshObject("TurntableRing", nullptr, meshgen::Cylinder(3.16f, 0.04f, 64), ring, {0, 0.04f, 0});
    // The ring breathes between cyan and violet.
    AnimationClip pulse("RingPulse", 4.0f, WrapMode::PingPong);
    // The empty path means the object that carries the Animation. The first key equals the ring's
    // material colour, so nothing jumps when the clip starts. Ping-pong plays 4 seconds out and 4
    // back, an 8 second cycle.
    pulse.Track("", "MeshRenderer.color", Interpolation::Smooth)
        .Key(0.0f, Color(0.2f, 0.85f, 1.0f))
        .Key(4.0f, Color(0.65f, 0.3f, 1.0f));
    auto* ringAnim = ringObj->AddComponent<Animation>();
    ringAnim->AddClip(std::move(pulse));
    // Chosen by name, so this text must match the name given to the clip above. The clip object
    // itself has been moved from and must not be used again.
    ringAnim->clip = "RingPulse";

    CarModelStyle style;
    style.paint = {0.85f, 0.08f, 0.1f, 1};
    style.spoiler = true;
    CarModel car = BuildCarModel("ShowcaseCar", table, style);
    // Measured from the turntable's middle, so 0.08 up is its top face. A change to the table's
    // thickness must be matched here or the car floats or sinks.
    car.root->transform()->SetLocalPosition({0, 0.08f, 0});
    // The engine idles.
    auto* engineSound = car.root->AddComponent<AudioSource>();
    engineSound->clip = AudioClips::Get(AudioClips::kEngineLoop);
    engineSound->loop = true;
    engineSound->volume = 0.35f;
    engineSound->pitch = 0.8f;
    engineSound->playOnAwake = true;
    // The body paint reflects this small generated sky. It has its own three colours and does not
    // read RenderSettings, so a change to the scene's sky does not reach the reflections.
    car.bodyMaterial->SetTexture(
        "_Cube", texgen::SkyCube(32, {0.1f, 0.12f, 0.3f, 1}, {0.9f, 0.55f, 0.6f, 1}, {0.1f, 0.1f, 0.12f, 1}));

    // Neon lamps around the hall: 20 point lights in two colours on slim posts.
    auto post = Material::Create(ShaderKind::Lit, Color(0.1f, 0.1f, 0.12f));
    MeshData postMesh = meshgen::Cylinder(0.07f, 3.2f, 10);
    MeshData lampMesh = meshgen::Sphere(0.2f, 12);
    const Color neon[] = {{0.2f, 0.85f, 1.0f, 1}, {1.0f, 0.25f, 0.75f, 1}};
    // The lamps stand 18 degrees apart. Even ones are cyan at radius 8.5, odd ones pink at 11.5;
    // lamp 5, for example, is pink and stands at x = 11.5, z = 0. The inner ring must stay wider
    // than the camera's orbit of 7.2, or the camera would run into the posts.
    for (int i = 0; i < 20; ++i) {
        float a = static_cast<float>(i) / 20.0f * 2 * kPi;
        float r = i % 2 == 0 ? 8.5f : 11.5f;
        Vector3 at{std::sin(a) * r, 0, std::cos(a) * r};
        CreateMeshObject("LampPost", nullptr, postMesh, post, at + Vector3{0, 1.6f, 0});
        // A material for each lamp, unlit so that the bulb shows its full colour whatever light
        // falls on it. The posts share a single material.
        auto glow = Material::Create(ShaderKind::Unlit, neon[i % 2]);
        // The post ends at 3.2 and the bulb, of radius 0.2, is centred at 3.3, so it overlaps the
        // top of the post and leaves no gap.
        GameObject* lamp = CreateMeshObject("Lamp", nullptr, lampMesh, glow, at + Vector3{0, 3.3f, 0});
        // The light sits on the bulb's own object, so moving the bulb moves the light.
        auto* l = lamp->AddComponent<Light>();
        l->type = LightType::Point;
        l->color = neon[i % 2];
        l->intensity = 1.6f;
        l->range = 9.0f;
    }

    // A skyline beyond the hall.
    auto facade = Material::Create(ShaderKind::Lit, Color(1, 1, 1));
    facade->SetTexture("_MainTex",
                       Texture::FromImage(texgen::Facade(128, 128, 4, 4, {0.12f, 0.12f, 0.15f, 1},
                                                         {0.05f, 0.06f, 0.08f, 1}, {1.0f, 0.82f, 0.5f, 1}, 0.35f)));
    facade->SetTextureScale("_MainTex", {0.25f, 0.25f});
    facade->SetColor("_Emission", Color(0.02f, 0.02f, 0.03f));
    for (int i = 0; i < 14; ++i) {
        float a = (static_cast<float>(i) / 14.0f) * 2 * kPi + 0.2f;
        // The remainders scatter distance and height without random numbers: radius 48 to 64,
        // height 14 to 44. Building 3 has 21 % 5 = 1 and 33 % 7 = 5, which gives a radius of 52
        // and a height of 39.
        float r = 48.0f + static_cast<float>((i * 7) % 5) * 4.0f;
        float h = 14.0f + static_cast<float>((i * 11) % 7) * 5.0f;
        // The yaw equals the building's bearing from the middle, so each one stands square to the
        // hall.
        CreateMeshObject("Building", nullptr, meshgen::Building(12, 10, h), facade,
                         {std::sin(a) * r, 0, std::cos(a) * r}, {0, a * kRad2Deg, 0});
    }
}

// A gallery of every kind of widget, in a grid of small cards.
void BuildGallery() {
    // Hung from the top right corner, 24 units in from both edges. On a canvas 720 high the 672 of
    // the panel leaves the same 24 below.
    Sprite* panel = ui::MakePanel(nullptr, "WidgetGallery", ui::Anchored({1, 0}, {-24, 24}, {452, 672}));
    ui::MakeLabel(panel, "Title", ui::At(20, 14, 412, 34), "WIDGET GALLERY", ui::style::kHeadingSize, ui::style::kText,
                  TextAlign::Left)
        ->bold = true;
    ui::MakeLabel(panel, "Subtitle", ui::At(20, 48, 412, 22), "every kind, laid out and drawn each frame",
                  ui::style::kSmallSize, ui::style::kTextDim, TextAlign::Left);
    const int cols = 4, rows = 12;
    // Four cells of 100 with three gaps of 4 take 412, which with 20 on both sides fills the
    // panel's width of 452. Change the column count, cell width or gap only together with the
    // panel.
    const float cw = 100, ch = 46, gap = 4, x0 = 20, y0 = 80;
    const Color accents[] = {ui::style::kAccent, ui::style::kAccentAlt, ui::style::kSuccess, ui::style::kGold,
                             ui::style::kDanger};
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            // One running index picks the kind of widget (i % 8), the accent (i % 5) and the
            // sample values. The 48 cells show each of the eight kinds six times. With four
            // columns, rows alternate between kinds 0 to 3 and kinds 4 to 7.
            int i = r * cols + c;
            Color accent = accents[i % 5];
            Sprite* cell = ui::MakeSprite(
                panel, "Cell" + std::to_string(i),
                ui::At(x0 + static_cast<float>(c) * (cw + gap), y0 + static_cast<float>(r) * (ch + gap), cw, ch),
                ui::style::kPanelRaised);
            cell->cornerRadius = 6;
            switch (i % 8) {
                case 0:
                    ui::MakeButton(cell, "Button", ui::Fill(5), "GO", accent);
                    break;
                case 1: {
                    // A spread of sample values from 0 to 0.99 that is the same in each build:
                    // cell 1 gives 0.37 and is labelled 37%.
                    float v = static_cast<float>((i * 37) % 100) / 100.0f;
                    ui::MakeProgressBar(cell, "Bar", ui::At(8, 28, 84, 10), v, accent);
                    ui::MakeLabel(cell, "Value", ui::At(8, 4, 84, 22), std::to_string(static_cast<int>(v * 100)) + "%",
                                  ui::style::kSmallSize, ui::style::kText, TextAlign::Left);
                    break;
                }
                case 2: {
                    Sprite* dial = ui::MakeSprite(cell, "Dial", ui::At(6, 5, 36, 36), accent);
                    dial->fillMethod = FillMethod::Radial360;
                    // Runs from 0.25 to 0.85, so a dial is never empty or full. Cell 2 shows 0.45
                    // and cell 10 shows 0.55.
                    dial->fillAmount = 0.25f + static_cast<float>(i % 7) * 0.1f;
                    // Half of the 36 unit side, which rounds the square into a disc.
                    dial->cornerRadius = 18;
                    ui::MakeLabel(cell, "Rpm", ui::At(46, 10, 50, 26), std::to_string(3 + i % 6) + "K",
                                  ui::style::kSmallSize);
                    break;
                }
                case 3:
                    ui::MakeProgressBar(cell, "Slider", ui::At(10, 18, 80, 10),
                                        0.3f + static_cast<float>(i % 5) * 0.12f, accent, ui::style::kTrack, true);
                    break;
                case 4:
                    ui::MakeTextInput(cell, "Name", ui::Fill(5), "NAME", ui::style::kSmallSize);
                    break;
                case 5:
                    // The bracketed hex colour applies up to [-], so NOS is tinted and the count
                    // after it keeps the label's own colour.
                    ui::MakeLabel(cell, "Markup", ui::Fill(4), "[FF7A1AFF]NOS[-] x" + std::to_string(1 + i % 4),
                                  ui::style::kSmallSize);
                    break;
                case 6: {
                    Sprite* v = ui::MakeSprite(cell, "Level", ui::At(10, 6, 14, 34), accent);
                    v->fillMethod = FillMethod::Vertical;
                    v->fillAmount = 0.35f + static_cast<float>(i % 3) * 0.2f;
                    Sprite* h = ui::MakeSprite(cell, "Meter", ui::At(32, 18, 60, 10), accent);
                    h->fillAmount = 0.4f + static_cast<float>(i % 4) * 0.15f;
                    h->cornerRadius = 5;
                    break;
                }
                // Cells 7, 15, 23 and so on. The blocker is added after the label, so its
                // translucent black dims the word along with the cell.
                default:
                    ui::MakeLabel(cell, "Locked", ui::Fill(4), "LOCKED", ui::style::kSmallSize, ui::style::kTextDim);
                    ui::MakeInputBlocker(cell, "Blocker", Color(0, 0, 0, 0.35f));
                    break;
            }
        }
    }
}

// The animated panel: slides in, then its gauges sweep back and forth.
void BuildStatsCard() {
    Sprite* card = ui::MakePanel(nullptr, "StatsCard", ui::Anchored({0, 1}, {24, -24}, {380, 196}));
    ui::MakeLabel(card, "Name", ui::At(20, 14, 340, 36), "ZR3 STREET", ui::style::kHeadingSize, ui::style::kText,
                  TextAlign::Left)
        ->bold = true;
    const char* stats[] = {"SPEED", "ACCEL", "GRIP"};
    const Color colors[] = {ui::style::kAccent, ui::style::kAccentAlt, ui::style::kSuccess};
    // One clip drives the three bars and the dial, so they stay in step: 3 seconds up, 3 seconds
    // back. Its tracks find their targets by object name below the card, so those names must be
    // unique within it.
    AnimationClip gauges("Gauges", 3.0f, WrapMode::PingPong);
    for (int i = 0; i < 3; ++i) {
        float y = 62 + static_cast<float>(i) * 40;
        ui::MakeLabel(card, std::string("Stat") + stats[i], ui::At(20, y, 90, 26), stats[i], ui::style::kSmallSize,
                      ui::style::kTextDim, TextAlign::Left);
        ProgressBar* bar =
            ui::MakeProgressBar(card, std::string("Bar") + stats[i], ui::At(110, y + 8, 150, 12), 0.5f, colors[i]);
        // The sweep narrows from row to row: 0.35 to 0.95 for the first bar, 0.45 to 0.87 for the
        // second and 0.55 to 0.79 for the third.
        float low = 0.35f + 0.1f * static_cast<float>(i), high = 0.95f - 0.08f * static_cast<float>(i);
        // The path is read from the bar's object, so renaming the bar cannot break the track. The
        // "Rpm" track further down is written out and has to be changed together with its sprite.
        gauges.Track(bar->gameObject()->Name(), "ProgressBar.value", Interpolation::Smooth).Key(0, low).Key(3, high);
    }
    Sprite* rpm = ui::MakeSprite(card, "Rpm", ui::At(282, 64, 80, 80), ui::style::kAccent);
    rpm->fillMethod = FillMethod::Radial360;
    rpm->fillOrigin = 2;
    rpm->cornerRadius = 40;
    ui::MakeLabel(card, "RpmLabel", ui::At(282, 150, 80, 24), "RPM", ui::style::kSmallSize, ui::style::kTextDim);
    gauges.Track("Rpm", "Sprite.fillAmount", Interpolation::Smooth).Key(0, 0.2f).Key(3, 0.9f);
    auto* anim = card->gameObject()->AddComponent<Animation>();
    // The 420 units are more than the card's width of 380 plus its margin of 24, so the card
    // starts wholly outside the left edge.
    anim->AddClip(clips::SlideIn("SlideIn", {0, 0, 0}, {-420, 0, 0}, 0.6f));
    // A layer of its own lets the gauges run while the card slides in. On a shared layer, starting
    // one clip would stop the other.
    anim->AddClip(std::move(gauges))->layer = 1;
    anim->clip = "SlideIn";
    anim->Play("Gauges");
}

void BuildShowcase() {
    BuildStage();
    Label* heading = ui::MakeLabel(nullptr, "Heading", ui::At(32, 24, 700, 48), "SHIFTLIGHT SHOWCASE",
                                   ui::style::kTitleSize, ui::style::kText, TextAlign::Left);
    heading->bold = true;
    heading->shadow = true;
    // The text repeats the number of lamps made in BuildStage, so change the two together.
    ui::MakeLabel(nullptr, "Caption", ui::At(34, 74, 700, 26),
                  "lit car, 20 point lights, fog, widgets, animation, sound", ui::style::kSmallSize,
                  ui::style::kTextDim, TextAlign::Left)
        ->shadow = true;
    BuildGallery();
    BuildStatsCard();
}

// Constructed during static initialization, this only records the name and the builder.
// BuildShowcase runs when the scene is loaded.
SceneRegistrar reg("Showcase", &BuildShowcase);

}  // namespace
}  // namespace sl
