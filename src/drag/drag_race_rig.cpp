#include "drag/drag_race_rig.h"

#include "career/mission_reward.h"
#include "core/car_activator.h"
#include "core/race_setup.h"
#include "core/score_manager.h"
#include "drag/drag_key_controls.h"
#include "drag/enemy_meter_script.h"
#include "drag/ff_car_audio.h"
#include "drag/ff_drag_ai_controller.h"
#include "drag/ff_drag_car_controller.h"
#include "drag/ff_nos_button.h"
#include "drag/ff_shift_gear.h"
#include "drag/finish_line.h"
#include "drag/gas_pedal.h"
#include "drag/gear_effect.h"
#include "drag/meter_script.h"
#include "drag/race_continue.h"
#include "drag/starter.h"
#include "fx/anim_speed.h"
#include "platform/anim/animation.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/car_model.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/procedural_mesh.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprite.h"
#include "track/race_timer.h"

#include <cmath>

namespace sl {
namespace {

// The race screen's colours.
constexpr Color kPanel{0.05f, 0.06f, 0.09f, 0.82f};
constexpr Color kAccent{1.0f, 0.42f, 0.05f, 1};
constexpr Color kEarlyBand{1.0f, 0.78f, 0.10f, 1};
constexpr Color kPerfectBand{0.15f, 0.95f, 0.35f, 1};
constexpr Color kLateBand{0.95f, 0.15f, 0.12f, 1};
constexpr Color kBarRest{0.55f, 0.60f, 0.70f, 1};
constexpr Color kText = Color::White();

// ---- Widgets --------------------------------------------------------------------------------------

GameObject* MakeWidget(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 position, Vector2 size,
                       Vector2 pivot = {0.5f, 0.5f}) {
    GameObject* o = GameObject::Create(name, parent);
    o->AddComponent<RectTransform>()->SetAnchored(anchor, pivot, position, size);
    return o;
}

Sprite* Panel(GameObject* o, Color color, float radius = 12) {
    auto* s = o->AddComponent<Sprite>();
    s->color = color;
    s->cornerRadius = radius;
    return s;
}

Label* Text(GameObject* o, const std::string& text, int size, Color color = kText, bool bold = false) {
    auto* l = o->AddComponent<Label>();
    l->text = text;
    l->fontSize = size;
    l->color = color;
    l->bold = bold;
    l->shadow = true;
    return l;
}

Label* TextWidget(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 position, Vector2 size,
                  const std::string& text, int fontSize, Color color = kText, bool bold = false) {
    return Text(MakeWidget(name, parent, anchor, position, size), text, fontSize, color, bold);
}

Button* ButtonWidget(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 position, Vector2 size,
                     const std::string& caption, Color color, int fontSize = 28) {
    GameObject* o = MakeWidget(name, parent, anchor, position, size);
    Panel(o, color, size.y * 0.3f);
    auto* b = o->AddComponent<Button>();
    TextWidget("Caption", o, {0.5f, 0.5f}, {0, 0}, size, caption, fontSize, kText, true);
    return b;
}

// The key that works a button on a desktop, in small print under it.
void KeyHint(GameObject* button, const std::string& key) {
    GameObject* hint = MakeWidget("KeyHint", button, {0.5f, 1}, {0, 30}, {180, 24}, {0.5f, 0});
    Text(hint, key, 16, Color{1, 1, 1, 0.75f}, true);
}

GameObject* Hidden(GameObject* o) {
    o->SetActive(false);
    return o;
}

// The tachometer's scale: needle angle 0 sits this far clockwise from straight up.
constexpr float kDialStart = 225.0f;
constexpr float kFillDiff = 0.003475f;  // the meter value per degree of needle, as MeterScript has it

// A mark at needle angle `angle` on the rim of a 300-unit dial (whose own rotation puts angle 0 in
// place).
void Tick(GameObject* dial, float angle, float length, Color color, float width = 4) {
    GameObject* holder = MakeWidget("Tick", dial, {0.5f, 0.5f}, {0, 0}, {width, 300});
    holder->transform()->SetLocalEulerAngles({0, 0, -angle});
    Panel(MakeWidget("Mark", holder, {0.5f, 0}, {0, 8 + length * 0.5f}, {width, length}), color, width * 0.5f);
}

// The early, perfect and late stretches of one set of bands, as coloured marks along the rim.
void BandTicks(GameObject* zone, float early, float perfect, float late, float top, float fillDiff) {
    auto angle = [&](float v) { return (v - 0.2f) / fillDiff; };
    const struct {
        float from, to;
        Color color;
    } bands[] = {{early, perfect, kEarlyBand}, {perfect, late, kPerfectBand}, {late, top, kLateBand}};
    for (const auto& b : bands)
        for (float a = angle(b.from); a <= angle(b.to); a += 1.5f) Tick(zone, a, 22, b.color, 5);
}

// ---- Clips ----------------------------------------------------------------------------------------

AnimationClip Pose(const std::string& name, float seconds, Vector3 p0, Vector3 e0, Vector3 p1, Vector3 e1,
                   WrapMode wrap = WrapMode::Once) {
    AnimationClip c = clips::CameraMove(name, p0, e0, p1, e1, seconds);
    c.wrapMode = wrap;
    return c;
}

void AddCameraClips(Animation* anim, float laneX) {
    // Shot one sweeps low across the front of both cars; shot two looks along the player's flank.
    // It runs at quarter speed while the cars roll up to the line, keeping about eight metres ahead of them.
    anim->AddClip(Pose("CutSceneCam1", 1.0f, {5.5f, 0.7f, -5}, {3, 212, 0}, {-4.5f, 1.1f, 6.5f}, {5, 152, 0}));
    anim->AddClip(
        Pose("CutSceneCam2", 1.0f, {-laneX - 4.5f, 1.2f, -3}, {3, 62, 0}, {-laneX - 3.5f, 1.6f, -7}, {6, 38, 0}));
    AnimationClip idle("RaceCamIdle", 4.0f, WrapMode::Loop);
    idle.Track("", "Transform.localPosition", Interpolation::Smooth)
        .Key(0, Vector3{0, 3.4f, -11.5f})
        .Key(2, Vector3{0.4f, 3.2f, -11.0f})
        .Key(4, Vector3{0, 3.4f, -11.5f});
    idle.Track("", "Transform.localEulerAngles", Interpolation::Smooth)
        .Key(0, Vector3{11, 0, 0})
        .Key(2, Vector3{10, -1.5f, 0})
        .Key(4, Vector3{11, 0, 0});
    anim->AddClip(std::move(idle));
    anim->AddClip(Pose("CamLookAt", 1.0f, {0, 3.4f, -11.5f}, {11, 0, 0}, {-laneX, 2.3f, -6.5f}, {8, 0, 0}));
    // After the launch the camera hangs from the car's pivot; these poses are in the pivot's space.
    // Settles high enough behind the car to see the road and the rival ahead over its roof.
    anim->AddClip(Pose("CamToCar", 1.0f, {0, 1.1f, -6.5f}, {8, 0, 0}, {0, 1.45f, -6.4f}, {7, 0, 0}));
    anim->AddClip(Pose("CamOnEnemy", 1.0f, {0, 0.95f, -5.4f}, {6, 0, 0}, {-1.6f, 1.5f, -4.2f}, {9, 28, 0}));
    AnimationClip fov("CamStartFOV", 0.5f);
    fov.Track("", "Camera.fieldOfView", Interpolation::Smooth).Key(0, 60.0f).Key(0.12f, 53.0f).Key(0.5f, 60.0f);
    anim->AddClip(std::move(fov));
}

void AddBodyClips(Animation* anim) {
    AnimationClip start("CarStart", 0.5f);
    start.Track("", "Transform.localEulerAngles", Interpolation::Smooth)
        .Key(0, Vector3{0, 0, 0})
        .Key(0.5f, Vector3{-2.5f, 0, 0});
    start.Track("", "Transform.localPosition", Interpolation::Smooth)
        .Key(0, Vector3{0, 0, 0})
        .Key(0.5f, Vector3{0, -0.05f, 0});
    anim->AddClip(std::move(start));
    AnimationClip shift("CarShift", 0.6f);
    shift.Track("", "Transform.localEulerAngles", Interpolation::Smooth)
        .Key(0, Vector3{0, 0, 0})
        .Key(0.2f, Vector3{-3, 0, 0})
        .Key(0.6f, Vector3{0, 0, 0});
    anim->AddClip(std::move(shift));
    AnimationClip brake("CarBrake", 1.0f);
    brake.Track("", "Transform.localEulerAngles", Interpolation::Smooth)
        .Key(0, Vector3{0, 0, 0})
        .Key(0.35f, Vector3{3, 0, 0})
        .Key(1, Vector3{1, 0, 0});
    anim->AddClip(std::move(brake));
    anim->playAutomatically = false;
}

// ---- Cars -----------------------------------------------------------------------------------------

// Stock proportions of each kind of body.
CarModelStyle StyleOf(const CarSpec& carSpec) {
    CarModelStyle st;
    Color paint;
    if (Color::FromHex(carSpec.look.Paint, paint)) st.paint = paint;
    const std::string& b = carSpec.look.Body;
    if (b == "hatch")
        st.length = 3.95f, st.width = 1.76f, st.height = 1.42f, st.wheelRadius = 0.31f;
    else if (b == "coupe")
        st.length = 4.4f, st.width = 1.86f, st.height = 1.26f;
    else if (b == "muscle")
        st.length = 4.75f, st.width = 1.92f, st.height = 1.32f, st.wheelRadius = 0.36f, st.rimSpokes = 6;
    else if (b == "super")
        st.length = 4.5f, st.width = 1.98f, st.height = 1.12f, st.spoiler = true, st.rimSpokes = 10;
    else if (b == "wagon")
        st.length = 4.75f, st.width = 1.86f, st.height = 1.48f;
    else if (b == "pickup")
        st.length = 5.1f, st.width = 1.96f, st.height = 1.62f, st.wheelRadius = 0.38f;
    return st;
}

struct CarParts {
    GameObject* root = nullptr;
    std::vector<Ref<GameObject>> wheels;
    GameObject* body = nullptr;
    std::vector<Ref<GameObject>> flames;
    std::vector<Ref<GameObject>> exhausts;
    GameObject* speedFx = nullptr;
    AudioSource* engine = nullptr;
    AudioSource* tyres = nullptr;
};

CarParts BuildDragCar(const CarSpec& carSpec, bool opponent, GameObject* holder, float laneX) {
    CarParts p;
    p.root = GameObject::Create((opponent ? "Opponent_" : "Player_") + carSpec.CarName, holder);
    p.root->SetActive(false);
    p.root->SetTag(opponent ? "Enemy" : "Player");
    p.root->transform()->SetLocalPosition({opponent ? laneX : -laneX, 0, 0});
    auto* rb = p.root->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    auto* shift = p.root->AddComponent<AudioSource>();
    shift->clip = AudioClips::Get(AudioClips::kShiftClunk);

    p.body = GameObject::Create("Body", p.root);
    p.body->SetTag(opponent ? "EnemyCar" : "PlayerCar");
    p.body->AddComponent<Collider>()->SetBox({1.9f, 1.3f, 4.4f}, {0, 0.65f, 0});
    AddBodyClips(p.body->AddComponent<Animation>());

    CarModelStyle style = StyleOf(carSpec);
    CarModel model = BuildCarModel("Model", p.body, style);
    for (GameObject* w : model.wheels) {
        auto* a = w->AddComponent<Animation>();
        a->playAutomatically = false;
        a->AddClip(clips::Spin("WheelRotate", 0, 0.35f));
        p.wheels.push_back(w);
    }
    GameObject* exhaust = GameObject::Create("Exhaust", p.body);
    exhaust->transform()->SetLocalPosition({style.width * 0.28f, 0.32f, -style.length * 0.5f - 0.05f});
    GameObject* pipe = GameObject::Create("Pipe", exhaust);
    pipe->transform()->SetLocalEulerAngles({90, 0, 0});
    AddMeshRenderer(pipe, Mesh::Create(meshgen::Cylinder(0.06f, 0.18f, 12)),
                    Material::Create(ShaderKind::Lit, Color{0.55f, 0.55f, 0.58f, 1}));
    p.exhausts.push_back(exhaust);
    GameObject* flames = Hidden(GameObject::Create("Flames", exhaust));
    flames->transform()->SetLocalPosition({0, 0, -0.35f});
    auto flameMat = Material::Create(ShaderKind::Unlit, Color{0.35f, 0.55f, 1.0f, 0.85f});
    flameMat->blend = BlendMode::Additive;
    GameObject* cone = GameObject::Create("Cone", flames);
    cone->transform()->SetLocalScale({0.6f, 0.6f, 2.4f});
    AddMeshRenderer(cone, Mesh::Create(meshgen::Sphere(0.12f, 10)), flameMat);
    // A hot white core inside the blue plume, and a lamp that lights the tarmac behind the car.
    auto coreMat = Material::Create(ShaderKind::Unlit, Color{0.85f, 0.92f, 1.0f, 0.9f});
    coreMat->blend = BlendMode::Additive;
    GameObject* core = GameObject::Create("Core", flames);
    core->transform()->SetLocalPosition({0, 0, 0.1f});
    core->transform()->SetLocalScale({0.3f, 0.3f, 1.3f});
    AddMeshRenderer(core, Mesh::Create(meshgen::Sphere(0.12f, 8)), coreMat);
    auto* flameLight = flames->AddComponent<Light>();
    flameLight->type = LightType::Point;
    flameLight->color = {0.45f, 0.6f, 1, 1};
    flameLight->intensity = 1.5f;
    flameLight->range = 5;
    p.flames.push_back(flames);
    p.speedFx = Hidden(GameObject::Create("SpeedFx", p.root));
    auto streakMat = Material::Create(ShaderKind::Unlit, Color{1, 1, 1, 0.18f});
    streakMat->blend = BlendMode::Additive;
    auto streak = Mesh::Create(meshgen::Box({0.02f, 0.02f, 3.0f}));
    const Vector3 streaksAt[] = {
        {-1.6f, 0.4f, -1}, {1.6f, 0.6f, 0.5f}, {-1.4f, 1.4f, 1.5f}, {1.5f, 1.2f, -2}, {0, 2.0f, -0.5f}};
    for (Vector3 at : streaksAt) {
        GameObject* line = GameObject::Create("Streak", p.speedFx);
        line->transform()->SetLocalPosition(at);
        AddMeshRenderer(line, streak, streakMat);
    }

    GameObject* engine = GameObject::Create("Engine", p.root);
    engine->SetTag(opponent ? "EnemyAudio" : "EngineAudio");
    p.engine = engine->AddComponent<AudioSource>();
    // The rival has its own tone, heard from its lane, so that two engines at the same revs stay two.
    p.engine->clip = AudioClips::Get(opponent ? AudioClips::kEngineLoopRival : AudioClips::kEngineLoop);
    if (opponent) p.engine->spatialBlend = 0.6f;
    p.engine->loop = true;
    p.engine->playOnAwake = true;
    p.engine->mute = true;  // heard from the end of the cut-scene
    p.engine->volume = opponent ? 0.45f : 0.8f;
    p.tyres = GameObject::Create("Tyres", p.root)->AddComponent<AudioSource>();
    p.tyres->clip = AudioClips::Get(AudioClips::kTyreScreech);
    return p;
}

// The holder whose clip rolls the cars up to the line during the cut-scene.
GameObject* EntryHolder(const std::string& name, const std::string& tag) {
    GameObject* holder = GameObject::Create(name);
    holder->SetTag(tag);
    auto* anim = holder->AddComponent<Animation>();
    anim->playAutomatically = false;
    AnimationClip roll("CarEntry", 3.5f);
    roll.Track("", "Transform.localPosition", Interpolation::Smooth)
        .Key(0, Vector3{0, 0, -14})
        .Key(3.5f, Vector3{0, 0, 0});
    anim->AddClip(std::move(roll));
    holder->transform()->SetLocalPosition({0, 0, -14});
    auto* entry = holder->AddComponent<AnimSpeed>();
    entry->Anim = "CarEntry";
    entry->Speed = 1;
    entry->RevSpeed = 1;
    entry->SetEnabled(false);  // the cut-scene switches it on
    return holder;
}

}  // namespace

FF_DragCarController* DragRace::Player() const {
    for (GameObject* c : playerCars)
        if (c->ActiveSelf()) return c->GetComponent<FF_DragCarController>();
    return nullptr;
}

FF_DragAIController* DragRace::Enemy() const {
    for (GameObject* c : enemyCars)
        if (c->ActiveSelf()) return c->GetComponent<FF_DragAIController>();
    return nullptr;
}

DragRace BuildDragRace(const DragStripSpec& strip, const CarRoster& roster) {
    DragRace r;
    Engine::Current().BuildBatch([&] {
        // ---- Cameras ----
        r.mainCamera = GameObject::Create("Main Camera");
        r.mainCamera->SetTag("MainCamera");
        r.mainCamera->transform()->SetPosition({0, 3.4f, -11.5f});
        auto* cam = r.mainCamera->AddComponent<Camera>();
        cam->fieldOfView = 60;
        cam->backgroundColor = strip.sky;
        cam->farClipPlane = 1500;
        r.mainCamera->AddComponent<AudioListener>();
        r.mainCamera->AddComponent<AudioSource>();
        auto* camAnim = r.mainCamera->AddComponent<Animation>();
        camAnim->playAutomatically = false;
        AddCameraClips(camAnim, strip.laneX);

        r.finishCamera = Hidden(GameObject::Create("FinishCam"));
        r.finishCamera->transform()->SetPosition({9, 2.2f, strip.finishZ + 7});
        r.finishCamera->transform()->LookAt({0, 0.8f, strip.finishZ - 12});
        auto* finishCam = r.finishCamera->AddComponent<Camera>();
        finishCam->depth = 1;
        finishCam->backgroundColor = strip.sky;
        finishCam->farClipPlane = 1500;

        // ---- Cars ----
        GameObject* playerEntry = EntryHolder("PlayerCarEntry", "PlayerCarEntry");
        GameObject* enemyEntry = EntryHolder("EnemyCarEntry", "EnemyCarEntry");
        std::vector<CarParts> playerParts, enemyParts;
        for (const CarSpec& carSpec : roster.Cars()) {
            CarParts p = BuildDragCar(carSpec, false, playerEntry, strip.laneX);
            auto* car = p.root->AddComponent<FF_DragCarController>();
            car->CarName = carSpec.CarName;
            car->StockPR = carSpec.StockPR;
            car->GearSpeed = carSpec.drag.GearSpeed;
            car->Nos_Multiplier = carSpec.drag.Nos_Multiplier;
            car->BrakePower = carSpec.drag.BrakePower;
            car->MaxSpeed = carSpec.drag.MaxSpeed;
            car->MeterUp = carSpec.drag.MeterUp;
            car->Wheeles = p.wheels;
            car->Anim = p.body;
            car->SpeedFx = p.speedFx;
            car->Exhausts = p.exhausts;
            car->NosEffect = p.flames;
            car->TireScreech = p.tyres;
            GameObject* mount = GameObject::Create("CameraTarget", p.root);
            mount->SetTag("CameraTarget");
            mount->transform()->SetLocalPosition({0, 1.2f, 0});
            if (strip.dressCar) strip.dressCar(p.body, carSpec, false);
            r.playerCars.push_back(p.root);
            playerParts.push_back(p);

            CarParts e = BuildDragCar(carSpec, true, enemyEntry, strip.laneX);
            auto* ai = e.root->AddComponent<FF_DragAIController>();
            ai->GearSpeed = carSpec.drag.GearSpeed;
            ai->BrakePower = carSpec.opponent.BrakePower;
            ai->isEasy = carSpec.opponent.isEasy;
            ai->isMedium = carSpec.opponent.isMedium;
            ai->isBoss = carSpec.opponent.isBoss;
            ai->Wheeles = e.wheels;
            ai->Anim = e.body;
            if (strip.dressCar) strip.dressCar(e.body, carSpec, true);
            r.enemyCars.push_back(e.root);
            enemyParts.push_back(e);
        }
        auto activator = [](GameObject* holder, const std::vector<GameObject*>& cars, bool ai) {
            auto* a = holder->AddComponent<CarActivator>();
            for (GameObject* c : cars) a->Cars.push_back(c);
            a->isAI = ai;
            a->isDragRace = true;
            return a;
        };
        r.playerActivator = activator(playerEntry, r.playerCars, false);
        r.enemyActivator = activator(enemyEntry, r.enemyCars, true);

        // The pivot the chase camera hangs from after the launch, with a slow sway.
        r.camPivot = GameObject::Create("CamPivot");
        r.camPivot->SetTag("CamPivot");
        auto* pivotAnim = r.camPivot->AddComponent<Animation>();
        pivotAnim->playAutomatically = false;
        AnimationClip sway("CamSway", 3.0f, WrapMode::Loop);
        sway.Track("", "Transform.localEulerAngles", Interpolation::Smooth)
            .Key(0, Vector3{0, 0, 0})
            .Key(1.5f, Vector3{0.4f, 0.6f, 0.5f})
            .Key(3, Vector3{0, 0, 0});
        pivotAnim->AddClip(std::move(sway));
        // The kick of a gear change: a quick nod of the chase camera.
        AnimationClip kick("CamKick", 0.35f);
        kick.Track("", "Transform.localEulerAngles", Interpolation::Smooth)
            .Key(0, Vector3{0, 0, 0})
            .Key(0.08f, Vector3{-1.8f, 0, 0})
            .Key(0.35f, Vector3{0, 0, 0});
        pivotAnim->AddClip(std::move(kick));
        auto* pivotSway = r.camPivot->AddComponent<AnimSpeed>();
        pivotSway->Anim = "CamSway";
        pivotSway->SetEnabled(false);

        // ---- Race bookkeeping ----
        r.scoreManager = GameObject::Create("ScoreManager")->AddComponent<ScoreManager>();
        r.raceTimer = GameObject::Create("RaceTimer")->AddComponent<RaceTimer>();

        // ---- Race screen ----
        r.canvas = GameObject::Create("RaceCanvas");
        r.canvas->AddComponent<RectTransform>()->SetStretch({0, 0}, {1, 1}, 0, 0, 0, 0);
        r.hud = Hidden(MakeWidget("Hud", r.canvas, {0.5f, 0.5f}, {0, 0}, {kCanvasWidth, kCanvasHeight}));

        // Tachometer, bottom right.
        GameObject* tacho = MakeWidget("Tachometer", r.hud, {1, 1}, {-40, -40}, {300, 300}, {1, 1});
        Panel(tacho, kPanel, 150);
        r.meter = tacho->AddComponent<MeterScript>();
        // The dial sweeps clockwise from half past seven: needle angle 0 points down and to the left.
        GameObject* dial = MakeWidget("Dial", tacho, {0.5f, 0.5f}, {0, 0}, {300, 300});
        dial->transform()->SetLocalEulerAngles({0, 0, -kDialStart});
        for (float a = 0; a <= 170.0f; a += 10.0f)
            Tick(dial, a, a == 0 || std::fmod(a, 50.0f) == 0 ? 18 : 10, kBarRest);
        GameObject* launchZone = MakeWidget("LaunchZone", dial, {0.5f, 0.5f}, {0, 0}, {300, 300});
        BandTicks(launchZone, 0.513f, 0.535f, 0.574f, 0.6f, kFillDiff);
        GameObject* endZone = Hidden(MakeWidget("EndZone", dial, {0.5f, 0.5f}, {0, 0}, {300, 300}));
        BandTicks(endZone, 0.662f, 0.7314f, 0.76f, 0.79f, kFillDiff);
        GameObject* needleBase = MakeWidget("NeedleBase", tacho, {0.5f, 0.5f}, {0, 0}, {300, 300});
        needleBase->transform()->SetLocalEulerAngles({0, 0, -kDialStart});
        GameObject* needle = MakeWidget("Needle", needleBase, {0.5f, 0.5f}, {0, 0}, {8, 128}, {0.5f, 1});
        Panel(needle, kAccent, 4);
        Panel(MakeWidget("Hub", tacho, {0.5f, 0.5f}, {0, 0}, {26, 26}), kAccent, 13);
        // The rev bar under the gear, and its glow.
        GameObject* glowObj = Hidden(MakeWidget("Glow", tacho, {0.5f, 0.5f}, {0, 96}, {186, 26}));
        Sprite* glow = Panel(glowObj, kEarlyBand, 13);
        glow->color.a = 0.45f;
        Panel(MakeWidget("BarTrack", tacho, {0.5f, 0.5f}, {0, 96}, {170, 12}), Color{1, 1, 1, 0.12f}, 6);
        Sprite* bar = Panel(MakeWidget("Bar", tacho, {0.5f, 0.5f}, {0, 96}, {170, 12}), kBarRest, 6);
        bar->fillMethod = FillMethod::Horizontal;
        bar->fillAmount = 0.2f;
        GameObject* handbrake = Hidden(MakeWidget("HandbrakeGlow", tacho, {0.5f, 0.5f}, {0, -62}, {70, 22}));
        Panel(handbrake, Color{1, 0.2f, 0.1f, 0.9f}, 11);
        TextWidget("Brake", handbrake, {0.5f, 0.5f}, {0, 0}, {70, 22}, "SHIFT", 14, kText, true);
        Label* gearLabel = TextWidget("GearLabel", tacho, {0.5f, 0.5f}, {0, 30}, {120, 80}, "N", 64, kText, true);
        TextWidget("GearCaption", tacho, {0.5f, 0.5f}, {0, 70}, {120, 24}, "GEAR", 16, kBarRest, true);
        r.meter->GasFill = bar;
        r.meter->Needle = needle->transform();
        r.meter->GearLabel = gearLabel;
        r.meter->FillColors = {kEarlyBand, kPerfectBand, kLateBand};
        r.meter->Top_Glow = glow;
        r.meter->HandbrakeGlow = handbrake;
        r.meter->Launch_Zone = launchZone;
        r.meter->End_Zone = endZone;
        r.meter->ScoreManager_ = r.scoreManager->gameObject();
        // Each grade is a banner across the upper screen that pops in, edged in its band's colour.
        const char* grades[] = {"EARLY SHIFT", "PERFECT SHIFT!", "LATE SHIFT"};
        const char* gradeNotes[] = {"a little short of the green", "right on the green", "past the green: speed lost"};
        const Color gradeColors[] = {kEarlyBand, kPerfectBand, kLateBand};
        for (int i = 0; i < 3; ++i) {
            GameObject* pop = Hidden(
                MakeWidget(std::string("ShiftUI") + std::to_string(i), r.canvas, {0.5f, 0.28f}, {0, 0}, {540, 100}));
            Sprite* back = Panel(pop, Color{0.03f, 0.03f, 0.05f, 0.8f}, 20);
            back->borderWidth = 3;
            back->borderColor = gradeColors[i];
            back->shadowSize = 14;
            TextWidget("Grade", pop, {0.5f, 0.5f}, {0, -12}, {520, 62}, grades[i], 50, gradeColors[i], true);
            TextWidget("Note", pop, {0.5f, 1}, {0, -18}, {520, 24}, gradeNotes[i], 18, kBarRest, true);
            auto* popAnim = pop->AddComponent<Animation>();
            popAnim->AddClip(clips::ScalePop("GradeIn", 0.25f, 1.12f));
            popAnim->clip = "GradeIn";
            r.meter->ShiftUI.push_back(pop);
        }

        // The opponent's tachometer, a small dial by its progress bar.
        GameObject* enemyTacho = MakeWidget("EnemyTachometer", r.hud, {1, 0}, {-40, 24}, {96, 96}, {1, 0});
        Panel(enemyTacho, kPanel, 48);
        r.enemyMeter = enemyTacho->AddComponent<EnemyMeterScript>();
        // The caption sits under the dial, clear of the needle's sweep.
        TextWidget("Caption", enemyTacho, {0.5f, 0.5f}, {0, 60}, {90, 20}, "RIVAL", 13, kLateBand, true);
        Sprite* enemyBar = Panel(MakeWidget("Bar", enemyTacho, {0.5f, 0.5f}, {0, 26}, {60, 8}), kLateBand, 4);
        enemyBar->fillMethod = FillMethod::Horizontal;
        enemyBar->fillAmount = 0.25f;
        GameObject* enemyNeedleBase = MakeWidget("NeedleBase", enemyTacho, {0.5f, 0.5f}, {0, 0}, {96, 96});
        enemyNeedleBase->transform()->SetLocalEulerAngles({0, 0, -kDialStart});
        GameObject* enemyNeedle = MakeWidget("Needle", enemyNeedleBase, {0.5f, 0.5f}, {0, 0}, {4, 40}, {0.5f, 1});
        Panel(enemyNeedle, kText, 2);
        r.enemyMeter->GasFill = enemyBar;
        r.enemyMeter->Needle = enemyNeedle->transform();

        // Progress along the strip, top centre.
        GameObject* progress = MakeWidget("Progress", r.hud, {0.5f, 0}, {0, 24}, {560, 64}, {0.5f, 0});
        Panel(progress, kPanel, 14);
        auto bar2 = [&](const char* name, float y, Color c) {
            GameObject* track = MakeWidget(name, progress, {0.5f, 0}, {0, y}, {500, 14}, {0.5f, 0});
            Panel(track, Color{1, 1, 1, 0.12f}, 7);
            Sprite* fill = Panel(MakeWidget("Fill", track, {0.5f, 0.5f}, {0, 0}, {500, 14}), c, 7);
            fill->fillMethod = FillMethod::Horizontal;
            fill->fillAmount = 0;
            return fill;
        };
        r.playerProgress = bar2("PlayerProgress", 12, kAccent);
        r.enemyProgress = bar2("EnemyProgress", 36, kLateBand);
        r.percentLabel = TextWidget("Percent", r.hud, {0.5f, 0}, {318, 56}, {70, 40}, "0", 26, kText, true);
        r.percentLabel->alignment = TextAlign::Right;
        TextWidget("PercentSign", r.hud, {0.5f, 0}, {366, 56}, {30, 40}, "%", 22, kBarRest, true);
        r.timerLabel = TextWidget("Clock", r.hud, {0, 0}, {30, 24}, {220, 50}, "00:00:00", 34, kText, true);
        r.timerLabel->gameObject()->GetComponent<RectTransform>()->pivot = {0, 0};
        r.timerLabel->alignment = TextAlign::Left;
        r.raceTimer->myTimerLabel = r.timerLabel;

        // Controls: the pedal bottom left, gear and nitro beside the tachometer.
        Button* pedalButton = ButtonWidget("GasPedal", r.canvas, {0, 1}, {120, -160}, {170, 180}, "GAS", kAccent, 36);
        Hidden(pedalButton->gameObject());
        KeyHint(pedalButton->gameObject(), "HOLD SPACE");
        r.gasPedal = pedalButton->gameObject()->AddComponent<GasPedal>();
        r.gasPedal->myMeter = r.meter;
        pedalButton->AddOnPress([g = Ref<GasPedal>(r.gasPedal)] {
            if (g) g->OnPress(true);
        });
        pedalButton->AddOnRelease([g = Ref<GasPedal>(r.gasPedal)] {
            if (g) g->OnPress(false);
        });

        // Shift sits over the dial and nitro over the pedal, clear of the road ahead.
        Button* gear = ButtonWidget("GearButton", r.canvas, {1, 1}, {-190, -445}, {220, 96}, "SHIFT", kPerfectBand, 36);
        Hidden(gear->gameObject());
        KeyHint(gear->gameObject(), "UP / ENTER");
        r.gearButton = gear->gameObject()->AddComponent<FF_ShiftGear>();
        r.gearButton->myMeter = r.meter;
        r.gearButton->shiftDelay = 0.35f;
        r.gearButton->MaxGears = 5;
        r.gearEffect = gear->gameObject()->AddComponent<GearEffect>();
        r.gearEffect->anims = {"CamKick"};
        gear->AddOnClick(gear->gameObject(), "OnClick");
        r.meter->GearButton = gear->gameObject();

        Button* nos =
            ButtonWidget("NosButton", r.canvas, {0, 1}, {120, -365}, {130, 130}, "N2O", Color{0.2f, 0.55f, 1, 1}, 28);
        Hidden(nos->gameObject());
        nos->GetComponent<Sprite>()->cornerRadius = 65;
        KeyHint(nos->gameObject(), "N");
        r.nosButton = nos->gameObject()->AddComponent<FF_NosButton>();
        r.nosButton->myMeter = r.meter;
        Sprite* nosFill =
            Panel(MakeWidget("NosBar", nos->gameObject(), {0.5f, 1}, {0, 14}, {110, 12}, {0.5f, 0}), kText, 6);
        nosFill->fillAmount = 1;
        r.nosButton->Fillbar = nosFill;
        r.nosButton->NosAudio = AudioClips::Get(AudioClips::kNitroWhoosh);
        auto* nosAnim = nos->gameObject()->AddComponent<Animation>();
        nosAnim->playAutomatically = false;
        nosAnim->AddClip(clips::ScalePop("NosClick", 0.3f, 1.2f));
        nos->gameObject()->AddComponent<AudioSource>();
        nos->AddOnClick(nos->gameObject(), "OnClick");

        auto* keys = r.canvas->AddComponent<DragKeyControls>();
        keys->pedal = r.gasPedal;
        keys->gearButton = gear;
        keys->nosButton = nos;

        // Countdown: entry k shows k, entry 0 the start.
        for (int k = 0; k <= std::max(strip.countMax, 0); ++k) {
            Label* l =
                TextWidget("Count" + std::to_string(k), r.canvas, {0.5f, 0.42f}, {0, 0}, {400, 200},
                           k == 0 ? "GO!" : std::to_string(k), k == 0 ? 150 : 170, k == 0 ? kPerfectBand : kText, true);
            auto* beep = l->gameObject()->AddComponent<AudioSource>();
            beep->clip = AudioClips::Get(k == 0 ? AudioClips::kCountdownGo : AudioClips::kCountdownBeep);
            beep->playOnAwake = true;
            r.countdownLabels.push_back(Hidden(l->gameObject()));
        }

        // Tutorial pages, shown over a frozen game.
        const char* pages[][2] = {
            {"HOLD THE GAS",
             "Hold GAS (or Space) to rev. Let the needle sit in the green launch band when the count hits GO."},
            {"SHIFT IN THE GREEN",
             "Press SHIFT (or Up) when the needle reaches the green band. Early or late costs speed."},
            {"NITRO", "Press N2O (or N) once for a burst of nitro. It lasts until its bar runs out."},
        };
        for (const auto& page : pages) {
            std::string pageName = "TutorialPage" + std::to_string(r.tutorialPages.size() + 1);
            GameObject* p = Hidden(MakeWidget(pageName, r.canvas, {0.5f, 0.5f}, {0, -40}, {660, 310}));
            // An opaque card over a dimmed race, so the count waiting behind it does not show through.
            GameObject* dim = MakeWidget("Dim", p, {0.5f, 0.5f}, {0, 40}, {kCanvasWidth, kCanvasHeight});
            Panel(dim, Color{0, 0, 0, 0.45f}, 0);
            GameObject* cardObj = MakeWidget("Card", p, {0.5f, 0.5f}, {0, 0}, {660, 310});
            Sprite* card = Panel(cardObj, Color{0.06f, 0.07f, 0.1f, 1}, 20);
            card->borderWidth = 2;
            card->borderColor = kAccent;
            card->shadowSize = 24;
            card->gradient = 0.25f;
            Panel(MakeWidget("Stripe", p, {0.5f, 0}, {0, 4}, {600, 6}, {0.5f, 0}), kAccent, 3);
            TextWidget("Step", p, {1, 0}, {-64, 34}, {90, 24}, std::to_string(r.tutorialPages.size() + 1) + " / 3", 18,
                       kBarRest, true);
            TextWidget("Title", p, {0.5f, 0}, {0, 52}, {560, 50}, page[0], 38, kAccent, true);
            TextWidget("Body", p, {0.5f, 0.5f}, {0, 4}, {580, 110}, page[1], 25);
            Button* ok = ButtonWidget("Ok", p, {0.5f, 1}, {0, -48}, {220, 62}, "GOT IT", kAccent, 26);
            r.tutorialPages.push_back(p);
            (void)ok;
        }

        // ---- Scene logic ----
        r.starter = r.mainCamera->AddComponent<Starter>();
        r.starter->countMax = strip.countMax;
        for (GameObject* l : r.countdownLabels) r.starter->LabelsObjs.push_back(l);
        r.starter->UIContents = {pedalButton->gameObject(), r.hud};
        r.starter->NosButton_ = nos->gameObject();
        r.starter->GearButton = gear->gameObject();
        r.starter->myMeter = tacho;
        r.starter->EnemyFill = r.enemyProgress;
        r.starter->PlayerFill = r.playerProgress;
        r.starter->fillCheck = true;  // the lead camera waits for the launch camera
        r.starter->UITimer = r.raceTimer;
        for (GameObject* p : r.tutorialPages) {
            r.starter->Tutorial.push_back(p);
            p->transform()->Find("Ok")->gameObject()->GetComponent<Button>()->AddOnClick(r.mainCamera, "PassTut");
        }

        // Intro panel.
        r.introPanel = MakeWidget("IntroPanel", r.canvas, {0.5f, 0.5f}, {0, 0}, {640, 370});
        Sprite* introCard = Panel(r.introPanel, Color{0.05f, 0.06f, 0.09f, 0.95f}, 20);
        introCard->borderWidth = 2;
        introCard->borderColor = kAccent;
        introCard->shadowSize = 24;
        introCard->gradient = 0.25f;
        // Where the race is, and who races whom.
        if (!strip.displayName.empty())
            TextWidget("Strip", r.introPanel, {0.5f, 0}, {0, 26}, {580, 24}, strip.displayName + "  -  QUARTER MILE",
                       18, kBarRest, true);
        {
            const CarSpec* mine = roster.Find(CarActivatorRecord::PlayerIndex);
            const CarSpec* theirs = roster.Find(CarActivatorRecord::EnemyIndex);
            if (mine && theirs) {
                GameObject* match = MakeWidget("Matchup", r.introPanel, {0.5f, 0}, {0, 200}, {580, 44});
                Panel(match, Color{1, 1, 1, 0.06f}, 10);
                Label* me =
                    TextWidget("Player", match, {0, 0.5f}, {14, 0}, {250, 40}, mine->DisplayName, 22, kAccent, true);
                me->gameObject()->GetComponent<RectTransform>()->pivot = {0, 0.5f};
                me->alignment = TextAlign::Left;
                me->shrinkToFit = true;
                TextWidget("Versus", match, {0.5f, 0.5f}, {0, 0}, {60, 40}, "VS", 20, kText, true);
                Label* them = TextWidget("Rival", match, {1, 0.5f}, {-14, 0}, {250, 40}, theirs->DisplayName, 22,
                                         kLateBand, true);
                them->gameObject()->GetComponent<RectTransform>()->pivot = {1, 0.5f};
                them->alignment = TextAlign::Right;
                them->shrinkToFit = true;
            }
        }
        TextWidget("Title", r.introPanel, {0.5f, 0}, {0, 80}, {580, 70}, GameManager::RaceTitle, 52, kText, true);
        TextWidget("Detail", r.introPanel, {0.5f, 0}, {0, 142}, {580, 50}, GameManager::RaceDetail, 30, kAccent, true);
        auto* introAnim = r.introPanel->AddComponent<Animation>();
        introAnim->playAutomatically = false;
        introAnim->AddClip(clips::ScalePop("PanelIn", 0.35f, 1.06f));
        auto* introSpeed = r.introPanel->AddComponent<AnimSpeed>();
        introSpeed->Anim = "PanelIn";
        introSpeed->RevSpeed = 4;
        Button* go = ButtonWidget("RaceStart", r.introPanel, {0.5f, 1}, {0, -60}, {260, 70}, "RACE", kAccent, 32);
        r.raceContinue = go->gameObject()->AddComponent<RaceContinue>();
        r.raceContinue->isDrag = true;
        r.raceContinue->myMain = r.introPanel;
        r.raceContinue->DragStarter = r.mainCamera;
        go->AddOnClick(go->gameObject(), "OnClick");

        // ---- Finish ----
        GameObject* finishObj = GameObject::Create("FinishLine");
        finishObj->transform()->SetPosition({0, 0, strip.finishZ});
        finishObj->AddComponent<Collider>()->isTrigger = true;
        finishObj->GetComponent<Collider>()->SetBox({24, 8, 1.5f}, {0, 3, 0});
        finishObj->AddComponent<AudioSource>()->clip = AudioClips::Get(AudioClips::kCountdownGo);  // the line's horn
        r.finishLine = finishObj->AddComponent<FinishLine>();
        GameObject* camTrig = GameObject::Create("FinishCameraTrigger");
        camTrig->transform()->SetPosition({0, 0, strip.cameraTriggerZ});
        camTrig->AddComponent<Collider>()->isTrigger = true;
        camTrig->GetComponent<Collider>()->SetBox({24, 8, 1.5f}, {0, 3, 0});
        r.cameraTrigger = camTrig->AddComponent<FinishLine>();
        r.cameraTrigger->camTrigger = true;
        for (FinishLine* f : {r.finishLine, r.cameraTrigger}) {
            f->FinishCam = r.finishCamera;
            f->mainCam = r.mainCamera;
            f->scoreManager = r.scoreManager;
            f->myMeter = r.meter;
            f->EnemyMeter = r.enemyMeter;
            f->MeterSpeed = strip.finishMeterSpeed;
            f->UIContents = {pedalButton->gameObject(), r.hud, gear->gameObject(), nos->gameObject()};
            f->WinClip = AudioClips::Get(AudioClips::kWinSting);
            f->LoseClip = AudioClips::Get(AudioClips::kLoseSting);
        }

        // Finish menu.
        r.finishMenu = Hidden(MakeWidget("FinishMenu", r.canvas, {0.5f, 0.5f}, {0, 0}, {640, 470}));
        Panel(r.finishMenu, kPanel, 20)->borderWidth = 2;
        r.finishMenu->GetComponent<Sprite>()->borderColor = kAccent;
        GameObject* titleMain = Hidden(MakeWidget("TitleMain", r.finishMenu, {0.5f, 0}, {0, 50}, {600, 80}));
        Label* title = Text(titleMain, "", 64, kAccent, true);
        auto row = [&](const char* name, const char* caption, float y) {
            GameObject* rowObj = MakeWidget(name, r.finishMenu, {0.5f, 0}, {0, y}, {520, 44});
            Label* c = TextWidget("Caption", rowObj, {0, 0.5f}, {0, 0}, {320, 44}, caption, 28, kBarRest, true);
            c->gameObject()->GetComponent<RectTransform>()->pivot = {0, 0.5f};
            c->alignment = TextAlign::Left;
            Label* v = TextWidget("Value", rowObj, {1, 0.5f}, {0, 0}, {200, 44}, "0", 30, kText, true);
            v->gameObject()->GetComponent<RectTransform>()->pivot = {1, 0.5f};
            v->alignment = TextAlign::Right;
            return v;
        };
        for (FinishLine* f : {r.finishLine, r.cameraTrigger}) f->FinishTitle = title;
        Label* bonus = row("Bonus", "WIN BONUS", 120);
        Label* cops = row("Shifts", "SHIFT BONUS", 168);
        Label* drift = row("ModPoints", "MOD POINTS", 216);
        Label* gold = row("Gold", "GOLD", 264);
        GameObject* totalBase = Hidden(MakeWidget("Totalbase", r.finishMenu, {0.5f, 0}, {0, 322}, {560, 56}));
        Panel(totalBase, Color{1, 1, 1, 0.08f}, 10);
        TextWidget("Caption", totalBase, {0, 0.5f}, {150, 0}, {280, 56}, "TOTAL", 32, kAccent, true);
        Label* total = TextWidget("Value", totalBase, {1, 0.5f}, {-110, 0}, {200, 56}, "0", 36, kText, true);
        Label* mods = TextWidget("Mods", totalBase, {1, 0.5f}, {-110, 30}, {200, 24}, "0", 18, kBarRest);
        Button* collect =
            ButtonWidget("FinishContinue", r.finishMenu, {0.5f, 1}, {0, -44}, {260, 64}, "CONTINUE", kAccent, 30);
        collect->AddOnClick(finishObj, "SaveScore");
        for (FinishLine* f : {r.finishLine, r.cameraTrigger}) {
            f->BonusLabel = bonus;
            f->CopsLabel = cops;
            f->DriftLabel = drift;
            f->GoldLabel = gold;
            f->TotalLabel = total;
            f->ModsLabel = mods;
            f->FinishMenu = r.finishMenu;
            f->TitleMain = titleMain;
            f->Totalbase = totalBase;
        }

        // Reward card.
        r.rewardScreen =
            Hidden(MakeWidget("RewardScreen", r.canvas, {0.5f, 0.5f}, {0, 0}, {kCanvasWidth, kCanvasHeight}));
        Panel(r.rewardScreen, Color{0, 0, 0, 0.65f}, 0);
        r.missionReward = r.rewardScreen->AddComponent<MissionReward>();
        TextWidget("Title", r.rewardScreen, {0.5f, 0}, {0, 90}, {800, 70}, "YOUR REWARD", 52, kAccent, true);
        const char* faces[][2] = {
            {"ModFace", "+2500 MOD POINTS"}, {"TokenFace", "+3 TOKENS"}, {"BlueprintFace", "BLUEPRINT"}};
        const char* faceMarks[] = {"MP", "T", "BP"};
        const Color faceColors[] = {Color{0.45f, 0.2f, 0.8f, 1}, Color{0.1f, 0.55f, 0.9f, 1},
                                    Color{0.1f, 0.35f, 0.75f, 1}};
        for (int i = 0; i < 3; ++i) {
            GameObject* face = Hidden(MakeWidget(faces[i][0], r.rewardScreen, {0.5f, 0.5f}, {0, 10}, {300, 400}));
            Sprite* faceFill = Panel(face, faceColors[i], 22);
            faceFill->borderWidth = 3;
            faceFill->borderColor = kText;
            faceFill->gradient = 0.4f;
            faceFill->shadowSize = 28;
            // An emblem on each face: a ring with the reward's mark in it.
            GameObject* emblem = MakeWidget("Emblem", face, {0.5f, 0}, {0, 125}, {130, 130});
            Sprite* ring = Panel(emblem, Color{1, 1, 1, 0.16f}, 65);
            ring->borderWidth = 4;
            ring->borderColor = Color{1, 1, 1, 0.85f};
            TextWidget("Mark", emblem, {0.5f, 0.5f}, {0, 0}, {130, 130}, faceMarks[i], 56, kText, true);
            TextWidget("Caption", face, {0.5f, 0.5f}, {0, 35}, {280, 90}, faces[i][1], 32, kText, true);
            TextWidget("Kind", face, {0.5f, 0}, {0, 30}, {280, 24}, "MISSION REWARD", 16, Color{1, 1, 1, 0.7f}, true);
            r.missionReward->Rewards.push_back(face);
        }
        GameObject* bpFace = r.missionReward->Rewards[2].Get();
        r.missionReward->BPCarName =
            TextWidget("CarName", bpFace, {0.5f, 1}, {0, -120}, {280, 40}, "", 28, kText, true);
        r.missionReward->BPAmount_Label =
            TextWidget("Amount", bpFace, {0.5f, 1}, {0, -70}, {280, 50}, "x 1", 40, kAccent, true);
        Button* card =
            ButtonWidget("FlipCard", r.rewardScreen, {0.5f, 0.5f}, {0, 10}, {300, 400}, "TAP TO FLIP", kAccent, 30);
        card->AddOnClick(r.rewardScreen, "FlipNow");
        {
            // The card's back: a chequered band and a big question mark over the caption.
            Sprite* back = card->GetComponent<Sprite>();
            back->cornerRadius = 22;
            back->gradient = 0.4f;
            back->shadowSize = 28;
            back->borderWidth = 3;
            back->borderColor = kText;
            GameObject* mark = MakeWidget("Mystery", card->gameObject(), {0.5f, 0}, {0, 110}, {140, 140});
            Panel(mark, Color{0, 0, 0, 0.25f}, 70);
            TextWidget("Mark", mark, {0.5f, 0.5f}, {0, 0}, {140, 140}, "?", 90, kText, true);
            for (int i = 0; i < 10; ++i)
                for (int row = 0; row < 2; ++row)
                    Panel(MakeWidget("Chequer", card->gameObject(), {0.5f, 1}, {-135.0f + 30 * i, -70.0f + 15 * row},
                                     {30, 15}),
                          (i + row) % 2 ? Color{1, 1, 1, 0.85f} : Color{0, 0, 0, 0.55f}, 0);
            card->gameObject()
                ->transform()
                ->Find("Caption")
                ->gameObject()
                ->GetComponent<RectTransform>()
                ->anchoredPosition = {0, 60};
        }
        r.missionReward->FlipCard = card->gameObject();
        GameObject* effect = Hidden(MakeWidget("ButtonEffect", r.rewardScreen, {0.5f, 0.5f}, {0, 10}, {330, 430}));
        Panel(effect, Color{1, 1, 1, 0.25f}, 26);
        auto* effectAnim = effect->AddComponent<Animation>();
        effectAnim->playAutomatically = false;
        effectAnim->AddClip(clips::ScalePop("ButtonEffect", 0.3f, 1.1f));
        auto* effectOff = effect->AddComponent<AnimSpeed>();  // the flash goes out by itself
        effectOff->Anim = "ButtonEffect";
        effectOff->SelfOff = true;
        effectOff->RevSpeed = 1;
        r.missionReward->ButtonEffect = effect;
        Button* back =
            ButtonWidget("RewardContinue", r.rewardScreen, {0.5f, 1}, {0, -70}, {280, 70}, "GARAGE", kAccent, 30);
        Hidden(back->gameObject());
        back->AddOnClick(r.rewardScreen, "BackToGarage");
        r.missionReward->ContinueButton = back->gameObject();
        for (FinishLine* f : {r.finishLine, r.cameraTrigger}) {
            f->RewardScreen = r.rewardScreen;
            f->NosEffect = nullptr;
        }

        // ---- What the cars need from the screen ----
        for (size_t i = 0; i < r.playerCars.size(); ++i) {
            auto* car = r.playerCars[i]->GetComponent<FF_DragCarController>();
            car->FinisObj = finishObj->transform();
            car->PosFill = r.playerProgress;
            car->PercentageLabel = r.percentLabel;
            auto* audio = playerParts[i].engine->gameObject()->AddComponent<FF_CarAudio>();
            audio->EngineSource = playerParts[i].engine;
            audio->GasFill = bar;
            auto* ai = r.enemyCars[i]->GetComponent<FF_DragAIController>();
            ai->FinisObj = finishObj->transform();
            ai->PosFill = r.enemyProgress;
            ai->GasFill = enemyBar;
            ai->myMeter = r.enemyMeter;
            auto* rivalAudio = enemyParts[i].engine->gameObject()->AddComponent<FF_CarAudio>();
            rivalAudio->EngineSource = enemyParts[i].engine;
            rivalAudio->GasFill = enemyBar;
        }
        int player = CarActivatorRecord::PlayerIndex;
        if (player >= 0 && player < static_cast<int>(playerParts.size())) {
            r.gearEffect->CamTarget = r.camPivot->transform();
            for (FinishLine* f : {r.finishLine, r.cameraTrigger}) f->NosEffect = playerParts[player].flames[0];
        }
    });
    return r;
}

}  // namespace sl
