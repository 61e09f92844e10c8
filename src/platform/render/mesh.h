#pragma once

#include "platform/core/math.h"
#include "platform/core/mesh_data.h"

#include <cstdint>
#include <memory>

namespace sl {

struct Bounds {
    Vector3 min{0, 0, 0};
    Vector3 max{0, 0, 0};
    Vector3 Center() const { return (min + max) * 0.5f; }
    Vector3 Size() const { return max - min; }
};

// Triangle geometry the renderer draws, made from MeshData. Back ends upload it once and again
// whenever SetData bumps the version.
class Mesh {
public:
    static std::shared_ptr<Mesh> Create(MeshData data);

    const MeshData& data() const { return data_; }
    // Replaces the geometry; missing normals are computed, missing uvs are zero.
    void SetData(MeshData data);
    uint64_t version() const { return version_; }
    const Bounds& bounds() const { return bounds_; }
    size_t TriangleCount() const { return data_.indices.size() / 3; }

private:
    MeshData data_;
    Bounds bounds_;
    uint64_t version_ = 0;
};

// Fills in flat-shading-free smooth normals from the triangles (area weighted).
void ComputeNormals(MeshData& data);

// The inverse transpose of a model matrix's 3x3 part (in a 4x4), which keeps normals square to their
// surfaces under any scale.
Matrix4x4 NormalMatrix(const Matrix4x4& model);
// Whether a model matrix mirrors (its 3x3 part has a negative determinant): its triangles turn round.
bool Mirrors(const Matrix4x4& model);
// The bounding sphere of a mesh placed by a model matrix, in world space.
void WorldBoundingSphere(const Mesh& mesh, const Matrix4x4& model, Vector3& centre, float& radius);

}  // namespace sl
