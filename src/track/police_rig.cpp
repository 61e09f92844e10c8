/*
 * Builds a track's police objects from a layout and links them by reference. BuildPolice makes one
 * root and then runs its steps in an order that matters: the road blocks come first because the
 * radio keeps a list of them, and the radio comes before the triggers because each trigger points
 * at the radio's object. The results gather in the Police struct handed from step to step. Road
 * blocks and patrol cars are left inactive, while chasers stand parked in view. BuildRaceNotices
 * makes the notice component separately, and BuildPolice passes the one it is given on to the
 * radio.
 */
#include "track/police_rig.h"

#include "core/score_manager.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/procedural_mesh.h"
#include "platform/ui/layout.h"
#include "track/cops_manager.h"
#include "track/enable_chaser.h"
#include "track/msg_to_cop_manager.h"
#include "track/police_car.h"
#include "track/show_notification.h"

namespace sl {
namespace {
namespace style = ui::style;

constexpr Color kPoliceBlue{0.16f, 0.42f, 1.0f, 1};

// The pose is set in world space after parenting, so layout poses hold whatever the parent's own
// transform is.
GameObject* Placed(const std::string& name, GameObject* parent, const Pose& pose) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetPosition(pose.position);
    go->transform()->SetRotation(pose.rotation);
    return go;
}

// A striped barrier: white board on two dark legs, with a collider.
void Barrier(GameObject* parent, const std::string& name, Vector3 localPos, bool visuals) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(localPos);
    auto* col = go->AddComponent<Collider>();
    // The box is 1.1 high and centred at 0.55, so it stands on the object's origin, which has to
    // be at ground level.
    col->SetBox({2.4f, 1.1f, 0.3f}, {0, 0.55f, 0});
    col->layer = Layer::Barrier;
    // Without visuals the collider is still there, so cars hit the barrier just the same.
    if (!visuals) return;
    const auto board = Material::Create(ShaderKind::Lit, Color{0.95f, 0.95f, 0.95f, 1});
    const auto stripe = Material::Create(ShaderKind::Lit, Color{0.95f, 0.25f, 0.05f, 1});
    const auto leg = Material::Create(ShaderKind::Lit, Color{0.12f, 0.12f, 0.14f, 1});
    GameObject* b = GameObject::Create("Board", go);
    b->transform()->SetLocalPosition({0, 0.85f, 0});
    AddMeshRenderer(b, Mesh::Create(meshgen::Box({2.4f, 0.32f, 0.08f})), board);
    for (int i = 0; i < 3; ++i) {
        GameObject* s = GameObject::Create("Stripe" + std::to_string(i), go);
        // The three stripes sit at x = -0.8, 0 and 0.8. The board's face is at z = -0.04 and a
        // stripe is 0.01 thick, so centring it at -0.045 lays it flush on that face instead of
        // inside the board.
        s->transform()->SetLocalPosition({-0.8f + 0.8f * static_cast<float>(i), 0.85f, -0.045f});
        AddMeshRenderer(s, Mesh::Create(meshgen::Box({0.32f, 0.3f, 0.01f})), stripe);
    }
    for (float x : {-1.0f, 1.0f}) {
        GameObject* l = GameObject::Create(x < 0 ? "LegL" : "LegR", go);
        // A leg reaches from 0 to 0.7 and the board starts at 0.69, so the two overlap slightly
        // and leave no gap.
        l->transform()->SetLocalPosition({x, 0.35f, 0});
        AddMeshRenderer(l, Mesh::Create(meshgen::Box({0.08f, 0.7f, 0.5f})), leg);
    }
}

// A light road block on the pavement: a police car along the kerb with its bar flashing, and a barrier
// across the pavement before and after it. The pose is the car's, facing along the road.
GameObject* RoadBlock(GameObject* parent, int index, const Pose& pose, bool visuals) {
    // The site takes the car's own pose, so the barriers' local offsets of 5.5 m run along the
    // car's heading and turn with it.
    GameObject* site = Placed("RoadBlock" + std::to_string(index), parent, pose);
    PoliceCarOptions car;
    car.name = "Police Car";
    car.position = pose.position;
    car.rotation = pose.rotation;
    car.parked = true;
    car.lightsOn = true;
    car.visuals = visuals;
    BuildPoliceCar(car, site);
    Barrier(site, "BarrierA", {0, 0, 5.5f}, visuals);
    Barrier(site, "BarrierB", {0, 0, -5.5f}, visuals);
    // The car and both barriers are children of the site, so this one switch hides or shows the
    // whole set piece.
    site->SetActive(false);  // the radio switches the set pieces on
    return site;
}

// Needs police.root and the finished road block list; sets police.radio, which AddTriggers reads.
void AddRadio(Police& police, ShowNotification* notices) {
    GameObject* go = GameObject::Create("CopsManager", police.root);
    auto* audio = go->AddComponent<AudioSource>();
    audio->volume = 0.8f;
    auto* radio = go->AddComponent<CopsManager>();
    radio->FirstChatter = {AudioClips::Get(AudioClips::kRadioChatter1), AudioClips::Get(AudioClips::kRadioChatter2),
                           AudioClips::Get(AudioClips::kRadioChatter3)};
    radio->LowRoadBlock = AudioClips::Get(AudioClips::kRadioLowRoadBlock);
    radio->RoadBlock = AudioClips::Get(AudioClips::kRadioRoadBlock);
    radio->SecChatter = AudioClips::Get(AudioClips::kRadioSecondCall);
    radio->notificationManager = Ref<ShowNotification>(notices);
    // The radio gets its own list of the sites, in layout order. A site added to police.roadBlocks
    // after this point would not reach it.
    for (GameObject* site : police.roadBlocks) radio->CopCases.emplace_back(site);
    police.radio = radio;
}

// Must run after AddRadio, because it follows police.radio without a null check.
void AddTriggers(Police& police, const PoliceLayout& layout) {
    GameObject* group = GameObject::Create("RadioTriggers", police.root);
    int i = 0;
    for (const PoliceTriggerPlan& where : layout.triggers) {
        GameObject* go = Placed("RadioTrigger" + std::to_string(i++), group, where.pose);
        auto* col = go->AddComponent<Collider>();
        // The pose is at road level, so the box is raised by half its height: the default 6 m
        // gives an offset of 3 and a volume from 0 to 6 m above the road.
        col->SetBox(where.size, {0, where.size.y * 0.5f, 0});
        col->isTrigger = true;
        col->layer = Layer::Trigger;
        auto* trigger = go->AddComponent<msgToCopManager>();
        trigger->copManager = Ref<GameObject>(police.radio->gameObject());
        trigger->Msg = where.msg;
        if (where.hasChaser) {
            PoliceCarOptions car;
            // Chasers are numbered by how many exist so far, not by trigger. If the third trigger
            // is the first with a chaser, RadioTrigger2 owns Chaser0.
            car.name = "Chaser" + std::to_string(police.chasers.size());
            car.position = where.chaser.position;
            car.rotation = where.chaser.rotation;
            car.parked = true;
            car.visuals = layout.visuals;
            // The car hangs under the police root, not under its trigger, so switching the
            // trigger's object off would leave the car as it is.
            GameObject* chaser = BuildPoliceCar(car, police.root);
            police.chasers.push_back(chaser);
            trigger->Chaser = Ref<GameObject>(chaser);
            // Set just for triggers that own a chaser; the others keep the component's default.
            trigger->isOnce = true;
        }
        police.triggers.push_back(trigger);
    }
}

// Unlike a chaser, a patrol car is not marked parked: the whole object is switched off instead, so
// it is out of sight until it is brought out. The release component sits on the group object,
// which stays active while the cars under it are not.
void AddPatrols(Police& police, const PoliceLayout& layout) {
    GameObject* go = GameObject::Create("Patrols", police.root);
    auto* release = go->AddComponent<EnableChaser>();
    int i = 0;
    for (const Pose& pose : layout.patrols) {
        PoliceCarOptions car;
        car.name = "Patrol" + std::to_string(i++);
        car.position = pose.position;
        car.rotation = pose.rotation;
        car.visuals = layout.visuals;
        GameObject* cop = BuildPoliceCar(car, go);
        cop->SetActive(false);
        release->myCops.emplace_back(cop);
        police.patrols.push_back(cop);
    }
    police.patrolRelease = release;
}

// Returns the hidden card and hands its text back through `label`, so the caller can fill both of
// a notice's references in one call. The text box starts below the 5-unit stripe and takes the
// remaining 59 of the card's 64.
GameObject* Notice(GameObject* parent, const std::string& name, Color stripe, Ref<Label>& label) {
    Sprite* card = ui::MakePanel(parent, name, ui::At(0, 0, 440, 64).Anchor({0.5f, 0}), style::kPanelRaised);
    ui::MakeSprite(card, "Stripe", ui::At(0, 0, 440, 5), stripe)->cornerRadius = 2.5f;
    Label* text = ui::MakeLabel(card, "Text", ui::At(0, 5, 440, 59), "", style::kHeadingSize - 4, style::kText);
    text->bold = true;
    label = Ref<Label>(text);
    card->gameObject()->SetActive(false);
    return card->gameObject();
}

}  // namespace

// Empty lists in the layout are fine: the root, the groups and the radio are still made, with
// nothing in them.
Police BuildPolice(const PoliceLayout& layout, ShowNotification* notices) {
    Police police;
    police.root = GameObject::Create("Police");
    GameObject* sites = GameObject::Create("RoadBlocks", police.root);
    for (size_t i = 0; i < layout.roadBlocks.size(); ++i)
        police.roadBlocks.push_back(RoadBlock(sites, static_cast<int>(i), layout.roadBlocks[i], layout.visuals));
    AddRadio(police, notices);
    AddTriggers(police, layout);
    AddPatrols(police, layout);
    return police;
}

ShowNotification* BuildRaceNotices(GameObject* parent, ScoreManager* score) {
    GameObject* node = ui::MakeNode(parent, "Notifications", ui::At(0, 132, 440, 64).Anchor({0.5f, 0}));
    // The component lives on the parent node, not on a card, because the cards are switched off
    // between notices while the node stays active.
    auto* notices = node->AddComponent<ShowNotification>();
    notices->scoreManager = Ref<ScoreManager>(score);
    notices->base = Ref<GameObject>(Notice(node, "CopsNotice", kPoliceBlue, notices->NotifyLabel));
    notices->DamageBase = Ref<GameObject>(Notice(node, "DamageNotice", style::kDanger, notices->DamageLabel));
    return notices;
}

}  // namespace sl
