#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

#include <memory>
#include <string>

namespace sl {

class GameObject;
class CarController;
class Light;
class Material;

// A police car's light bar and siren, and how it hunts. While the car's controller runs (a patrol car
// brought out, a parked chaser woken by its trigger) the bar flashes red and blue, the siren wails and
// the car goes after the player's car (the object tagged "Player"): along the road while it is far
// behind, and straight at the car once it is close; it never shoves a car that stands still (on the
// grid before the start, say) but waits behind it. A parked car stands dark and silent.
class PoliceCar : public Component {
    SL_COMPONENT(PoliceCar)
public:
    Ref<Light> RedLight;
    Ref<Light> BlueLight;
    std::shared_ptr<Material> RedLamp;
    std::shared_ptr<Material> BlueLamp;
    float FlashRate = 1.5f;  // light bar cycles per second: red, then blue, two bursts each
    float LightIntensity = 3.0f;

    bool LightsOn = false;  // flash even while parked (a road block's cars)

    float CloseIn = 28.0f;   // m: nearer than this it drives straight at the player
    float FallBack = 45.0f;  // m: further than this it follows the road again
    float HoldBack = 12.0f;  // m: it waits this far behind a car standing still (there is no arrest)

    bool Pursuing = false;  // the car is out after the player
    bool Closing = false;   // driving straight at the player rather than along the road

    void Update() override;
    void FixedUpdate() override;
    void OnDisable() override;

    // The siren, a rising and falling wail that loops.
    static constexpr const char* kSirenClip = "PoliceSiren";
    static void EnsureSirenClip();

private:
    void SetLamps(float red, float blue);
    void FollowRoadFromHere();
    void KeepDistance(float dist, const CarController* target);
    float phase_ = 0;
    Ref<GameObject> player_;
};

// Where to put a police car and how it starts.
struct PoliceCarOptions {
    std::string name = "Police Car";
    Vector3 position;
    Quaternion rotation;
    bool parked = false;    // waits with its controller off until a trigger wakes it
    bool lightsOn = false;  // its bar flashes even while it waits (a road block)
    float maxSpeed = 190.0f;
    bool visuals = true;
};

// Builds a police car: a dark street car on the police layer with white side stripes, a light bar on its
// roof, the siren, an AI driver and PoliceCar. Returns the car's root.
GameObject* BuildPoliceCar(const PoliceCarOptions& options, GameObject* parent = nullptr);

}  // namespace sl
