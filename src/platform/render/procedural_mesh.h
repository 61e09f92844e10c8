#pragma once

#include "platform/core/math.h"
#include "platform/core/mesh_data.h"

#include <vector>

namespace sl::meshgen {

// Geometry built in code, centred on the origin unless stated, in metres, y up, +z forward.
// Each returns MeshData so that physics can reuse it for colliders; wrap it in Mesh::Create to draw.

// An axis-aligned box of the given size, hard edges.
MeshData Box(Vector3 size);
// A box whose edges and corners are rounded with `radius` (clamped to half the smallest side),
// `segments` steps per quarter circle.
MeshData RoundedBox(Vector3 size, float radius, int segments = 3);
// A cylinder along the y axis, capped at both ends.
MeshData Cylinder(float radius, float height, int segments = 24);
// A wheel along the x axis (its axle): a tyre of outer `radius` and `width`, with a rim recess of
// `rimRadius` on both faces and a rounded tread.
MeshData Wheel(float radius, float width, float rimRadius, int segments = 28);
// A flat strip of `width` following `points` (on the ground, y taken from the points), uvs running
// along it (v in metres / width, u across 0..1). A closed strip joins the last point to the first.
MeshData RoadStrip(const std::vector<Vector3>& points, float width, bool closed = false);
// A building block standing on the ground at the origin: a box of footprint `width` x `depth` and
// `height`, with a slightly inset roof slab. uvs in metres so that window textures tile by floor.
MeshData Building(float width, float depth, float height);
// A flat rectangle on the ground (y = 0), facing up.
MeshData Plane(float width, float depth, float uvTile = 1.0f);
// A wheel rim along the x axis with `spokes` spokes, its face on +x (drawn with the rim shader).
MeshData Rim(float radius, float width, int spokes = 5);
// A side profile extruded across x: `profile` is a convex outline in (z, y), in order around it,
// `width` wide at its lowest point and `topWidth` at its highest (a cabin narrows towards the roof).
// The outline's corners are rounded with `bevel` (0 for sharp) in `segments` steps; the surface is
// smooth along the outline and creased where it meets the flat sides.
MeshData Prism(const std::vector<Vector2>& profile, float width, float topWidth, float bevel = 0.0f, int segments = 3);
// A skin through closed rings of points (each ring one cross-section, all with the same number of
// points, in order along the loft), smooth all round, each end closed by a flat cap when `capEnds`.
// Rings must be roughly convex about their centre (normals point away from it).
MeshData Loft(const std::vector<std::vector<Vector3>>& rings, bool capEnds = true);
// A sphere (lamps, headlight glows).
MeshData Sphere(float radius, int segments = 16);

}  // namespace sl::meshgen
