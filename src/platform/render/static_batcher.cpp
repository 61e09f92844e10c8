/*
 * Merges small opaque objects that have stood still for a while into shared world-space meshes, so
 * that a group costs one drawable. Collect runs once per frame: it compares each object's State
 * with the last one, passes unmergeable or unsettled objects through singly, and groups the rest
 * by the key from KeyOf. Build runs only when a group's member list has changed. Tracked objects
 * and batches persist between calls, and those not stamped with the current frame number are
 * dropped at the end of Collect.
 */
#include "platform/render/static_batcher.h"

#include "platform/render/mesh_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sl {
namespace {

// Compares bits, so even the smallest movement counts as a change.
bool SameMatrix(const Matrix4x4& a, const Matrix4x4& b) { return std::memcmp(a.m, b.m, sizeof a.m) == 0; }

bool SameColor(const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// The material goes in as a raw pointer, so it must outlive the drawable.
Drawable Own(const MeshRenderer& r, const Matrix4x4& model) {
    return {r.mesh, r.material.get(), model, r.layer, r.castShadows, r.receiveShadows};
}

}  // namespace

bool StaticBatcher::Look::operator==(const Look& o) const {
    return shader == o.shader && renderQueue == o.renderQueue && doubleSided == o.doubleSided && colors == o.colors &&
           floats == o.floats && textures == o.textures && layer == o.layer && castShadows == o.castShadows &&
           receiveShadows == o.receiveShadows;
}

// The mesh version catches a mesh edited in place, whose address stays the same. Colour is
// compared separately because Look leaves it out.
bool StaticBatcher::State::operator==(const State& o) const {
    return SameMatrix(model, o.model) && mesh == o.mesh && meshVersion == o.meshVersion && material == o.material &&
           SameColor(color, o.color) && look == o.look;
}

// Mesh and material must both be set, as they are dereferenced unchecked. Blended materials stay
// out because a merged mesh fixes the order in which its triangles are drawn.
bool StaticBatcher::Mergeable(const MeshRenderer& r, const Matrix4x4& model) {
    const Material& m = *r.material;
    if (m.blend != BlendMode::Opaque || (m.shader != ShaderKind::Lit && m.shader != ShaderKind::Unlit)) return false;
    if (r.mesh->data().positions.size() > kMaxMemberVertices) return false;
    // Cells are chosen by centre alone, so the radius limit bounds how far a batch can reach
    // beyond its cell.
    Vector3 centre;
    float radius = 0;
    WorldBoundingSphere(*r.mesh, model, centre, radius);
    return radius <= kMaxMemberRadius;
}

StaticBatcher::Look StaticBatcher::LookOf(const MeshRenderer& r) {
    const Material& m = *r.material;
    Look l;
    l.shader = m.shader;
    l.renderQueue = m.renderQueue;
    l.doubleSided = m.doubleSided;
    // The main colour is skipped because Build writes it into the vertices; a red and a blue
    // object can therefore share a batch.
    for (const auto& [name, value] : m.Colors())
        if (name != "_Color") l.colors.emplace_back(name, value);
    for (const auto& [name, value] : m.Floats()) l.floats.emplace_back(name, value);
    for (const auto& [name, slot] : m.Textures())
        l.textures.emplace_back(name, slot.texture.get(), slot.offset, slot.scale);
    l.layer = r.layer;
    l.castShadows = r.castShadows;
    l.receiveShadows = r.receiveShadows;
    return l;
}

StaticBatcher::Key StaticBatcher::KeyOf(const Look& look, const Matrix4x4& model, const Mesh& mesh) {
    Vector3 centre;
    float radius = 0;
    WorldBoundingSphere(mesh, model, centre, radius);
    // Rounding down keeps cells equally wide across zero: a centre half a cell below zero falls in
    // cell -1, where a plain cast would put it in cell 0. Height is ignored.
    const int cx = static_cast<int>(std::floor(centre.x / kCellSize));
    const int cz = static_cast<int>(std::floor(centre.z / kCellSize));
    size_t at = 0;
    while (at < looks_.size() && !(looks_[at] == look)) ++at;
    // Looks are only appended until Clear, so an index keeps its meaning from frame to frame.
    if (at == looks_.size()) looks_.push_back(look);
    return {cx, cz, at};
}

// Each model matrix belongs to the renderer at the same index. Drawables are appended to what the
// output already holds.
void StaticBatcher::Collect(const std::vector<MeshRenderer*>& renderers, const std::vector<Matrix4x4>& models,
                            std::vector<Drawable>& out) {
    ++frame_;
    std::map<Key, std::vector<size_t>> groups;
    for (size_t i = 0; i < renderers.size(); ++i) {
        const MeshRenderer& r = *renderers[i];
        if (!Mergeable(r, models[i])) {
            out.push_back(Own(r, models[i]));
            continue;
        }
        Tracked& t = tracked_[r.Token().get()];
        // Holding the token keeps its address, the map key, from being reused while the entry
        // exists.
        if (!t.token) t.token = r.Token();
        State now{models[i], r.mesh.get(), r.mesh->version(), r.material.get(), r.material->color(), LookOf(r)};
        // An object must be seen in consecutive frames with an equal state; anything else restarts
        // the count, and it is drawn singly meanwhile.
        if (t.seenFrame + 1 == frame_ && now == t.state) {
            ++t.settledFrames;
        } else {
            t.state = now;
            t.settledFrames = 0;
            ++t.changes;
        }
        t.seenFrame = frame_;
        if (t.settledFrames < kSettleFrames) {
            out.push_back(Own(r, models[i]));
            continue;
        }
        groups[KeyOf(t.state.look, models[i], *r.mesh)].push_back(i);
    }
    for (auto& [key, which] : groups) {
        // A lone object gains nothing from merging. Any older batch under this key goes unstamped
        // and is removed below.
        if (which.size() < 2) {
            out.push_back(Own(*renderers[which[0]], models[which[0]]));
            continue;
        }
        Batch& batch = batches_[key];
        std::vector<Member> members;
        members.reserve(which.size());
        for (size_t i : which) {
            const LifeToken* token = renderers[i]->Token().get();
            members.push_back({token, tracked_[token].changes});
        }
        // A new batch has no members, so it always gets built. Order counts as well: the same
        // objects listed differently cause a rebuild.
        if (members != batch.members) {
            batch.members = std::move(members);
            Build(batch, which, renderers, models);
        }
        batch.seenFrame = frame_;
        const MeshRenderer& first = *renderers[which[0]];
        // The vertices are already in world space, hence the identity matrix. Layer and shadow
        // flags can come from the first member because equal looks guarantee they agree.
        out.push_back({batch.mesh, batch.material.get(), Matrix4x4::Identity(), first.layer, first.castShadows,
                       first.receiveShadows});
    }
    // Forget renderers and batches that were not drawn this frame.
    for (auto it = tracked_.begin(); it != tracked_.end();)
        it = it->second.seenFrame == frame_ ? std::next(it) : tracked_.erase(it);
    for (auto it = batches_.begin(); it != batches_.end();)
        it = it->second.seenFrame == frame_ ? std::next(it) : batches_.erase(it);
}

void StaticBatcher::Build(Batch& batch, const std::vector<size_t>& which, const std::vector<MeshRenderer*>& renderers,
                          const std::vector<Matrix4x4>& models) {
    MeshData merged;
    for (size_t i : which) {
        const MeshData& d = renderers[i]->mesh->data();
        const Matrix4x4& model = models[i];
        const Matrix4x4 normals = NormalMatrix(model);
        const Color color = renderers[i]->material->color();
        // Indices shift by the vertices merged so far: after a mesh of 24 vertices, index 5
        // becomes 29.
        const auto base = static_cast<uint32_t>(merged.positions.size());
        for (size_t v = 0; v < d.positions.size(); ++v) {
            merged.positions.push_back(model.MultiplyPoint(d.positions[v]));
            merged.normals.push_back(v < d.normals.size() ? normals.MultiplyVector(d.normals[v]).Normalized()
                                                          : Vector3::Up());
            merged.uvs.push_back(v < d.uvs.size() ? d.uvs[v] : Vector2{});
            merged.colors.push_back(color);
        }
        // A mirrored object's triangles turn around; merged, they must face the same way as the rest.
        const bool mirrored = Mirrors(model);
        // Leftover indices that do not fill a triangle are dropped; seven indices give two
        // triangles.
        for (size_t t = 0; t + 2 < d.indices.size(); t += 3) {
            merged.indices.push_back(base + d.indices[t]);
            merged.indices.push_back(base + d.indices[t + (mirrored ? 2 : 1)]);
            merged.indices.push_back(base + d.indices[t + (mirrored ? 1 : 2)]);
        }
    }
    if (batch.mesh)
        batch.mesh->SetData(std::move(merged));
    else
        batch.mesh = Mesh::Create(std::move(merged));
    // Works on a clone so the members' own material keeps its colour. White is needed because the
    // shader multiplies material and vertex colour, which would otherwise tint twice.
    batch.material = renderers[which[0]]->material->Clone();
    batch.material->SetColor(Color::White());
    ++builds_;
}

// Batch keys hold positions in the look list, so both must be emptied together. Objects then have
// to settle again before merging.
void StaticBatcher::Clear() {
    tracked_.clear();
    batches_.clear();
    looks_.clear();
}

}  // namespace sl
