#pragma once

#include "platform/core/math.h"

#include <cstdint>
#include <vector>

namespace sl {

// Triangle geometry on the CPU, shared by the renderer (meshes) and physics (static colliders).
// Triangles wind clockwise seen from the front, in the game's left-handed frame.
struct MeshData {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    // Optional, one per position: multiplies the material's colour (merged scenery carries each
    // piece's own colour this way). Empty draws the material's colour alone.
    std::vector<Color> colors;
    std::vector<uint32_t> indices;

    void Append(const MeshData& other, const Matrix4x4& transform);
};

}  // namespace sl
