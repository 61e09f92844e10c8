/*
 * Completes and measures a mesh's geometry when it is set, and works out what placing it by a
 * model matrix needs. Create goes through SetData, which fills in the arrays, moves them into the
 * mesh, refits the box and raises the version last. WorldBoundingSphere relies on that stored box,
 * while NormalMatrix and Mirrors look at the matrix alone.
 */
#include "platform/render/mesh.h"

#include <limits>

namespace sl {

std::shared_ptr<Mesh> Mesh::Create(MeshData data) {
    auto m = std::make_shared<Mesh>();
    m->SetData(std::move(data));
    return m;
}

void Mesh::SetData(MeshData data) {
    // A normal array of the wrong length is thrown away and rebuilt whole, not topped up.
    if (data.normals.size() != data.positions.size()) ComputeNormals(data);
    data.uvs.resize(data.positions.size());
    data_ = std::move(data);
    if (data_.positions.empty()) {
        bounds_ = {};
    } else {
        constexpr float inf = std::numeric_limits<float>::infinity();
        bounds_.min = {inf, inf, inf};
        bounds_.max = {-inf, -inf, -inf};
        for (const Vector3& p : data_.positions) {
            bounds_.min = {std::min(bounds_.min.x, p.x), std::min(bounds_.min.y, p.y), std::min(bounds_.min.z, p.z)};
            bounds_.max = {std::max(bounds_.max.x, p.x), std::max(bounds_.max.y, p.y), std::max(bounds_.max.z, p.z)};
        }
    }
    ++version_;
}

void ComputeNormals(MeshData& data) {
    data.normals.assign(data.positions.size(), Vector3{});
    // Testing i + 2 avoids subtracting from an unsigned size, and a trailing one or two indices
    // are ignored.
    for (size_t i = 0; i + 2 < data.indices.size(); i += 3) {
        uint32_t a = data.indices[i], b = data.indices[i + 1], c = data.indices[i + 2];
        if (a >= data.positions.size() || b >= data.positions.size() || c >= data.positions.size()) continue;
        // Front faces wind clockwise in the left-handed frame, so this cross product points out of the front.
        Vector3 n = Vector3::Cross(data.positions[b] - data.positions[a], data.positions[c] - data.positions[a]);
        // The cross product is left at its full length, twice the triangle's area, so larger
        // triangles pull the shared normal harder.
        data.normals[a] += n;
        data.normals[b] += n;
        data.normals[c] += n;
    }
    // A vertex that no triangle with area uses has a zero sum, which has no direction, so it gets
    // up instead.
    for (Vector3& n : data.normals) n = n.SqrLength() > 0 ? n.Normalized() : Vector3::Up();
}

Matrix4x4 NormalMatrix(const Matrix4x4& model) {
    Matrix4x4 inv = model.Inverse();
    Matrix4x4 out;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) out.At(r, c) = inv.At(c, r);
    return out;
}

bool Mirrors(const Matrix4x4& m) {
    const float det = m.At(0, 0) * (m.At(1, 1) * m.At(2, 2) - m.At(1, 2) * m.At(2, 1)) -
                      m.At(0, 1) * (m.At(1, 0) * m.At(2, 2) - m.At(1, 2) * m.At(2, 0)) +
                      m.At(0, 2) * (m.At(1, 0) * m.At(2, 1) - m.At(1, 1) * m.At(2, 0));
    return det < 0;
}

void WorldBoundingSphere(const Mesh& mesh, const Matrix4x4& model, Vector3& centre, float& radius) {
    const Bounds& b = mesh.bounds();
    centre = model.MultiplyPoint(b.Center());
    const Vector3 ext = b.Size() * 0.5f;
    // The length of each matrix column is the scale along that local axis. Half sizes (1, 2, 2)
    // give a radius of 3 unscaled and 6 at a scale of 2.
    const float sx = Vector3(model.At(0, 0), model.At(1, 0), model.At(2, 0)).Length();
    const float sy = Vector3(model.At(0, 1), model.At(1, 1), model.At(2, 1)).Length();
    const float sz = Vector3(model.At(0, 2), model.At(1, 2), model.At(2, 2)).Length();
    radius = Vector3(ext.x * sx, ext.y * sy, ext.z * sz).Length();
}

}  // namespace sl
