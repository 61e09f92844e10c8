#pragma once

namespace sl {

class GameObject;

struct GarageRoom {
    GameObject* cars = nullptr;       // the holder of the car models, on the turntable
    GameObject* camTarget = nullptr;  // what the orbit camera turns about
};

// The garage itself: a lit workshop with a polished floor, a turntable bay under a light rig, tool
// walls, tyre racks and the roller door.
GarageRoom BuildGarageRoom();

}  // namespace sl
