/*
 * Checks the geometry that the meshgen builders produce and how Mesh takes it in. One
 * parameterised test runs over a table of builders and verifies array sizes, index range, winding
 * and overall extent. Separate tests cover the corner of a bent road strip and the normals that
 * Mesh::Create fills in when none are given.
 */
#include "platform/render/procedural_mesh.h"

#include "platform/render/mesh.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace sl {
namespace {

struct MeshCase {
    std::string name;
    std::function<MeshData()> build;
    Vector3 expectedSize;
};

// Every builder yields well-formed geometry whose triangles face the way their normals point, so
// that back-face culling never hides the outside of a car or a building.
class ProceduralMeshTest : public ::testing::TestWithParam<MeshCase> {};

TEST_P(ProceduralMeshTest, TrianglesFaceOutwardAndFitTheSize) {
    MeshData m = GetParam().build();
    ASSERT_FALSE(m.indices.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    ASSERT_EQ(m.normals.size(), m.positions.size());
    ASSERT_EQ(m.uvs.size(), m.positions.size());
    // The loop below uses these indices to read positions and normals, so a bad one has to stop
    // the test here.
    for (uint32_t i : m.indices) ASSERT_LT(i, m.positions.size());
    for (size_t t = 0; t < m.indices.size(); t += 3) {
        Vector3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]], c = m.positions[m.indices[t + 2]];
        // The cross product points to the side from which the winding is meant to be seen. It is
        // compared with the sum of the three corner normals, as smooth shapes tilt each corner
        // differently. The strict > 0 also rejects a triangle with no area, whose cross product is
        // zero.
        Vector3 face = Vector3::Cross(b - a, c - a);
        Vector3 normals = m.normals[m.indices[t]] + m.normals[m.indices[t + 1]] + m.normals[m.indices[t + 2]];
        ASSERT_GT(Vector3::Dot(face, normals), 0.0f) << GetParam().name << " triangle " << t / 3;
    }
    std::shared_ptr<Mesh> mesh = Mesh::Create(m);
    Vector3 size = mesh->bounds().Size();
    // Round shapes are polygons, so their extent may fall short by a sliver.
    Vector3 want = GetParam().expectedSize;
    // The tolerance is 1% of the wanted size plus a small constant. The constant matters for flat
    // shapes: a road or plane wants y = 0, where 1% alone would allow no rounding at all.
    EXPECT_NEAR(size.x, want.x, 0.01f * want.x + 1e-4f) << GetParam().name;
    EXPECT_NEAR(size.y, want.y, 0.01f * want.y + 1e-4f) << GetParam().name;
    EXPECT_NEAR(size.z, want.z, 0.01f * want.z + 1e-4f) << GetParam().name;
}

// The last lambda turns each case name into part of the test name, so names must be unique and
// made of letters and digits. The building asks for a height of 20 but expects 20.4, because the
// mesh extends beyond the height passed in.
INSTANTIATE_TEST_SUITE_P(
    Builders, ProceduralMeshTest,
    ::testing::Values(MeshCase{"Box",
                               [] {
                                   return meshgen::Box({2, 1, 4});
                               },
                               {2, 1, 4}},
                      MeshCase{"RoundedBox",
                               [] {
                                   return meshgen::RoundedBox({2, 1, 4}, 0.2f, 3);
                               },
                               {2, 1, 4}},
                      MeshCase{"RoundedBoxFullRadius",
                               [] {
                                   // The radius of 5 is far more than a unit box can hold, yet the
                                   // expected size stays 1, so the builder has to limit it.
                                   return meshgen::RoundedBox({1, 1, 1}, 5.0f, 4);
                               },
                               {1, 1, 1}},
                      MeshCase{"Cylinder", [] { return meshgen::Cylinder(0.5f, 3, 12); }, {1, 3, 1}},
                      MeshCase{"Wheel", [] { return meshgen::Wheel(0.35f, 0.25f, 0.22f); }, {0.25f, 0.7f, 0.7f}},
                      MeshCase{"Rim", [] { return meshgen::Rim(0.22f, 0.2f, 5); }, {0.2f, 0.44f, 0.44f}},
                      MeshCase{"RoadStraight",
                               [] {
                                   return meshgen::RoadStrip({{0, 0, 0}, {0, 0, 10}, {0, 0, 30}}, 8);
                               },
                               {8, 0, 30}},
                      MeshCase{"Building", [] { return meshgen::Building(10, 8, 20); }, {10, 20.4f, 8}},
                      MeshCase{"Plane", [] { return meshgen::Plane(6, 4); }, {6, 0, 4}},
                      MeshCase{"Sphere", [] { return meshgen::Sphere(1, 12); }, {2, 2, 2}}),
    [](const ::testing::TestParamInfo<MeshCase>& info) { return info.param.name; });

TEST(RoadStripTest, KeepsItsWidthThroughABendAndRunsUvsAlongIt) {
    // A right-angle bend: the strip's edges stay `width` apart across both legs.
    MeshData m = meshgen::RoadStrip({{0, 0, 0}, {0, 0, 20}, {20, 0, 20}}, 6);
    // Two edge points for each of the three path points.
    ASSERT_EQ(m.positions.size(), 6u);
    EXPECT_NEAR(Vector3::Distance(m.positions[0], m.positions[1]), 6, 1e-4f);
    EXPECT_NEAR(Vector3::Distance(m.positions[4], m.positions[5]), 6, 1e-4f);
    // At the corner the mitred edge points lie 3 m from both legs' centre lines.
    Vector3 inner = m.positions[3], outer = m.positions[2];
    // The corner lies at (0, 0, 20), where the legs run along x = 0 and z = 20. Being 3 away from
    // both lines puts an edge point about 4.24 from the corner itself. At a distance of just 3 the
    // strip would pinch in the bend.
    EXPECT_NEAR(std::fabs(inner.x), 3, 1e-3f);
    EXPECT_NEAR(std::fabs(inner.z - 20), 3, 1e-3f);
    EXPECT_NEAR(std::fabs(outer.x), 3, 1e-3f);
    EXPECT_NEAR(std::fabs(outer.z - 20), 3, 1e-3f);
    // v counts widths travelled.
    EXPECT_NEAR(m.uvs[4].y, 40.0f / 6.0f, 1e-4f);
    // A single point has no direction to run in, so the result has no triangles.
    EXPECT_TRUE(meshgen::RoadStrip({{0, 0, 0}}, 6).indices.empty());
}

TEST(MeshTest, ComputesMissingNormalsAndBumpsVersionOnChange) {
    MeshData d;
    d.positions = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};  // clockwise seen from above
    d.indices = {0, 1, 2};
    auto mesh = Mesh::Create(d);
    ASSERT_EQ(mesh->data().normals.size(), 3u);
    // The edges (0, 0, 1) and (1, 0, 0) have the cross product (0, 1, 0), so the computed normal
    // points straight up.
    EXPECT_NEAR(mesh->data().normals[0].y, 1.0f, 1e-5f);
    uint64_t v = mesh->version();
    mesh->SetData(meshgen::Box({1, 1, 1}));
    EXPECT_GT(mesh->version(), v);
    // A box has six faces of two triangles each, which shows that the new data replaced the single
    // triangle.
    EXPECT_EQ(mesh->TriangleCount(), 12u);
}

}  // namespace
}  // namespace sl
