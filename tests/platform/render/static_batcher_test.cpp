/*
 * Runs whole engine frames against a back end that keeps the opaque items of its last camera, and
 * judges the merging of static scenery by what arrives there: how many items, whose meshes, how
 * many triangles. The tests place boxes, let enough frames pass for them to settle, then compare
 * that list with the batcher's own counters. They cover what may share a batch, what keeps pieces
 * apart, how a changed piece leaves its batch, and that nothing is merged when the switch or the
 * back end says no.
 */
#include "platform/render/static_batcher.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/procedural_mesh.h"
#include "platform/render/renderer.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace sl {
namespace {

// A back end that asks for merged scenery and keeps what the last camera was given.
class MergingBackend : public NullRenderBackend {
public:
    bool MergesStaticScenery() const override { return true; }
    void DrawCamera(const CameraView& view) override {
        NullRenderBackend::DrawCamera(view);
        // The items are copied but only point at their meshes and materials, so they are good only
        // until those are destroyed. A second camera in the frame would overwrite them, which is
        // why the fixture makes just one.
        items = view.opaque;
    }
    std::vector<DrawItem> items;
};

class StaticBatcherTest : public ::testing::Test {
protected:
    Engine engine;
    // Must stay above the renderer, which is built with its address.
    MergingBackend backend;
    Renderer renderer{&backend};

    void SetUp() override {
        engine.AddSystem(&renderer);
        GameObject* cam = GameObject::Create("Camera");
        cam->transform()->SetPosition({0, 2, -20});
        cam->AddComponent<Camera>();
    }
    MeshRenderer* Box(Vector3 at, Color color, ShaderKind shader = ShaderKind::Lit, Vector3 scale = {1, 1, 1}) {
        GameObject* go = GameObject::Create("Box");
        go->transform()->SetPosition(at);
        go->transform()->SetLocalScale(scale);
        // Every box gets a mesh and a material of its own, so boxes can share a batch only if the
        // batcher compares what the materials hold and not their pointers.
        return AddMeshRenderer(go, Mesh::Create(meshgen::Box({1, 1, 1})), Material::Create(shader, color));
    }
    void Settle() {
        // The <= makes this kSettleFrames + 1 frames; the last test divides by the same number.
        for (int i = 0; i <= StaticBatcher::kSettleFrames; ++i) engine.Frame(1 / 60.f);
    }
    // Triangles drawn this frame, and how many of the items were a renderer's own mesh.
    size_t Triangles() const {
        size_t n = 0;
        for (const DrawItem& d : backend.items) n += d.mesh->TriangleCount();
        return n;
    }
    // Tells whether a renderer is drawn by itself. A merged piece's own mesh is in no item,
    // because the batch brings a new mesh, so null means merged or not drawn.
    const DrawItem* ItemWithMesh(const Mesh* mesh) const {
        for (const DrawItem& d : backend.items)
            if (d.mesh == mesh) return &d;
        return nullptr;
    }
};

// Eight boxes become four items: the near batch of four (three coloured and the mirrored one), the
// far batch of two, the car paint and the big plate. In triangles that is 4 + 2 + 1 + 1 = 8 boxes,
// so nothing is lost or drawn twice.
TEST_F(StaticBatcherTest, SettledSceneryIsMergedPerSquareWithEachPiecesColourInItsVertices) {
    const Color colours[] = {Color::Red(), Color::Green(), Color{0, 0, 1, 1}};
    std::vector<MeshRenderer*> near;
    for (int i = 0; i < 3; ++i) near.push_back(Box({i * 2.0f, 0, 2}, colours[i]));
    // A scale of -1 on one axis turns the winding round. Baked into world positions with its index
    // order unchanged, this box would face inwards.
    MeshRenderer* mirrored = Box({6, 0, 2}, Color::Red(), ShaderKind::Lit, {-1, 1, 1});
    MeshRenderer* far = Box({1, 0, 2 + 3 * StaticBatcher::kCellSize}, Color::Red());
    Box({3, 0, 2 + 3 * StaticBatcher::kCellSize}, Color::Red());
    MeshRenderer* paint = Box({2, 1, 2}, Color::Red(), ShaderKind::CarPaint);
    // Shader and colour match the first near box, so it is not the material that keeps this plate
    // out of the batch.
    MeshRenderer* huge = Box({0, -1, 2}, Color::Red(), ShaderKind::Lit, {100, 1, 100});
    const size_t boxTriangles = near[0]->mesh->TriangleCount();

    engine.Frame(1 / 60.f);
    EXPECT_EQ(backend.items.size(), 8u) << "nothing is merged before it has settled";
    Settle();
    EXPECT_EQ(renderer.Batcher().BatchCount(), 2u) << "one batch per square";
    EXPECT_EQ(backend.items.size(), 4u) << "two batches, the car paint and the big plate on their own";
    EXPECT_EQ(Triangles(), 8 * boxTriangles) << "every triangle is still drawn once";
    EXPECT_NE(ItemWithMesh(paint->mesh.get()), nullptr);
    EXPECT_NE(ItemWithMesh(huge->mesh.get()), nullptr);
    EXPECT_EQ(ItemWithMesh(far->mesh.get()), nullptr);

    // The near batch: world positions, each box's colour, a white material, triangles facing out.
    const DrawItem* batch = nullptr;
    // The near batch is known by its size: four boxes, against two in the far batch and one in
    // each of the other items.
    for (const DrawItem& d : backend.items)
        if (d.mesh->TriangleCount() == 4 * boxTriangles) batch = &d;
    ASSERT_NE(batch, nullptr);
    // One material serves pieces of different colours, so it can't carry any of them itself.
    EXPECT_EQ(batch->material->color(), Color::White());
    const MeshData& data = batch->mesh->data();
    ASSERT_EQ(data.colors.size(), data.positions.size());
    std::set<std::tuple<float, float, float>> seen;
    for (size_t v = 0; v < data.positions.size(); ++v) {
        const Color c = data.colors[v];
        seen.insert({c.r, c.g, c.b});
        const float x = data.positions[v].x;
        // The box at x = 2 has its vertices at 1.5 and 2.5; halved, 0.75 and 1.25 both round to 1,
        // so they belong to piece 1, the green one. The mirrored box at 6 gives 3, which is past
        // the end of colours and is handled apart.
        const int piece = static_cast<int>(std::lround(x / 2.0f));  // boxes 1 m wide at x = 0, 2, 4, 6
        const Color expected = piece == 3 ? Color::Red() : colours[piece];
        EXPECT_EQ(c, expected) << "vertex at x " << x;
    }
    // Four pieces but three colours, as the mirrored box is red like the first.
    EXPECT_EQ(seen.size(), 3u);
    for (size_t t = 0; t + 2 < data.indices.size(); t += 3) {
        const Vector3 a = data.positions[data.indices[t]], b = data.positions[data.indices[t + 1]],
                      c = data.positions[data.indices[t + 2]];
        const Vector3 face = Vector3::Cross(b - a, c - a);
        // From the centre of the box to the centre of the triangle, which points outwards on a
        // box. The box is found from one corner: x = 2.5 gives round(1.25) * 2 = 2.
        const Vector3 out = (a + b + c) / 3.0f - Vector3{std::round(a.x / 2.0f) * 2.0f, 0, 2};
        EXPECT_GT(Vector3::Dot(face, out), 0)
            << "a triangle of the batch faces inwards (mirrored box: " << (a.x > 5 ? "yes" : "no") << ")";
        // Normals are stored apart from the indices, so they could be wrong where the winding is
        // right.
        EXPECT_GT(Vector3::Dot(data.normals[data.indices[t]], out), 0);
    }
    (void)mirrored;
}

TEST_F(StaticBatcherTest, PiecesWhoseMaterialsDifferInAnythingButTheColourAreKeptApart) {
    auto picture = Texture::FromImage(Image::Create(2, 2, 0xFFFFFFFFu));
    const std::vector<std::function<void(Material&)>> looks = {
        [](Material& m) { m.SetFloat("_Glossiness", 0.2f); },
        [](Material& m) { m.SetFloat("_Glossiness", 0.9f); },
        [&](Material& m) { m.SetTexture("_MirrorTex", picture); },
        [](Material& m) { m.SetColor("_Emission", Color::Red()); },
    };
    // Each look gets a white and a red box, one above the other. Four batches from eight boxes
    // come out only if the colour is ignored and every other difference counts.
    for (size_t i = 0; i < looks.size(); ++i)
        for (int k = 0; k < 2; ++k)
            looks[i](*Box({i * 2.0f, static_cast<float>(k), 2}, k ? Color::Red() : Color::White())->material);
    Settle();
    EXPECT_EQ(renderer.Batcher().BatchCount(), looks.size());
    EXPECT_EQ(backend.items.size(), looks.size());
    // Vertex colours are the mark of a batch, as a box's own mesh has none.
    for (const DrawItem& d : backend.items) EXPECT_EQ(d.mesh->data().colors.size(), d.mesh->data().positions.size());
}

// Whatever changes about a merged piece takes it out of its batch in the very frame it changes.
TEST_F(StaticBatcherTest, AnythingThatChangesLeavesItsBatchAtOnce) {
    struct Case {
        const char* what;
        std::function<void(MeshRenderer*)> change;
        // False where the changed box must vanish, leaving only the batch of the other two.
        bool stillDrawn;
    };
    const Case cases[] = {
        {"moved",
         [](MeshRenderer* r) {
             r->transform()->SetPosition({0, 3, 2});
         },
         true},
        {"recoloured", [](MeshRenderer* r) { r->material->SetColor(Color::Yellow()); }, true},
        {"given another mesh",
         [](MeshRenderer* r) {
             r->mesh = Mesh::Create(meshgen::Box({2, 2, 2}));
         },
         true},
        {"switched off", [](MeshRenderer* r) { r->SetEnabled(false); }, false},
        {"destroyed", [this](MeshRenderer* r) { engine.Destroy(r->gameObject()); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one engine, so the boxes of the case before are removed and a frame is
        // run without them. The camera has another name and stays.
        for (GameObject* root : engine.RootObjects())
            if (root->Name() == "Box") engine.Destroy(root);
        engine.Frame(1 / 60.f);
        MeshRenderer* a = Box({0, 0, 2}, Color::Red());
        Box({2, 0, 2}, Color::Green());
        Box({4, 0, 2}, Color{0, 0, 1, 1});
        Settle();
        ASSERT_EQ(backend.items.size(), 1u);
        // Read after settling, so that only the rebuild caused by the change is counted.
        const long builds = renderer.Batcher().Builds();
        // Taken before the change, which may swap the mesh or destroy the renderer.
        const size_t boxTriangles = a->mesh->TriangleCount();

        c.change(a);
        engine.Frame(1 / 60.f);
        EXPECT_EQ(backend.items.size(), c.stillDrawn ? 2u : 1u);
        EXPECT_EQ(renderer.Batcher().Builds(), builds + 1) << "the batch is rebuilt without it";
        size_t merged = 0;
        for (const DrawItem& d : backend.items)
            if (!d.mesh->data().colors.empty()) merged = d.mesh->TriangleCount();
        EXPECT_EQ(merged, 2 * boxTriangles);
        if (c.stillDrawn) {
            // Uses the mesh the renderer has now, so the case with a new mesh looks for the new
            // one. Guarded by stillDrawn because the destroyed renderer must not be touched.
            const DrawItem* own = ItemWithMesh(a->mesh.get());
            ASSERT_NE(own, nullptr) << "drawn on its own, as it is now";
            EXPECT_EQ(own->material, a->material.get());
            Settle();
            EXPECT_EQ(backend.items.size(), 1u) << "merged again once it has settled";
        }
    }
}

TEST_F(StaticBatcherTest, TheNullBackEndAndABatcherSwitchedOffGetEveryRendererAsItIs) {
    Box({0, 0, 2}, Color::Red());
    Box({2, 0, 2}, Color::Green());
    renderer.SetStaticBatching(false);
    Settle();
    EXPECT_EQ(backend.items.size(), 2u);
    EXPECT_EQ(renderer.Batcher().BatchCount(), 0u);

    NullRenderBackend plain;
    Renderer headless(&plain);
    engine.RemoveSystem(&renderer);
    engine.AddSystem(&headless);
    Settle();
    // itemsDrawn adds up over the frames, so two boxes in each of kSettleFrames + 1 frames divide
    // back to 2.
    EXPECT_EQ(plain.itemsDrawn / (StaticBatcher::kSettleFrames + 1), 2);
    EXPECT_EQ(headless.Batcher().BatchCount(), 0u);
    // The local renderer and back end die before the fixture's engine, so the engine has to let go
    // of them first.
    engine.RemoveSystem(&headless);
}

}  // namespace
}  // namespace sl
