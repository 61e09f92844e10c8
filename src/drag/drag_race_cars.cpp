/*
 * Builds two cars for each roster entry, one for the player's lane and one for the rival's, under
 * two holders that can roll them up to the line. BuildDragCar assembles what both sides share and
 * gathers the handles in a CarParts; PlayerCar and RivalCar then pass handles on to the controller
 * of their side. The car roots are inactive when they leave here. The activators copy the lists of
 * cars, so they have to come after the loop that fills those lists.
 */
#include "core/car_activator.h"
#include "drag/drag_race_builders.h"
#include "drag/ff_drag_ai_controller.h"
#include "drag/ff_drag_car_controller.h"
#include "fx/anim_speed.h"
#include "fx/nitro_rush.h"
#include "garage/garage_car_model.h"
#include "platform/anim/animation.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/car_model.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_cache.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/procedural_mesh.h"

namespace sl::dragrig {
namespace {

// Hands its argument back, so that an object can be created and hidden in one expression.
GameObject* Hidden(GameObject* o) {
    o->SetActive(false);
    return o;
}

// The clips go on the body, not the root, so the pitching leaves the car's place in its lane
// alone. A negative x angle lifts the nose, a positive one dips it. CarStart ends squatting at
// -2.5 degrees and 0.05 lower, with no key that brings it back; CarShift returns to zero by
// itself.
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
    // The nose dips 3 degrees by 0.35 s, then eases to 1, so this clip does not end level.
    AnimationClip brake("CarBrake", 1.0f);
    brake.Track("", "Transform.localEulerAngles", Interpolation::Smooth)
        .Key(0, Vector3{0, 0, 0})
        .Key(0.35f, Vector3{3, 0, 0})
        .Key(1, Vector3{1, 0, 0});
    anim->AddClip(std::move(brake));
    anim->playAutomatically = false;
}

// The exhaust pipe and the nitro flames behind it: a long blue plume round a white-hot core with
// bright knots along it, a glow at the pipe's mouth, and a lamp that lights the body and the tarmac.
void BuildExhaust(CarParts& p, const CarModelStyle& style) {
    GameObject* exhaust = GameObject::Create("Exhaust", p.body);
    // Placed from the car's own size, just clear of the tail: a style 4.4 long puts it at z = -2.2
    // - 0.05 = -2.25.
    exhaust->transform()->SetLocalPosition({style.width * 0.28f, 0.32f, -style.length * 0.5f - 0.05f});
    GameObject* pipe = GameObject::Create("Pipe", exhaust);
    pipe->transform()->SetLocalEulerAngles({90, 0, 0});
    AddMeshRenderer(pipe, Mesh::Create(meshgen::Cylinder(0.06f, 0.18f, 12)),
                    Material::Create(ShaderKind::Lit, Color{0.55f, 0.55f, 0.58f, 1}));
    GameObject* flames = Hidden(GameObject::Create("Flames", exhaust));
    flames->transform()->SetLocalPosition({0, 0, -0.1f});
    auto glow = [](Color c) {
        auto m = Material::Create(ShaderKind::Unlit, c);
        m->blend = BlendMode::Additive;
        return m;
    };
    // Every flame layer uses this one sphere mesh; the scale alone stretches it into a plume or
    // shrinks it to a knot.
    auto ball = SharedMesh(meshgen::Sphere, 0.12f, 12);
    auto layer = [&](const char* name, Vector3 at, Vector3 scale, const std::shared_ptr<Material>& m) {
        GameObject* o = GameObject::Create(name, flames);
        o->transform()->SetLocalPosition(at);
        o->transform()->SetLocalScale(scale);
        AddMeshRenderer(o, ball, m);
    };
    layer("Cone", {0, 0, -0.55f}, {0.75f, 0.75f, 3.6f}, glow({0.25f, 0.42f, 1.0f, 0.8f}));
    layer("Plume", {0, 0, -0.38f}, {0.5f, 0.5f, 2.4f}, glow({0.45f, 0.62f, 1.0f, 0.85f}));
    layer("Core", {0, 0, -0.2f}, {0.3f, 0.3f, 1.3f}, glow({0.9f, 0.95f, 1.0f, 0.95f}));
    auto knot = glow({0.8f, 0.9f, 1.0f, 0.9f});
    // The knots shrink as they trail away: z -0.42, -0.66, -0.90 with scales 0.42, 0.34, 0.26.
    // They share one material.
    for (int k = 0; k < 3; ++k)
        layer("Knot", {0, 0, -0.42f - 0.24f * static_cast<float>(k)}, Vector3::One() * (0.42f - 0.08f * k), knot);
    layer("Mouth", {0, 0, 0.04f}, Vector3::One() * 1.1f, glow({0.7f, 0.8f, 1.0f, 0.7f}));
    // The lamp sits on the flames object itself, so one SetActive switches it together with the
    // layers.
    auto* flameLight = flames->AddComponent<Light>();
    flameLight->type = LightType::Point;
    flameLight->color = {0.45f, 0.6f, 1, 1};
    flameLight->intensity = 2.6f;
    flameLight->range = 6;
    // Pushed in pairs, so the same index in both lists means the same pipe. PlayerCar reads
    // flames[0] and relies on this having run.
    p.exhausts.push_back(exhaust);
    p.flames.push_back(flames);
}

// Streaks that rush past the car once it is fast.
void BuildSpeedFx(CarParts& p) {
    // Hung from the root rather than the body, so the streaks stay level while the body pitches.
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
}

// The engine and tyre sources get objects of their own under the root, apart from the gear-change
// source that BuildDragCar puts on the root itself.
void BuildSounds(CarParts& p, bool opponent) {
    GameObject* engine = GameObject::Create("Engine", p.root);
    engine->SetTag(opponent ? "EnemyAudio" : "EngineAudio");
    p.engine = engine->AddComponent<AudioSource>();
    // The rival has its own tone, heard from its lane, so that two engines at the same revs stay two.
    p.engine->clip = AudioClips::Get(opponent ? AudioClips::kEngineLoopRival : AudioClips::kEngineLoop);
    if (opponent) p.engine->spatialBlend = 0.6f;
    p.engine->loop = true;
    // The loop is set to play from the start but muted, so bringing the engine in takes only
    // clearing the mute.
    p.engine->playOnAwake = true;
    p.engine->mute = true;  // heard from the end of the cut-scene
    p.engine->volume = opponent ? 0.45f : 0.8f;
    p.tyres = GameObject::Create("Tyres", p.root)->AddComponent<AudioSource>();
    p.tyres->clip = AudioClips::Get(AudioClips::kTyreScreech);
}

// Builds the parts common to both sides. The position is local to the holder, so the car rolls in
// with it: with laneX 2 the player stands at x = -2 and the rival at x = 2.
CarParts BuildDragCar(const RosterCar& rosterCar, bool opponent, GameObject* holder, float laneX) {
    CarParts p;
    p.root = GameObject::Create((opponent ? "Opponent_" : "Player_") + rosterCar.CarName, holder);
    // Switched off before any component is added, so the whole car is put together under an
    // inactive root.
    p.root->SetActive(false);
    p.root->SetTag(opponent ? "Enemy" : "Player");
    p.root->transform()->SetLocalPosition({opponent ? laneX : -laneX, 0, 0});
    auto* rb = p.root->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    auto* shift = p.root->AddComponent<AudioSource>();
    shift->clip = AudioClips::Get(AudioClips::kShiftClunk);

    p.body = GameObject::Create("Body", p.root);
    p.body->SetTag(opponent ? "EnemyCar" : "PlayerCar");
    // The box has the same size for every car, whatever its style. Its centre is at half its
    // height, so it reaches from y = 0 to 1.3.
    p.body->AddComponent<Collider>()->SetBox({1.9f, 1.3f, 4.4f}, {0, 0.65f, 0});
    AddBodyClips(p.body->AddComponent<Animation>());

    // The player's car shows its stored look; the rival a random one.
    const CarModelStyle style = garage::StyleFor(rosterCar);
    const CarModel model =
        garage::BuildCustomCarModel(rosterCar, p.body, opponent ? garage::CarRole::Opponent : garage::CarRole::Player)
            .model;
    // Each wheel carries its own Animation, so the clip has to be played on every entry of
    // p.wheels, not once for the car.
    for (GameObject* w : model.wheels) {
        auto* a = w->AddComponent<Animation>();
        a->playAutomatically = false;
        a->AddClip(clips::Spin("WheelRotate", 0, 0.35f));
        p.wheels.push_back(w);
    }
    BuildExhaust(p, style);
    BuildSpeedFx(p);
    BuildSounds(p, opponent);
    return p;
}

// The holder whose clip rolls the cars up to the line during the cut-scene.
GameObject* EntryHolder(const std::string& name, const std::string& tag) {
    GameObject* holder = GameObject::Create(name);
    holder->SetTag(tag);
    auto* anim = holder->AddComponent<Animation>();
    anim->playAutomatically = false;
    AnimationClip roll("CarEntry", 3.5f);
    // Covers 14 units in 3.5 s, an average of 4 units a second when played at normal speed.
    roll.Track("", "Transform.localPosition", Interpolation::Smooth)
        .Key(0, Vector3{0, 0, -14})
        .Key(3.5f, Vector3{0, 0, 0});
    anim->AddClip(std::move(roll));
    // Matches the clip's first key, so the cars already wait 14 units back and do not jump when
    // the roll begins.
    holder->transform()->SetLocalPosition({0, 0, -14});
    auto* entry = holder->AddComponent<AnimSpeed>();
    // Must be the same name as the clip added above, since the clip is picked by this string.
    entry->Anim = "CarEntry";
    entry->Speed = 1;
    entry->RevSpeed = 1;
    entry->SetEnabled(false);  // the cut-scene switches it on
    return holder;
}

// Cars keep the order of the given list, which is the order of the roster.
CarActivator* Activator(GameObject* holder, const std::vector<GameObject*>& cars, bool ai) {
    auto* a = holder->AddComponent<CarActivator>();
    for (GameObject* c : cars) a->Cars.push_back(c);
    a->isAI = ai;
    a->isDragRace = true;
    return a;
}

// Adds the player's controller to the shared car and fills it from the roster's drag figures, then
// hands it the parts it drives.
CarParts PlayerCar(const RosterCar& rosterCar, GameObject* holder, const DragStripPlan& strip) {
    CarParts p = BuildDragCar(rosterCar, false, holder, strip.laneX);
    auto* car = p.root->AddComponent<FF_DragCarController>();
    car->CarName = rosterCar.CarName;
    car->StockPR = rosterCar.StockPR;
    car->GearSpeed = rosterCar.drag.GearSpeed;
    car->Nos_Multiplier = rosterCar.drag.Nos_Multiplier;
    car->BrakePower = rosterCar.drag.BrakePower;
    car->MaxSpeed = rosterCar.drag.MaxSpeed;
    car->MeterUp = rosterCar.drag.MeterUp;
    car->Wheeles = p.wheels;
    car->Anim = p.body;
    car->SpeedFx = p.speedFx;
    car->Exhausts = p.exhausts;
    car->NosEffect = p.flames;
    car->TireScreech = p.tyres;
    p.root->AddComponent<NitroRush>()->Flames = p.flames[0];
    // The mount belongs to the root, so the body's squat and dive do not shake it. Each player car
    // has one with the same tag, but those under inactive roots are inactive too.
    GameObject* mount = GameObject::Create("CameraTarget", p.root);
    mount->SetTag("CameraTarget");
    mount->transform()->SetLocalPosition({0, 1.2f, 0});
    // The hook is optional and runs last, on a finished body; its final argument is true for the
    // rival.
    if (strip.dressCar) strip.dressCar(p.body, rosterCar, false);
    return p;
}

// Gear speeds come from the same drag figures as the player's, while brake power and the
// difficulty flags come from the roster's opponent block. The controller is handed only the wheels
// and the body; the other parts travel on in the returned CarParts.
CarParts RivalCar(const RosterCar& rosterCar, GameObject* holder, const DragStripPlan& strip) {
    CarParts e = BuildDragCar(rosterCar, true, holder, strip.laneX);
    auto* ai = e.root->AddComponent<FF_DragAIController>();
    ai->GearSpeed = rosterCar.drag.GearSpeed;
    ai->BrakePower = rosterCar.opponent.BrakePower;
    ai->isEasy = rosterCar.opponent.isEasy;
    ai->isMedium = rosterCar.opponent.isMedium;
    ai->isBoss = rosterCar.opponent.isBoss;
    ai->Wheeles = e.wheels;
    ai->Anim = e.body;
    if (strip.dressCar) strip.dressCar(e.body, rosterCar, true);
    return e;
}

}  // namespace

// Index i means the same roster entry in all four lists, because each pass pushes once to each of
// them. Three roster cars give six built cars; an empty roster gives empty lists, and the holders
// and activators are still made.
CarSet BuildCars(DragRace& r, const DragStripPlan& strip, const CarRoster& roster) {
    CarSet set;
    GameObject* playerEntry = EntryHolder("PlayerCarEntry", "PlayerCarEntry");
    GameObject* enemyEntry = EntryHolder("EnemyCarEntry", "EnemyCarEntry");
    for (const RosterCar& rosterCar : roster.Cars()) {
        set.player.push_back(PlayerCar(rosterCar, playerEntry, strip));
        r.playerCars.push_back(set.player.back().root);
        set.enemy.push_back(RivalCar(rosterCar, enemyEntry, strip));
        r.enemyCars.push_back(set.enemy.back().root);
    }
    r.playerActivator = Activator(playerEntry, r.playerCars, false);
    r.enemyActivator = Activator(enemyEntry, r.enemyCars, true);
    return set;
}

}  // namespace sl::dragrig
