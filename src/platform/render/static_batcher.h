#pragma once

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

namespace sl {

class MeshRenderer;

// One thing the renderer draws this frame: a renderer's own mesh, or a batch standing in for several.
struct Drawable {
    std::shared_ptr<Mesh> mesh;
    const Material* material = nullptr;
    Matrix4x4 model;
    int layer = 0;
    bool castShadows = true;
    bool receiveShadows = true;
};

// Merges scenery that does not change into a few meshes, so that a strip of hundreds of blocks costs
// a few dozen draw calls. Nothing has to be marked: a renderer counts as settled once its world
// matrix, mesh and material have stayed the same for kSettleFrames frames, and settled renderers that
// draw alike (opaque Lit or Unlit, the same textures and properties but for "_Color", the same layer
// and shadow flags) are merged per square of kCellSize metres of ground, their colours carried in
// the vertices. A square stays small enough that each batch is still lit by the lamps near it and
// culled with the view. Anything that changes (moves, is switched off, gets another colour or mesh,
// goes away) leaves its batch at once and is drawn on its own until it settles again; the batch
// is rebuilt without it.
class StaticBatcher {
public:
    static constexpr int kSettleFrames = 10;
    static constexpr float kCellSize = 24.0f;
    // Bigger things (a whole field of grass, a hill) stay on their own: merged, they would pull every
    // lamp of a square onto the small things beside them.
    static constexpr float kMaxMemberRadius = 16.0f;
    static constexpr size_t kMaxMemberVertices = 4096;

    // This frame's renderers (enabled, with a mesh and a material) and their world matrices; appends
    // what to draw in their place.
    void Collect(const std::vector<MeshRenderer*>& renderers, const std::vector<Matrix4x4>& models,
                 std::vector<Drawable>& out);
    void Clear();

    size_t BatchCount() const { return batches_.size(); }
    // Batches built so far (a rebuild counts again).
    long Builds() const { return builds_; }

private:
    // How a renderer draws, but for its "_Color", which goes into the merged vertices: the shader and
    // every other property of its material (textures with their offset and scale, floats, colours), its
    // layer and shadow flags.
    struct Look {
        ShaderKind shader = ShaderKind::Lit;
        int renderQueue = 0;
        bool doubleSided = false;
        std::vector<std::pair<std::string, Color>> colors;
        std::vector<std::pair<std::string, float>> floats;
        std::vector<std::tuple<std::string, const Texture*, Vector2, Vector2>> textures;
        int layer = 0;
        bool castShadows = true, receiveShadows = true;
        bool operator==(const Look& o) const;
    };
    struct State {
        Matrix4x4 model;
        const Mesh* mesh = nullptr;
        uint64_t meshVersion = 0;
        const Material* material = nullptr;
        Color color;
        Look look;
        bool operator==(const State& o) const;
    };
    struct Tracked {
        std::shared_ptr<LifeToken> token;  // held, so no new renderer takes this one's address
        State state;
        int settledFrames = 0;
        uint64_t changes = 0;
        uint64_t seenFrame = 0;
    };
    using Key = std::tuple<int, int, size_t>;  // the square's x and z, the look's place in looks_
    struct Member {
        const LifeToken* token;
        uint64_t changes;
        bool operator==(const Member& o) const { return token == o.token && changes == o.changes; }
    };
    struct Batch {
        std::vector<Member> members;
        std::shared_ptr<Mesh> mesh;
        std::shared_ptr<Material> material;
        uint64_t seenFrame = 0;
    };

    static bool Mergeable(const MeshRenderer& r, const Matrix4x4& model);
    static Look LookOf(const MeshRenderer& r);
    Key KeyOf(const Look& look, const Matrix4x4& model, const Mesh& mesh);
    void Build(Batch& batch, const std::vector<size_t>& which, const std::vector<MeshRenderer*>& renderers,
               const std::vector<Matrix4x4>& models);

    std::unordered_map<const LifeToken*, Tracked> tracked_;
    std::map<Key, Batch> batches_;
    std::vector<Look> looks_;  // every look seen since the scene began
    uint64_t frame_ = 0;
    long builds_ = 0;
};

}  // namespace sl
