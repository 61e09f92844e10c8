#pragma once

#include "platform/core/component.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

#include <memory>
#include <string>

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

// A new object under `parent` (none: at the scene's root) at a local position and rotation (Euler
// degrees) that draws a fresh mesh built from `mesh` with `material`: one piece of a built model or set.
GameObject* CreateMeshObject(const std::string& name, GameObject* parent, const MeshData& mesh,
                             const std::shared_ptr<Material>& material, Vector3 localPosition = {},
                             Vector3 localEuler = {});
// The same with a mesh made elsewhere (one shared by several pieces, say).
GameObject* CreateMeshObject(const std::string& name, GameObject* parent, std::shared_ptr<Mesh> mesh,
                             const std::shared_ptr<Material>& material, Vector3 localPosition = {},
                             Vector3 localEuler = {});

}  // namespace sl
