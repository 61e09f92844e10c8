#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace sl {

// The garage camera: one finger drags it around the car. It eases toward the dragged angles; the
// garage menus switch the orbit on and off with "EnableCam" and "DisableCam".
class RotateCam : public Component {
    SL_COMPONENT(RotateCam)
public:
    Ref<Transform> target;
    Vector3 targetOffset{};
    float distance = 5;
    float maxDistance = 20;
    float minDistance = 0.6f;
    float xSpeed = 5;
    float ySpeed = 5;
    int yMinLimit = -80;
    int yMaxLimit = 80;
    float zoomDampening = 5;
    float xDeg = 0;  // yaw
    float yDeg = 0;  // pitch
    float currentDistance = 0;
    float desiredDistance = 0;
    Quaternion currentRotation;
    Quaternion desiredRotation;
    Quaternion rotation;
    Vector3 position{};
    bool isEnable = false;

    void Start() override;
    void OnEnable() override;
    void LateUpdate() override;

    void Init();
    void EnableCam();
    void DisableCam();

private:
    bool started_ = false;
};

}  // namespace sl
