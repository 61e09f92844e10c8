#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/mesh_data.h"

#include <cstdint>
#include <memory>
#include <string>

namespace sl {

class Rigidbody;

// Collision layers: police, racers, the road and props are told apart by the layer of their colliders.
// Which layers touch is set with PhysicsSystem::SetLayerCollision; raycasts take a mask of layers.
enum class Layer : int {
    Default = 0,
    Road = 1,
    Barrier = 2,
    Racer = 3,  // the player's and the opponents' cars
    Police = 4,
    Prop = 5,
    Trigger = 6,
    IgnoreRaycast = 7,
};
inline constexpr int kLayerCount = 32;
inline constexpr uint32_t LayerBit(Layer layer) { return 1u << static_cast<int>(layer); }
inline constexpr uint32_t kAllLayers = 0xffffffffu;

enum class ColliderShape { Box, Sphere, Capsule, Mesh };

// A collision shape on an object. Without a Rigidbody on the object or an ancestor it is static scenery;
// with one it is part of that body. A trigger reports bodies that enter it instead of stopping them.
// Sizes are in the object's local units and follow its scale.
class Collider : public Component {
    SL_COMPONENT(Collider)
public:
    ColliderShape shape = ColliderShape::Box;
    bool isTrigger = false;
    Vector3 center{};       // offset from the object's origin, local
    Vector3 size{1, 1, 1};  // box: full extents
    float radius = 0.5f;    // sphere and capsule
    float height = 2.0f;    // capsule: total height along the local y axis, caps included
    Layer layer = Layer::Default;
    float friction = 0.6f;
    float restitution = 0.0f;

    // Static triangle mesh (roads, barriers, buildings). Only for colliders without a Rigidbody.
    void SetMesh(std::shared_ptr<const MeshData> mesh);
    const std::shared_ptr<const MeshData>& Mesh() const { return mesh_; }
    uint32_t MeshVersion() const { return meshVersion_; }

    // Shortcuts for scene code.
    void SetBox(Vector3 fullSize, Vector3 offset = {});
    void SetSphere(float r, Vector3 offset = {});
    void SetCapsule(float r, float h, Vector3 offset = {});

    // The tag of this collider's own object, and the top of its hierarchy (the car, for a car's body).
    const std::string& tag() const;
    GameObject* root() const;
    // The Rigidbody this collider moves with, or null for static scenery and free triggers.
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<const MeshData> mesh_;
    uint32_t meshVersion_ = 0;
};

}  // namespace sl
