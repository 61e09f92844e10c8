/*
 * Assembles a street race from a track plan and a car roster, and hands back a StreetRace full of
 * pointers to what it made. BuildStreetRace smooths the course into a route, then runs the
 * builders in a fixed order, each reading what earlier ones left in the shared StreetRace: the
 * cars need the waypoint count, the camera needs the cars, and the screen needs the starter and
 * the finish line. Wiring comes last. Every car is built inactive, and the activators receive the
 * lists to choose from.
 */
#include "track/street_race_rig.h"

#include "core/car_activator.h"
#include "core/percentage_calculate.h"
#include "core/race_setup.h"
#include "core/score_manager.h"
#include "garage/garage_car_model.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/vehicle/ai_driver.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/chase_camera.h"
#include "platform/vehicle/street_car.h"
#include "track/ai_car_reset.h"
#include "track/car_reset_and_wrong_way.h"
#include "track/delivery_damage.h"
#include "track/draw_waypoint_gizmos_script.h"
#include "track/finish_line_js.h"
#include "track/get_upgrades.h"
#include "track/race_starter.h"
#include "track/race_timer.h"
#include "track/street_engine_sound.h"
#include "track/street_race_screen.h"
#include "track/street_seams.h"

namespace sl {

namespace {

constexpr float kGridAlong = 14.0f;       // the front row, metres past the finish line
constexpr float kLaneOffset = 3.2f;       // each car's lane from the centre line
constexpr float kFirstWaypoint = 10.0f;   // the chain starts this far ahead of the grid
constexpr float kLastWaypointGap = 6.0f;  // and ends this far before the line

// Places waypoints at equal steps along the route. On a 600 m lap with 12 m spacing they run from
// 24 m to 588 m, 48 in all. Each one faces along the road, which StreetPilot relies on to tell
// whether the car has passed it.
void BuildWaypoints(StreetRace& r) {
    r.waypointContainer = GameObject::Create("WayPoint Container");
    r.waypointContainer->AddComponent<DrawWaypointGizmos_Script>();
    const float length = RouteLength(r.route);
    int n = 0;
    for (float a = kGridAlong + kFirstWaypoint; a < length - kLastWaypointGap; a += r.trackInfo->waypointSpacing) {
        const TrackFrame& f = FrameAt(r.route, a);
        GameObject* wp = GameObject::Create("WayPoint " + std::to_string(n++), r.waypointContainer);
        wp->transform()->SetPosition(f.pos);
        wp->transform()->SetRotation(Quaternion::LookRotation(f.dir));
    }
}

Color PaintOf(const RosterCar& car) {
    Color c{0.8f, 0.1f, 0.1f, 1};
    Color::FromHex(car.look.Paint, c);
    return c;
}

// Builds one car on the front row, left of the centre line for the player and right for the
// opponent, so the two stand 6.4 m apart. The tags follow the same flag; StreetPilot looks for the
// root tag "Player".
GameObject* BuildRacer(StreetRace& r, const RosterCar& car, bool opponent, GameObject* holder) {
    const TrackFrame& f = FrameAt(r.route, kGridAlong);
    StreetCarOptions desc;
    desc.name = (opponent ? "Opponent_" : "Player_") + car.CarName;
    desc.rootTag = opponent ? "Enemy" : "Player";
    desc.bodyTag = opponent ? "EnemyCar" : "PlayerCar";
    desc.position = f.pos + f.right * (opponent ? kLaneOffset : -kLaneOffset) + Vector3{0, 0.05f, 0};
    desc.rotation = Quaternion::LookRotation(f.dir);
    desc.maxSpeed = static_cast<float>(car.TopSpeed);
    desc.paint = PaintOf(car);
    // The player's car in its stored look, the rival in a random one.
    desc.model = [&car, opponent, night = r.trackInfo->night](GameObject* root) {
        // The roster entry is captured by reference, so this function may only run while the
        // roster is alive.
        CarModel model =
            garage::BuildCustomCarModel(car, root, opponent ? garage::CarRole::Opponent : garage::CarRole::Player)
                .model;
        if (night) AddNightLights(model);
        return model;
    };
    desc.aiDriven = opponent;
    GameObject* root = BuildStreetCar(desc, holder);
    // Switched off before the engine sound is added, as that source is set to play on awake and
    // most of the cars built are not the ones racing.
    root->SetActive(false);
    GameObject* engine = GameObject::Create("Engine", root);
    engine->SetTag(opponent ? "EnemyAudio" : "EngineAudio");
    auto* tone = engine->AddComponent<AudioSource>();
    // The rival has its own tone, placed where it is, so two engines at the same revs stay two.
    tone->clip = AudioClips::Get(opponent ? AudioClips::kEngineLoopRival : AudioClips::kEngineLoop);
    tone->loop = true;
    tone->playOnAwake = true;
    tone->volume = opponent ? 0.5f : 0.7f;
    // The player's own engine is heard the same from any camera position, while the rival's mostly
    // follows its distance and direction.
    tone->spatialBlend = opponent ? 0.8f : 0.0f;
    root->AddComponent<StreetEngineSound>()->engine = tone;
    auto* controller = root->GetComponent<CarController>();
    controller->canControl = false;  // both cars wait for the count
    return root;
}

// Here trackInfo is the car's roster entry; the track's own plan is r.trackInfo. The waypoint
// count has to match the finished chain, since progress is measured against it.
void AddPlayerLogic(StreetRace& r, GameObject* car, const RosterCar& trackInfo, int waypointCount) {
    car->GetComponent<CarController>()->SetEnabled(false);  // the start switches it on
    auto* tracking = car->AddComponent<CarResetAndWrongWay>();
    tracking->dist = r.trackInfo->waypointReach;
    car->AddComponent<DeliveryDamage>();
    auto* upgrades = car->AddComponent<GetUpgrades>();
    upgrades->CarName = trackInfo.CarName;
    upgrades->StockPR = trackInfo.StockPR;
    car->AddComponent<PercentageCalculate>()->TotalWayPoints = waypointCount;
}

void AddOpponentLogic(StreetRace& r, GameObject* car) {
    auto* recovery = car->AddComponent<AiCarReset>();
    recovery->dist = r.trackInfo->waypointReach;
    recovery->SetEnabled(false);  // the start switches it on with the cars
}

// Makes two cars for each roster entry, one per side, so a roster of 6 gives 12. Both lists keep
// roster order, which lets PlayerIndex be used directly as an index into playerCars.
void BuildCars(StreetRace& r, const CarRoster& roster) {
    GameObject* players = GameObject::Create("PlayerCars");
    GameObject* enemies = GameObject::Create("EnemyCars");
    const int waypoints = static_cast<int>(r.waypointContainer->Children().size());
    for (const RosterCar& car : roster.Cars()) {
        GameObject* p = BuildRacer(r, car, false, players);
        AddPlayerLogic(r, p, car, waypoints);
        r.playerCars.push_back(p);
        GameObject* e = BuildRacer(r, car, true, enemies);
        AddOpponentLogic(r, e);
        r.enemyCars.push_back(e);
    }
    auto activator = [](GameObject* holder, const std::vector<GameObject*>& cars, bool ai) {
        auto* a = holder->AddComponent<CarActivator>();
        for (GameObject* c : cars) a->Cars.push_back(c);
        a->isAI = ai;
        return a;
    };
    // The opponents first: the player's set-up reads the opponent's car as it switches on.
    r.enemyActivator = activator(enemies, r.enemyCars, true);
    r.playerActivator = activator(players, r.playerCars, false);
    // Done in a second pass because the opponents' activator does not exist yet while the player
    // cars are being built.
    for (GameObject* p : r.playerCars) p->GetComponent<GetUpgrades>()->EnemyActivator = r.enemyActivator;
}

void BuildCamera(StreetRace& r) {
    r.mainCamera = GameObject::Create("Main Camera");
    r.mainCamera->SetTag("MainCamera");
    auto* cam = r.mainCamera->AddComponent<Camera>();
    cam->clearFlags = CameraClear::Skybox;
    cam->backgroundColor = r.trackInfo->sky;
    cam->farClipPlane = r.trackInfo->cameraFar;
    r.mainCamera->AddComponent<AudioListener>();
    r.mainCamera->AddComponent<AudioSource>();
    auto* chase = r.mainCamera->AddComponent<ChaseCamera>();
    // An index outside the roster leaves the camera without a target instead of reading past the
    // list.
    const int index = CarActivatorRecord::PlayerIndex;
    if (index >= 0 && index < static_cast<int>(r.playerCars.size())) chase->SetTarget(r.playerCars[index]);
}

// Puts the trigger at the start of the route, 14 m behind the grid, so the cars meet it only after
// driving the lap. The box is 8 m wider than the road, so a car running along the verge still
// crosses it.
void BuildFinishTrigger(StreetRace& r) {
    const TrackFrame& f = r.route.front();
    GameObject* line = GameObject::Create("FinishLine");
    line->transform()->SetPosition(f.pos);
    line->transform()->SetRotation(Quaternion::LookRotation(f.dir));
    auto* trigger = line->AddComponent<Collider>();
    trigger->SetBox({r.roadWidth + 8.0f, 5.0f, 1.5f}, {0, 2.0f, 0});
    trigger->isTrigger = true;
    trigger->layer = Layer::Trigger;
    line->AddComponent<AudioSource>();
    r.finishLine = line->AddComponent<FinishLineJS>();
}

}  // namespace

// Returns the first active car, so it assumes that no more than one per side is switched on.
// Before activation it returns null.
GameObject* StreetRace::Player() const {
    for (GameObject* c : playerCars)
        if (c->ActiveSelf()) return c;
    return nullptr;
}

GameObject* StreetRace::Enemy() const {
    for (GameObject* c : enemyCars)
        if (c->ActiveSelf()) return c;
    return nullptr;
}

// Acts only while the race record still holds its blank values. Setting myBonus to 2000 makes the
// record count as filled, so a second call changes nothing.
void FillDefaultStreetRace() {
    const bool untouched = GameManager::GameType == game_type::kMission && GameManager::MissionName.empty() &&
                           GameManager::myBonus == 0 && GameManager::EnemyPR == 0;
    if (!untouched) return;
    const RosterCar* mine = CarRoster::Game().Find(CarActivatorRecord::PlayerIndex);
    GameManager::myBonus = 2000;
    GameManager::RaceTitle = "STREET RACE";
    GameManager::RaceDetail = "First Past The Line";
    CarActivatorRecord::EnemyIndex = CarActivatorRecord::PlayerIndex;
    // The rival gets the player's own car index with a rating 10 below stock: a StockPR of 300
    // gives 290. If the index is not in the roster, the rating stays 0.
    GameManager::EnemyPR = mine ? mine->StockPR - 10 : 0;
}

StreetRace BuildStreetRace(const StreetTrackPlan& trackInfo, const CarRoster& roster) {
    StreetRace r;
    // Only the address is kept, so the plan has to outlive the returned race.
    r.trackInfo = &trackInfo;
    r.route = SmoothRoute(trackInfo.controlPoints);
    r.roadWidth = trackInfo.roadWidth;
    Engine::Current().BuildBatch([&] {
        r.world = GameObject::Create("Track");
        BuildWaypoints(r);
        BuildCars(r, roster);
        BuildCamera(r);
        r.scoreManager = GameObject::Create("ScoreManager")->AddComponent<ScoreManager>();
        r.raceTimer = GameObject::Create("RaceTimer")->AddComponent<RaceTimer>();
        BuildFinishTrigger(r);
        r.starterObject = GameObject::Create("RaceStarter");
        r.starter = r.starterObject->AddComponent<RaceStarter>();
        r.starter->countMax = trackInfo.countMax;
        r.starter->FollowCamera = r.mainCamera;
        r.starter->UITimer = r.raceTimer;
        BuildStreetRaceScreen(r);
        BuildStreetPolice(r);
        BuildStreetPauseMenu(r);
        // Has to follow the police and pause builders, because it passes on the slots they fill.
        WireStreetRace(r);
    });
    return r;
}

}  // namespace sl
