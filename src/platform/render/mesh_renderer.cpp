/*
 * Exposes the renderer's fields to reflection and builds scene objects that draw a mesh. The
 * overload taking MeshData wraps it in a mesh and passes it to the overload taking a shared mesh,
 * which creates the object, places it and attaches the renderer through AddMeshRenderer.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/core/game_object.h"
#include "platform/core/reflection.h"

namespace sl {

SL_REGISTER(MeshRenderer)
void MeshRenderer::Reflect(ClassInfo<MeshRenderer>& c) {
    c.Name("MeshRenderer")
        .Field("castShadows", &MeshRenderer::castShadows)
        .Field("receiveShadows", &MeshRenderer::receiveShadows)
        .Field("layer", &MeshRenderer::layer)
        .ReadOnly("hasMesh", [](const MeshRenderer& r) { return r.mesh != nullptr; })
        .Property(
            "color", [](const MeshRenderer& r) { return r.material ? r.material->color() : Color::White(); },
            [](MeshRenderer& r, Color col) {
                // The colour lives in the material, so setting it shows on each renderer that
                // holds the same one. Without a material the write is dropped and reading gives
                // white.
                if (r.material) r.material->SetColor(col);
            });
}

MeshRenderer* AddMeshRenderer(GameObject* object, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) {
    auto* r = object->AddComponent<MeshRenderer>();
    r->Set(std::move(mesh), std::move(material));
    return r;
}

GameObject* CreateMeshObject(const std::string& name, GameObject* parent, const MeshData& mesh,
                             const std::shared_ptr<Material>& material, Vector3 localPosition, Vector3 localEuler) {
    // The data is copied into a new mesh, so pieces made this way never share one.
    return CreateMeshObject(name, parent, Mesh::Create(mesh), material, localPosition, localEuler);
}

GameObject* CreateMeshObject(const std::string& name, GameObject* parent, std::shared_ptr<Mesh> mesh,
                             const std::shared_ptr<Material>& material, Vector3 localPosition, Vector3 localEuler) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(localPosition);
    go->transform()->SetLocalEulerAngles(localEuler);
    AddMeshRenderer(go, std::move(mesh), material);
    return go;
}

}  // namespace sl
