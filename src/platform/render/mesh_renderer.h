#pragma once

#include "platform/core/component.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

#include <memory>

namespace sl {

class GameObject;

// Draws a mesh with a material at its object's transform, while enabled and active.
class MeshRenderer : public Component {
    SL_COMPONENT(MeshRenderer)
public:
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
    bool castShadows = true;
    bool receiveShadows = true;
    int layer = 0;  // 0..31, matched against Camera::cullingMask

    // Sets both at once (scene code builds many of these).
    void Set(std::shared_ptr<Mesh> m, std::shared_ptr<Material> mat) {
        mesh = std::move(m);
        material = std::move(mat);
    }
};

// Adds a renderer with this mesh and material to `object`.
MeshRenderer* AddMeshRenderer(GameObject* object, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material);

}  // namespace sl
