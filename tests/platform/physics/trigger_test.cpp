/*
 * Tests PhysicsSystem inside a running Engine: trigger entries, resting contacts, mesh colliders,
 * raycasts and interpolated drawing. The fixture lends one physics system to its engine, and its
 * helpers build triggers and car-like bodies and advance time by whole fixed steps. EntryLog
 * components write down each entry they are told of, and the trigger tests compare those lists
 * with the expected ones. Tests place bodies or set velocities between steps, then run at least
 * one frame before checking the outcome.
 */
#include "platform/core/engine.h"
#include "platform/core/reflection.h"
#include "platform/core/time.h"
#include "platform/physics/physics_system.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sl {
namespace {

// Records every trigger entry it receives as "object|tag|root".
class EntryLog : public Component {
    SL_COMPONENT(EntryLog)
public:
    std::vector<std::string> entries;
    void OnTriggerEnter(const Collider& c) override {
        // The collider passed in is the other side's, so a trigger's log names the body that came
        // in, and a body's log names the trigger. A missing root is written as "-".
        entries.push_back(c.gameObject()->Name() + "|" + c.tag() + "|" + (c.root() ? c.root()->Name() : "-"));
    }
};
SL_REGISTER(EntryLog)
void EntryLog::Reflect(ClassInfo<EntryLog>& c) { c.Name("EntryLog"); }

struct PhysicsWorld : ::testing::Test {
    Engine engine;
    PhysicsSystem physics;
    PhysicsWorld() {
        // Time is static, so whatever an earlier test left in it is cleared before the first
        // frame.
        Time::Reset();
        engine.AddSystem(&physics);
    }
    // Members are destroyed in reverse order, so physics would go before engine. Removing it here
    // ends the loan while both are still whole.
    ~PhysicsWorld() override { engine.RemoveSystem(&physics); }

    void Steps(int n) {
        // A frame exactly as long as the fixed step stands for one physics step, which lets the
        // tests count in steps.
        for (int i = 0; i < n; ++i) engine.Frame(Time::fixedDeltaTime);
    }
    EntryLog* Trigger(const std::string& name, Vector3 pos, Vector3 size) {
        GameObject* o = GameObject::Create(name);
        o->transform()->SetPosition(pos);
        auto* c = o->AddComponent<Collider>();
        c->SetBox(size);
        c->isTrigger = true;
        // The log sits on the object that holds the trigger collider, and through it a test can
        // also reach that object.
        return o->AddComponent<EntryLog>();
    }
    // A car-like body: a root with the Rigidbody and a tagged child holding the collider.
    GameObject* Car(const std::string& name, Vector3 pos, bool kinematic, const std::string& bodyTag = "PlayerCar") {
        GameObject* root = GameObject::Create(name);
        root->transform()->SetPosition(pos);
        auto* rb = root->AddComponent<Rigidbody>();
        rb->isKinematic = kinematic;
        rb->useGravity = false;
        GameObject* body = GameObject::Create("Body", root);
        // Only the child carries the tag, so an entry that shows it must have taken it from the
        // collider's object and not from the root.
        body->SetTag(bodyTag);
        body->AddComponent<Collider>()->SetBox({1, 1, 2});
        return root;
    }
};

// Moving through a trigger, leaving it and coming back: one entry per visit, with the entering collider's
// own tag and its root object. Kinematic bodies moved by their transform behave like dynamic ones.
TEST_F(PhysicsWorld, EachEntryIsReportedOnceAndAgainAfterReentry) {
    for (bool kinematic : {false, true}) {
        SCOPED_TRACE(kinematic ? "kinematic" : "dynamic");
        EntryLog* finish = Trigger(kinematic ? "FinishK" : "FinishD", {0, 0, 20}, {10, 4, 1});
        GameObject* car = Car("Car", {0, 0, 0}, kinematic);
        auto* rb = car->GetComponent<Rigidbody>();
        // Moves the car by speed * 0.02 m a step in both rounds: a kinematic car through its
        // transform, a dynamic one through its velocity, which is set anew before each step.
        auto drive = [&](float speed, int steps) {
            for (int i = 0; i < steps; ++i) {
                if (kinematic)
                    car->transform()->Translate({0, 0, speed * Time::fixedDeltaTime}, Transform::Space::World);
                else
                    rb->SetVelocity({0, 0, speed});
                Steps(1);
            }
        };
        // 150 steps of 0.02 s at 10 m/s are 30 m, so the car goes from z = 0 to about 30, and the
        // line stands at 20.
        drive(10, 150);  // through the line and 10 m beyond
        ASSERT_GT(car->transform()->position().z, 25.0f);
        EXPECT_EQ(finish->entries, (std::vector<std::string>{"Body|PlayerCar|Car"}));
        drive(-10, 150);  // back through it
        EXPECT_EQ(finish->entries.size(), 2u);
        // Standing inside reports nothing more.
        car->transform()->SetPosition({0, 0, 20});
        // Being put straight into the trigger counts as a third visit, although the car did not
        // drive in.
        drive(0, 1);
        EXPECT_EQ(finish->entries.size(), 3u);
        drive(0, 20);
        EXPECT_EQ(finish->entries.size(), 3u);
        // The next round builds another car and line in the same places, so this pair has to go
        // first.
        Destroy(car);
        Destroy(finish->gameObject());
        Steps(1);
    }
}

TEST_F(PhysicsWorld, BodiesEnteringInOneStepArriveInCreationOrder) {
    EntryLog* line = Trigger("Line", {0, 0, 0}, {20, 4, 1});
    GameObject* first = Car("First", {5, 0, -3}, true, "EnemyCar");
    GameObject* second = Car("Second", {-5, 0, -3}, true, "PlayerCar");
    // This step runs with both bodies outside: they reach to z = -2 and the line begins at -0.5.
    // The move that follows is then a real entry.
    Steps(1);
    // Both reach the line in the same step.
    first->transform()->SetPosition({5, 0, 0});
    second->transform()->SetPosition({-5, 0, 0});
    Steps(1);
    // The order is neither by place, as First stands at the larger x, nor by tag; First was simply
    // created earlier.
    EXPECT_EQ(line->entries, (std::vector<std::string>{"Body|EnemyCar|First", "Body|PlayerCar|Second"}));
}

TEST_F(PhysicsWorld, TheEnteringSideHearsOfTheTriggerToo) {
    Trigger("CopCall", {0, 0, 0}, {4, 4, 4})->gameObject()->SetTag("Respawn");
    GameObject* car = Car("Car", {0, 0, -10}, true);
    auto* carLog = car->AddComponent<EntryLog>();
    // One log is on the root with the Rigidbody and one on the child with the collider; both must
    // be told.
    auto* bodyLog = car->transform()->Find("Body")->gameObject()->AddComponent<EntryLog>();
    Steps(1);
    car->transform()->SetPosition({0, 0, 0});
    Steps(1);
    // The trigger object has no parent, so it is its own root and its name appears at both ends.
    EXPECT_EQ(carLog->entries, (std::vector<std::string>{"CopCall|Respawn|CopCall"}));
    EXPECT_EQ(bodyLog->entries, carLog->entries);
}

TEST_F(PhysicsWorld, ScenerySleepingAndDisabledThingsDoNotTrigger) {
    EntryLog* zone = Trigger("Zone", {0, 0, 0}, {10, 10, 10});
    // Static scenery inside the zone from the start never enters it.
    GameObject* wall = GameObject::Create("Wall");
    wall->AddComponent<Collider>()->SetBox({1, 1, 1});
    // A body whose layer does not collide with the trigger's passes unseen.
    physics.SetLayerCollision(Layer::Default, Layer::Police, false);
    GameObject* cop = Car("Cop", {0, 0, -20}, true);
    // The layer belongs to the collider on the child, so it is set there and not on the root.
    cop->transform()->Find("Body")->gameObject()->GetComponent<Collider>()->layer = Layer::Police;
    // A disabled trigger component reports nothing; enabled again, the body inside is a new entry.
    GameObject* car = Car("Car", {0, 0, -20}, true);
    Steps(1);
    cop->transform()->SetPosition({0, 0, 0});
    // Disables the log component only. The zone's collider stays on, and the car comes in unheard.
    zone->SetEnabled(false);
    car->transform()->SetPosition({0, 0, 0});
    Steps(3);
    EXPECT_TRUE(zone->entries.empty());
    zone->SetEnabled(true);
    // Switching the collider off for a step and on again makes the car, which has not moved, enter
    // anew.
    zone->gameObject()->GetComponent<Collider>()->SetEnabled(false);
    Steps(1);
    zone->gameObject()->GetComponent<Collider>()->SetEnabled(true);
    Steps(1);
    // One entry in all: the wall has no Rigidbody and was there from the start, and the cop's
    // layer pair is switched off.
    EXPECT_EQ(zone->entries, (std::vector<std::string>{"Body|PlayerCar|Car"}));
}

TEST_F(PhysicsWorld, DestroyingABodyInsideATriggerIsSafe) {
    EntryLog* zone = Trigger("Zone", {0, 0, 0}, {10, 10, 10});
    GameObject* a = Car("A", {0, 0, 0}, false);
    Steps(2);
    // A body created inside the zone still counts as entering it, unlike scenery without a
    // Rigidbody.
    EXPECT_EQ(zone->entries.size(), 1u);
    Destroy(a);
    Steps(2);
    GameObject* b = Car("B", {0, 0, 0}, false);
    Steps(2);
    // A new body in the same place must be reported as its own entry and not be taken for the one
    // destroyed there.
    EXPECT_EQ(zone->entries.back(), "Body|PlayerCar|B");
    EXPECT_NE(b->GetComponent<Rigidbody>()->BulletBody(), nullptr);
}

TEST_F(PhysicsWorld, ADroppedBoxComesToRestOnTheGround) {
    GameObject* ground = GameObject::Create("Ground");
    // The ground is 1 m thick and centred half a metre down, so its top is at y = 0. A crate 1 m
    // high then rests with its centre at 0.5.
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<Collider>()->SetBox({50, 1, 50});
    GameObject* crate = GameObject::Create("Crate");
    crate->transform()->SetPosition({0, 5, 0});
    crate->AddComponent<Rigidbody>()->mass = 20;
    crate->AddComponent<Collider>()->SetBox({1, 1, 1});
    // 200 steps are 4 s, enough for the fall of 4.5 m and for the crate to settle.
    Steps(200);
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.05f);
    EXPECT_LT(crate->GetComponent<Rigidbody>()->velocity().Length(), 0.05f);
    // It touches the ground and reports it.
    const auto& hits = crate->GetComponent<Rigidbody>()->Collisions();
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front().otherObject, ground);
    // The normal points up, from the ground towards the crate that reports the contact.
    EXPECT_GT(hits.front().normal.y, 0.9f);
}

TEST_F(PhysicsWorld, AStaticMeshHoldsABodyUp) {
    auto mesh = std::make_shared<MeshData>();
    mesh->positions = {{-10, 0, -10}, {-10, 0, 10}, {10, 0, 10}, {10, 0, -10}};
    // Two triangles share the edge from corner 0 to corner 2 and form a flat square of 20 m at y =
    // 0. The ball falls at x = z = 1, right on that shared edge.
    mesh->indices = {0, 1, 2, 0, 2, 3};
    GameObject* road = GameObject::Create("Road");
    road->AddComponent<Collider>()->SetMesh(mesh);
    GameObject* ball = GameObject::Create("Ball");
    ball->transform()->SetPosition({1, 3, 1});
    ball->AddComponent<Rigidbody>();
    ball->AddComponent<Collider>()->SetSphere(0.5f);
    Steps(150);
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsWorld, RaycastsSeeLayersTheyAskForAndSkipTriggers) {
    Trigger("Zone", {0, 0, 5}, {4, 4, 1});
    GameObject* wall = GameObject::Create("Wall");
    wall->transform()->SetPosition({0, 0, 10});
    auto* wc = wall->AddComponent<Collider>();
    wc->SetBox({4, 4, 1});
    wc->layer = Layer::Barrier;
    GameObject* car = Car("Car", {0, 0, 20}, true);
    car->transform()->Find("Body")->gameObject()->GetComponent<Collider>()->layer = Layer::Racer;
    // A step runs before the rays are cast, so that they meet the objects where they were just
    // placed.
    Steps(1);
    RaycastHit hit;
    // By default the ray passes through the trigger at z = 5 and stops at the wall behind it.
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 50, hit));
    EXPECT_EQ(hit.collider->gameObject(), wall);
    // The wall is 1 m deep and centred on z = 10, so its near face is at 10 - 0.5 = 9.5. Its
    // normal points back towards the start of the ray.
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 50, hit, LayerBit(Layer::Racer)));
    // Asking for one layer looks past the wall. The hit gives both halves of the car: the
    // Rigidbody on the root and the tagged collider on the child.
    EXPECT_EQ(hit.rigidbody, car->GetComponent<Rigidbody>());
    EXPECT_EQ(hit.collider->tag(), "PlayerCar");
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 50, hit, kAllLayers, true));
    EXPECT_EQ(hit.collider->gameObject()->Name(), "Zone");
    // A ray of 5 m ends well before the wall's face at 9.5, so there is no hit even though its
    // layer is asked for.
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 5, hit, LayerBit(Layer::Barrier)));
}

}  // namespace
}  // namespace sl

namespace sl {
namespace {

// Reads its object's position during the frame's update.
class PoseReader : public Component {
    SL_COMPONENT(PoseReader)
public:
    std::vector<float> seen;
    void Update() override { seen.push_back(transform()->position().z); }
};
SL_REGISTER(PoseReader)
void PoseReader::Reflect(ClassInfo<PoseReader>& c) { c.Name("PoseReader"); }

// At 60 frames a second a 50 Hz body is drawn smoothly, while game code keeps reading whole steps.
TEST_F(PhysicsWorld, InterpolationDrawsBetweenStepsAndGameCodeSeesSteps) {
    physics.SetInterpolation(true);
    GameObject* puck = GameObject::Create("Puck");
    auto* rb = puck->AddComponent<Rigidbody>();
    rb->useGravity = false;
    puck->AddComponent<Collider>()->SetSphere(0.5f);
    auto* reader = puck->AddComponent<PoseReader>();
    Steps(1);
    rb->SetVelocity({0, 0, 10});
    std::vector<float> drawn;
    for (int i = 0; i < 30; ++i) {
        // Sixty frames share fifty steps of 0.02 s, so about one frame in six runs no step. The
        // drawn position must move in that frame too.
        engine.Frame(1.0f / 60.0f);
        // Read after the frame, the transform holds the drawn position, the same one DrawnPose
        // gives. The reader looks during Update and finds the stepped position instead.
        drawn.push_back(puck->transform()->position().z);
        Vector3 p;
        Quaternion q;
        physics.DrawnPose(*rb, p, q);
        EXPECT_FLOAT_EQ(p.z, drawn.back());
    }
    // Drawn: moving every frame, evenly (10 m/s at 60 Hz is 1/6 m a frame).
    for (size_t i = 6; i < drawn.size(); ++i) EXPECT_NEAR(drawn[i] - drawn[i - 1], 10.0f / 60.0f, 0.01f) << i;
    // Read by game code: whole steps of 0.2 m.
    for (float z : reader->seen) EXPECT_NEAR(std::fmod(z + 1e-3f, 0.2f), 1e-3f, 2e-3f) << z;
    // A transform set by the game still teleports the body.
    puck->transform()->SetPosition({0, 0, 100});
    engine.Frame(1.0f / 60.0f);
    // Had the old pose been drawn over the new one, z would have fallen back to a few metres. The
    // body carries on from 100 instead.
    EXPECT_GT(rb->transform()->position().z, 99.0f);
}

}  // namespace
}  // namespace sl
