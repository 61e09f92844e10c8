#include "platform/render/mesh_cache.h"

#include "platform/render/procedural_mesh.h"

#include <gtest/gtest.h>

#include <thread>

namespace sl {
namespace {

// While a cache is open, pieces asking for the same generator and the same argument bits share one
// mesh; any other argument, or another generator with the same arguments, gets its own.
TEST(MeshCache, SharesOnlyTheSameGeneratorWithTheSameArguments) {
    MeshCache cache;
    auto a = SharedMesh(meshgen::RoundedBox, {1, 2, 3}, 0.1f, 2);
    EXPECT_EQ(SharedMesh(meshgen::RoundedBox, {1, 2, 3}, 0.1f, 2), a);
    EXPECT_NE(SharedMesh(meshgen::RoundedBox, {1, 2, 3}, 0.1f, 3), a);
    EXPECT_NE(SharedMesh(meshgen::RoundedBox, {1, 2, 3.0001f}, 0.1f, 2), a);
    EXPECT_NE(SharedMesh(meshgen::Cylinder, 0.5f, 1.0f, 12), SharedMesh(meshgen::Cylinder, 0.5f, 1.0f, 13));
    // A profile is keyed by every point, not by where the list lives.
    std::vector<Vector2> shape = {{1, 0}, {0, 1}, {-1, 0}, {0, -0.5f}};
    auto prism = SharedMesh(meshgen::Prism, shape, 1.0f, 0.8f, 0.05f, 2);
    std::vector<Vector2> copy = shape;
    EXPECT_EQ(SharedMesh(meshgen::Prism, copy, 1.0f, 0.8f, 0.05f, 2), prism);
    copy.push_back({0.5f, -0.4f});
    EXPECT_NE(SharedMesh(meshgen::Prism, copy, 1.0f, 0.8f, 0.05f, 2), prism);
    EXPECT_EQ(cache.Built(), 7u);
    // The shared mesh is the generator's geometry, normals and all.
    MeshData fresh = meshgen::RoundedBox({1, 2, 3}, 0.1f, 2);
    EXPECT_EQ(a->data().positions, fresh.positions);
    EXPECT_EQ(a->data().indices, fresh.indices);
}

// Caches nest: the outer one does the sharing and outlives the inner. Closed, nothing is shared, and
// a mesh handed out stays whole after its cache is gone.
TEST(MeshCache, NestsAndSharesNothingOnceClosed) {
    std::shared_ptr<Mesh> kept;
    {
        MeshCache outer;
        auto first = SharedMesh(meshgen::Sphere, 0.3f, 8);
        {
            MeshCache inner;
            EXPECT_EQ(MeshCache::Current(), &outer);
            EXPECT_EQ(SharedMesh(meshgen::Sphere, 0.3f, 8), first);
            EXPECT_EQ(inner.Size(), 0u);
        }
        EXPECT_EQ(MeshCache::Current(), &outer);
        EXPECT_EQ(outer.Size(), 1u);
        kept = first;
    }
    EXPECT_EQ(MeshCache::Current(), nullptr);
    EXPECT_NE(SharedMesh(meshgen::Sphere, 0.3f, 8), SharedMesh(meshgen::Sphere, 0.3f, 8));
    EXPECT_EQ(kept->data().positions, meshgen::Sphere(0.3f, 8).positions);
}

// Another thread never reaches a cache opened here.
TEST(MeshCache, BelongsToTheThreadThatOpenedIt) {
    MeshCache cache;
    MeshCache* seen = &cache;
    std::thread([&] { seen = MeshCache::Current(); }).join();
    EXPECT_EQ(seen, nullptr);
}

}  // namespace
}  // namespace sl
