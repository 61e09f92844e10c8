#include "platform/render/mesh_cache.h"

namespace sl {
namespace {
// A plain pointer: nothing to destroy at exit, and each thread sees only the caches it opened.
thread_local MeshCache* tCurrent = nullptr;
}  // namespace

MeshCache::MeshCache() : outer_(tCurrent) {
    if (!outer_) tCurrent = this;
}

MeshCache::~MeshCache() {
    if (tCurrent == this) tCurrent = nullptr;
}

MeshCache* MeshCache::Current() { return tCurrent; }

}  // namespace sl
