/*
 * Merges one mesh into another, placing its vertices through a matrix.
 */
#include "platform/core/mesh_data.h"

namespace sl {

void MeshData::Append(const MeshData& other, const Matrix4x4& m) {
    // Read before positions grows: with 4 positions already present, incoming index 2 becomes 6.
    auto base = static_cast<uint32_t>(positions.size());
    for (const Vector3& p : other.positions) positions.push_back(m.MultiplyPoint(p));
    for (const Vector3& n : other.normals) normals.push_back(m.MultiplyVector(n).Normalized());
    uvs.insert(uvs.end(), other.uvs.begin(), other.uvs.end());
    for (uint32_t i : other.indices) indices.push_back(base + i);
}

}  // namespace sl
