/*
 * Steps whole engine frames with a chase camera following a car on the flat ground of
 * VehicleWorld, then reads the camera's position, direction and field of view. The fixture sets
 * the target once in its constructor; after that the tests change the car, the controls or the
 * surroundings and let frames pass. At least half a second runs before any reading, because the
 * camera is checked where it settles.
 */
#include "platform/vehicle/chase_camera.h"

#include "platform/render/camera.h"

#include "vehicle_fixture.h"

namespace sl {
namespace {

struct ChaseCam : VehicleWorld {
    // The VehicleWorld base is built first, so the ground and systems exist before the car. These
    // members then initialise in order, and the two components need camObject above them.
    CarController* car = Car("Car", {0, 0, 0});
    GameObject* camObject = GameObject::Create("Main Camera");
    Camera* camera = camObject->AddComponent<Camera>();
    ChaseCamera* chase = camObject->AddComponent<ChaseCamera>();
    ChaseCam() { chase->SetTarget(car->gameObject()); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60.0f);
    }
    Vector3 CamPos() const { return camObject->transform()->position(); }
};

TEST_F(ChaseCam, SitsBehindAndAboveLookingAtTheCar) {
    car->transform()->SetRotation(Quaternion::AngleAxis(90, Vector3::Up()));  // facing +x
    Frames(60);
    const Vector3 p = CamPos(), c = car->transform()->position();
    EXPECT_NEAR(p.x, c.x - chase->distance, 0.3f);
    EXPECT_NEAR(p.z, c.z, 0.3f);
    EXPECT_NEAR(p.y, c.y + chase->height, 0.3f);
    const Vector3 toCar = (c + Vector3{0, chase->lookHeight, 0} - p).Normalized();
    EXPECT_GT(Vector3::Dot(camObject->transform()->forward(), toCar), 0.99f);
}

TEST_F(ChaseCam, TrailsFurtherAndWidensWithSpeed) {
    Frames(30);
    const float fovStill = camera->fieldOfView;
    CarInput::SetButton(CarInput::Button::Gas, true);
    Frames(60 * 8);
    const float lastGap = car->transform()->position().z - CamPos().z;
    EXPECT_GT(car->speed(), 100.0f);
    EXPECT_GT(lastGap, chase->distance) << "it trails further back at speed";
    EXPECT_GT(camera->fieldOfView, fovStill + 5.0f);
}

TEST_F(ChaseCam, StaysOnTheCarsSideOfAWallAndAboveTheRoad) {
    GameObject* wall = GameObject::Create("Wall");
    wall->transform()->SetPosition({0, 2, -4});
    auto* c = wall->AddComponent<Collider>();
    // The wall is 0.5 thick around z = -4, so its near face lies at -4 + 0.25 = -3.75, the limit
    // checked below.
    c->SetBox({20, 4, 0.5f});
    c->layer = Layer::Barrier;
    Frames(60);
    EXPECT_GT(CamPos().z, -4.0f + 0.25f) << "in front of the wall, not behind it";
    // Asked to sit below the road, it stays above it.
    wall->SetActive(false);
    chase->height = -2.0f;
    Frames(60);
    EXPECT_GE(CamPos().y, chase->minClearance - 1e-3f);
}

}  // namespace
}  // namespace sl
