#pragma once

#include "platform/core/mesh_data.h"
#include "platform/render/mesh.h"

#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace sl {

// Shares generated meshes between the pieces that ask for the same one. While a cache is open on a
// thread, `SharedMesh(generator, args...)` hands out one mesh per generator and set of arguments and
// runs the generator only the first time; with none open it makes a fresh mesh every time. The key is
// the generator itself and the exact bits of every argument, so a mesh is shared only with pieces that
// would have built the very same geometry, whatever the generator does with its arguments.
//
// A shared mesh is never changed: code that wants to reshape a mesh makes its own with Mesh::Create.
// The cache holds its meshes only while it is open; objects that draw one keep theirs alive after.
// Caches nest: an inner one opened while another is open on the same thread adds nothing and leaves
// the sharing to the outer one, so a car built inside a longer run shares with that run.
class MeshCache {
public:
    MeshCache();
    ~MeshCache();
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    // The cache that `SharedMesh` on this thread goes through, or null.
    static MeshCache* Current();

    size_t Size() const { return meshes_.size(); }
    // Generators run through this cache (misses) since it opened.
    size_t Built() const { return built_; }

    template <class Make>
    std::shared_ptr<Mesh> Get(const std::string& key, Make&& make) {
        auto it = meshes_.find(key);
        if (it != meshes_.end()) return it->second;
        ++built_;
        return meshes_[key] = Mesh::Create(make());
    }

private:
    MeshCache* outer_ = nullptr;
    std::unordered_map<std::string, std::shared_ptr<Mesh>> meshes_;
    size_t built_ = 0;
};

namespace meshkey {

template <class T>
void Append(std::string& key, const T& value) {
    if constexpr (requires {
                      value.data();
                      value.size();
                  }) {
        using Item = std::remove_cvref_t<decltype(*value.data())>;
        static_assert(std::is_trivially_copyable_v<Item>, "a mesh argument must be plain values");
        const size_t n = value.size();
        Append(key, n);
        key.append(reinterpret_cast<const char*>(value.data()), n * sizeof(Item));
    } else {
        static_assert(std::is_trivially_copyable_v<T>, "a mesh argument must be plain values");
        char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        key.append(bytes, sizeof(T));
    }
}

}  // namespace meshkey

// The mesh `generator(args...)` makes, shared through the open cache (see MeshCache).
template <class... Params>
std::shared_ptr<Mesh> SharedMesh(MeshData (*generator)(Params...), std::type_identity_t<Params>... args) {
    MeshCache* cache = MeshCache::Current();
    if (!cache) return Mesh::Create(generator(args...));
    std::string key;
    meshkey::Append(key, reinterpret_cast<uintptr_t>(generator));
    (meshkey::Append(key, args), ...);
    return cache->Get(key, [&] { return generator(args...); });
}

}  // namespace sl
