/*
 * Builds police cars and runs their pursuit. The controller's enabled and canControl states decide
 * whether a car is out; Update turns that into Pursuing, the siren and the flashing lamps, and
 * finds the player. FixedUpdate relies on both results: it switches the AI driver between
 * following the road and chasing, then lets KeepDistance override the pedals near the player. A
 * parked car therefore needs no call of its own to join in: enabling its controller and controls
 * is enough.
 */
#include "track/police_car.h"

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/core/time.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/procedural_mesh.h"
#include "platform/vehicle/ai_driver.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/street_car.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace sl {
namespace {

constexpr Color kRed{1.0f, 0.08f, 0.06f, 1};
constexpr Color kBlue{0.1f, 0.3f, 1.0f, 1};
constexpr Color kPaint{0.06f, 0.07f, 0.1f, 1};
constexpr float kStandingKmh = 8.0f;
constexpr float kApproachDecel = 5.5f;   // m/s^2 it plans to brake with as it comes up behind the player
constexpr float kWatchDistance = 90.0f;  // m: nearer than this it minds its distance

constexpr Color Scaled(Color c, float k) { return {c.r * k, c.g * k, c.b * k, 1}; }

// A wail sweeping 620 to 1450 Hz and back over 3.2 s, with a little of the horn's second harmonic.
std::shared_ptr<AudioClip> MakeSiren() {
    constexpr int kRate = 22050;
    constexpr float kPeriod = 3.2f;
    // 3.2 s at 22050 Hz makes 70560 samples, exactly one sweep, so the clip can loop.
    const int n = static_cast<int>(kRate * kPeriod);
    std::vector<float> samples(static_cast<size_t>(n));
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float sweep = 0.5f - 0.5f * std::cos(2.0f * kPi * t / kPeriod);
        const float freq = 620.0f + 830.0f * sweep;
        // The phase is summed step by step because the pitch changes all the time; computing it
        // from t and the current pitch would distort the sweep. The average pitch of 1035 Hz gives
        // 3312 whole waves in 3.2 s, so the end meets the start without a click.
        phase += 2.0 * kPi * freq / kRate;
        const float s = static_cast<float>(std::sin(phase) + 0.3 * std::sin(2 * phase));
        // The two sines together cannot exceed 1.3, so dividing by it keeps the peak within 0.42.
        samples[static_cast<size_t>(i)] = 0.42f * s / 1.3f;
    }
    return std::make_shared<AudioClip>(PoliceCar::kSirenClip, kRate, std::move(samples), true);
}

// The unlit lamp keeps a dim tint of its colour and no glow until SetLamps sets its emission.
std::shared_ptr<Material> Lamp(Color color) {
    auto m = Material::Create(ShaderKind::Lit, Scaled(color, 0.35f));
    m->SetColor("_Emission", Color{0, 0, 0, 1});
    return m;
}

void Piece(GameObject* parent, const std::string& name, const MeshData& mesh, std::shared_ptr<Material> mat,
           Vector3 pos) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(pos);
    AddMeshRenderer(go, Mesh::Create(mesh), std::move(mat));
}

Light* LampLight(GameObject* bar, const std::string& name, Color color, float x) {
    GameObject* go = GameObject::Create(name, bar);
    go->transform()->SetLocalPosition({x, 0.25f, 0});
    auto* l = go->AddComponent<Light>();
    l->type = LightType::Point;
    l->color = color;
    l->range = 9.0f;
    l->intensity = 0;
    return l;
}

void BuildLightBar(GameObject* car, PoliceCar* police) {
    GameObject* bar = GameObject::Create("LightBar", car);
    bar->transform()->SetLocalPosition({0, 1.33f, -0.15f});
    Piece(bar, "Base", meshgen::RoundedBox({1.15f, 0.08f, 0.28f}, 0.03f), Material::Create(ShaderKind::Lit, kPaint),
          {});
    // Each car gets its own two lamp materials and keeps hold of them, so SetLamps can change
    // their glow without lighting up other police cars.
    police->RedLamp = Lamp(kRed);
    police->BlueLamp = Lamp(kBlue);
    Piece(bar, "Red", meshgen::RoundedBox({0.52f, 0.11f, 0.24f}, 0.04f), police->RedLamp, {-0.29f, 0.09f, 0});
    Piece(bar, "Blue", meshgen::RoundedBox({0.52f, 0.11f, 0.24f}, 0.04f), police->BlueLamp, {0.29f, 0.09f, 0});
    police->RedLight = LampLight(bar, "RedLight", kRed, -0.4f);
    police->BlueLight = LampLight(bar, "BlueLight", kBlue, 0.4f);
}

void BuildLivery(GameObject* car) {
    auto white = Material::Create(ShaderKind::Lit, Color{0.92f, 0.93f, 0.95f, 1});
    for (float side : {-1.0f, 1.0f})
        Piece(car, side < 0 ? "StripeL" : "StripeR", meshgen::Box({0.02f, 0.22f, 2.4f}), white,
              {side * 0.94f, 0.72f, 0.1f});
}

}  // namespace

void PoliceCar::EnsureSirenClip() {
    // The clip is shared by name, so the samples are worked out once however many cars are built.
    if (!AudioClips::Has(kSirenClip)) AudioClips::Add(MakeSiren());
}

void PoliceCar::Update() {
    auto* car = GetComponent<CarController>();
    // Both conditions matter: BuildPoliceCar switches both off for a parked car.
    const bool out = car && car->Enabled() && car->canControl;
    auto* siren = GetComponent<AudioSource>();
    // The siren is started and stopped only on a change; calling Play every frame would be a new
    // request each time.
    if (out != Pursuing) {
        Pursuing = out;
        if (siren) {
            if (out)
                siren->Play();
            else
                siren->Stop();
        }
        // A car with LightsOn goes on flashing after its pursuit ends, so its lamps are left
        // alone.
        if (!out && !LightsOn) SetLamps(0, 0);
    }
    // Looked up once the car is out, and tried again each frame until a player is found.
    if (out && !player_) player_ = Ref<GameObject>(FindWithTag("Player"));
    if (!out && !LightsOn) return;
    phase_ = std::fmod(phase_ + Time::deltaTime * FlashRate, 1.0f);
    // Each colour gives two short bursts in its half of the cycle.
    const auto burst = [](float p) { return std::fmod(p * 4.0f, 1.0f) < 0.6f ? 1.0f : 0.0f; };
    // Red is lit for phases 0 to 0.15 and 0.25 to 0.4: at 0.1 the burst reads 0.4, under 0.6 and
    // on; at 0.2 it reads 0.8, off. Blue does the same half a cycle later.
    SetLamps(phase_ < 0.5f ? burst(phase_) : 0.0f, phase_ >= 0.5f ? burst(phase_ - 0.5f) : 0.0f);
}

// The package's chase drives straight at its target, which on a street course means into the barriers
// whenever the road bends away; so the car takes the road until it has caught up.
void PoliceCar::FixedUpdate() {
    auto* ai = GetComponent<AiDriver>();
    GameObject* player = player_.Get();
    if (!Pursuing || !ai || !player || !player->ActiveInHierarchy()) return;
    const Vector3 gap = player->transform()->position() - transform()->position();
    // Height is left out, so a slope or a bridge does not change when the chase begins.
    const float dist = Vector3{gap.x, 0, gap.z}.Length();
    // With FallBack larger than CloseIn, the distances between them keep the current mode, so the
    // driver does not flip back and forth at one threshold.
    if (!Closing && dist < CloseIn) {
        Closing = true;
        ai->ChaseTarget(player);
    } else if (Closing && dist > FallBack) {
        Closing = false;
        ai->StopChasing();
        FollowRoadFromHere();
    }
    KeepDistance(dist, player->GetComponent<CarController>());
}

// The driver has had its say this step; this overrides its pedals when the car would otherwise run into
// the player's: it arrives at the player's speed `HoldBack` behind, and stands there when the player
// stands. The driver's steering is kept.
void PoliceCar::KeepDistance(float dist, const CarController* target) {
    auto* car = GetComponent<CarController>();
    if (!car || !target || dist > kWatchDistance) return;
    // Speeds come in km/h; the braking sum below needs m/s.
    const float v = car->speed() / 3.6f;
    // A player rolling backwards counts as standing.
    const float vTarget = std::max(target->speed(), 0.0f) / 3.6f;
    const float room = dist - HoldBack;
    // The speed from which braking at kApproachDecel just uses up the room: with 11 m left, sqrt(2
    // * 5.5 * 11) allows 11 m/s more than the player's speed. A negative room is held at 0, since
    // its square root would not be a number.
    const float allowed = vTarget + std::sqrt(2.0f * kApproachDecel * std::max(room, 0.0f));
    const bool standing = vTarget * 3.6f < kStandingKmh;
    if (standing && room < 2.0f) {
        // The brake pedal reverses a car that has stopped; the handbrake holds it.
        const bool stopped = std::fabs(v) < 1.0f;
        car->SetDriverInput(0, stopped ? 0.0f : 1.0f, car->steerInput(), stopped);
    } else if (v > allowed + 0.3f) {
        // The brake grows with the excess, from 0.35 up to full at 3 m/s over: 1.5 m/s too fast
        // gives 0.5. The 0.3 m/s margin in the test keeps the pedal from flickering around the
        // allowed speed.
        car->SetDriverInput(0, std::clamp((v - allowed) / 3.0f, 0.35f, 1.0f), car->steerInput());
    } else if (room < 0) {
        // Too close but not too fast: the car coasts, which lets the gap open again. In the cases
        // not handled here the driver's own pedals stand.
        car->SetDriverInput(0, 0, car->steerInput());
    }
}

// Picks the nearest waypoint ahead of the car, so that it does not turn round for one it passed while
// it was closing in.
void PoliceCar::FollowRoadFromHere() {
    // Used unchecked, because FixedUpdate has already made sure there is a driver.
    auto* ai = GetComponent<AiDriver>();
    const auto& wps = ai->Waypoints();
    if (wps.empty()) return;
    const Vector3 p = transform()->position();
    const Vector3 fwd = transform()->forward();
    float best = 1e30f;
    for (size_t i = 0; i < wps.size(); ++i) {
        const Vector3 d = wps[i]->position() - p;
        // A waypoint behind the car is charged 50 m extra rather than ruled out: one 10 m behind
        // scores 60 and loses to one 40 m ahead, yet still wins when the nearest ahead is 70 m
        // away.
        const float score = Vector3{d.x, 0, d.z}.Length() + (Vector3::Dot(d, fwd) < 0 ? 50.0f : 0.0f);
        if (score < best) {
            best = score;
            ai->currentWaypoint = static_cast<int>(i);
        }
    }
}

void PoliceCar::OnDisable() {
    // Cleared so that Update sees a change and starts the siren again if the car comes back still
    // in pursuit. The lamps go dark even with LightsOn, as Update no longer runs to flash them.
    Pursuing = false;
    SetLamps(0, 0);
}

void PoliceCar::SetLamps(float red, float blue) {
    // A car built without visuals has neither lights nor lamp materials, hence the checks.
    if (RedLight) RedLight->intensity = red * LightIntensity;
    if (BlueLight) BlueLight->intensity = blue * LightIntensity;
    // A faint 0.05 glow remains when the lamp is off; fully on it is 1.65 times the colour.
    if (RedLamp) RedLamp->SetColor("_Emission", Scaled(kRed, 0.05f + 1.6f * red));
    if (BlueLamp) BlueLamp->SetColor("_Emission", Scaled(kBlue, 0.05f + 1.6f * blue));
}

GameObject* BuildPoliceCar(const PoliceCarOptions& options, GameObject* parent) {
    StreetCarOptions desc;
    desc.name = options.name;
    desc.rootTag = "Police";
    desc.bodyTag = "PoliceCar";
    desc.position = options.position;
    desc.rotation = options.rotation;
    desc.layer = Layer::Police;
    desc.maxSpeed = options.maxSpeed;
    desc.paint = kPaint;
    desc.visuals = options.visuals;
    desc.aiDriven = true;
    GameObject* car = BuildStreetCar(desc, parent);
    auto* police = car->AddComponent<PoliceCar>();
    police->LightsOn = options.lightsOn;
    if (options.visuals) {
        BuildLivery(car);
        BuildLightBar(car, police);
    }
    // The clip must be registered before it is fetched by name below.
    PoliceCar::EnsureSirenClip();
    auto* siren = car->AddComponent<AudioSource>();
    siren->clip = AudioClips::Get(PoliceCar::kSirenClip);
    siren->loop = true;
    siren->volume = 0.55f;
    siren->spatialBlend = 1.0f;
    siren->minDistance = 12.0f;
    siren->maxDistance = 220.0f;
    // The siren is not started here either way; Update plays it once the controller is enabled and
    // controllable.
    if (options.parked) {
        auto* controller = car->GetComponent<CarController>();
        controller->SetEnabled(false);
        controller->canControl = false;
    }
    return car;
}

SL_REGISTER(PoliceCar)
void PoliceCar::Reflect(ClassInfo<PoliceCar>& c) {
    using T = PoliceCar;
    c.Name("PoliceCar")
        .Field("RedLight", &T::RedLight)
        .Field("BlueLight", &T::BlueLight)
        .Field("FlashRate", &T::FlashRate)
        .Field("LightIntensity", &T::LightIntensity)
        .Field("LightsOn", &T::LightsOn)
        .Field("CloseIn", &T::CloseIn)
        .Field("FallBack", &T::FallBack)
        .Field("HoldBack", &T::HoldBack)
        .Field("Pursuing", &T::Pursuing)
        .Field("Closing", &T::Closing);
}

}  // namespace sl
