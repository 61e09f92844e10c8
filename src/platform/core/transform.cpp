/*
 * Stores only position, rotation and scale relative to the parent, and works out world values on
 * demand by walking up the parent chain. Nothing is cached, so moving a parent needs no update of
 * its children, while each world query costs time in proportion to depth. World setters go the
 * other way and turn the wanted value into a local one. The hierarchy itself belongs to the game
 * objects: the tree methods here read their child lists and translate between objects and
 * transforms.
 */
#include "platform/core/transform.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"

#include <algorithm>

namespace sl {

SL_REGISTER(Transform)

void Transform::Reflect(ClassInfo<Transform>& c) {
    c.Name("Transform")
        .Property("position", &Transform::position, &Transform::SetPosition)
        .Property("localPosition", &Transform::localPosition, &Transform::SetLocalPosition)
        .Property("eulerAngles", &Transform::eulerAngles, &Transform::SetEulerAngles)
        .Property("localEulerAngles", &Transform::localEulerAngles, &Transform::SetLocalEulerAngles)
        .Property("localScale", &Transform::localScale, &Transform::SetLocalScale)
        .ReadOnly("forward", &Transform::forward)
        .ReadOnly("right", &Transform::right)
        .ReadOnly("up", &Transform::up)
        .ReadOnly("lossyScale", &Transform::lossyScale)
        .ReadOnly("childCount", &Transform::childCount);
}

Transform* Transform::parent() const {
    GameObject* p = gameObject()->Parent();
    return p ? p->transform() : nullptr;
}

// Each ancestor multiplies on the left, so the object's own rotation applies first and the root's
// last.
Quaternion Transform::rotation() const {
    Quaternion q = localRotation_;
    for (Transform* p = parent(); p; p = p->parent()) q = p->localRotation_ * q;
    return q;
}

void Transform::SetRotation(Quaternion q) {
    Transform* p = parent();
    // Takes the parent's world rotation out of the wanted one: a world yaw of 90 degrees under a
    // parent turned by 30 stores 60. Normalizing keeps rounding errors from building up over
    // repeated calls.
    localRotation_ = (p ? p->rotation().Inverse() * q : q).Normalized();
}

// A plain product per axis that ignores rotations: scale 3 under a parent of scale 2 gives 6.
Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (Transform* p = parent(); p; p = p->parent()) s = Vector3::Scale(s, p->localScale_);
    return s;
}

Matrix4x4 Transform::LocalToWorldMatrix() const {
    Matrix4x4 m = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    for (Transform* p = parent(); p; p = p->parent())
        m = Matrix4x4::TRS(p->localPosition_, p->localRotation_, p->localScale_) * m;
    return m;
}

Vector3 Transform::position() const {
    Transform* p = parent();
    return p ? p->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 pos) {
    Transform* p = parent();
    localPosition_ = p ? p->InverseTransformPoint(pos) : pos;
}

Vector3 Transform::TransformPoint(Vector3 pt) const {
    // The order is scale, rotate, then move; the parent then treats the result as a point in its
    // own space.
    Vector3 v = localRotation_ * Vector3::Scale(pt, localScale_) + localPosition_;
    Transform* p = parent();
    return p ? p->TransformPoint(v) : v;
}

Vector3 Transform::InverseTransformPoint(Vector3 pt) const {
    Transform* p = parent();
    // Recursion reaches the root first, so the outermost transform is undone before the inner
    // ones, the reverse of TransformPoint.
    Vector3 local = p ? p->InverseTransformPoint(pt) : pt;
    Vector3 v = localRotation_.Inverse() * (local - localPosition_);
    // An axis scaled to 0 has no inverse; its coordinate becomes 0 rather than infinity or NaN.
    auto inv = [](float s) { return s != 0.0f ? 1.0f / s : 0.0f; };
    return Vector3::Scale(v, {inv(localScale_.x), inv(localScale_.y), inv(localScale_.z)});
}

void Transform::Translate(Vector3 delta, Space space) {
    SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(Vector3 euler, Space space) {
    Quaternion q = Quaternion::Euler(euler);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self)
        localRotation_ = (localRotation_ * q).Normalized();
    else
        SetRotation(q * rotation());
}

void Transform::Rotate(Vector3 axis, float degrees, Space space) {
    Quaternion q = Quaternion::AngleAxis(degrees, axis);
    if (space == Space::Self)
        localRotation_ = (localRotation_ * q).Normalized();
    else
        SetRotation(q * rotation());
}

void Transform::LookAt(Vector3 target, Vector3 up) { SetRotation(Quaternion::LookRotation(target - position(), up)); }

void Transform::SetParent(Transform* newParent, bool keepWorld) {
    GameObject* self = gameObject();
    GameObject* np = newParent ? newParent->gameObject() : nullptr;
    if (np == self->Parent()) return;
    for (GameObject* a = np; a; a = a->Parent())
        if (a == self) return;  // would make a cycle
    // The world values must be read before Reparent, because afterwards parent() leads up a
    // different chain.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    if (self->engine_) self->engine_->Reparent(self, np);
    if (keepWorld) {
        SetPosition(wp);
        SetRotation(wr);
        Vector3 ps = newParent ? newParent->lossyScale() : Vector3::One();
        // A world scale of 6 under a new parent whose world scale is 2 becomes a local 3. Where
        // the parent's scale is 0, the world value is stored undivided.
        auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
        localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
    }
}

int Transform::childCount() const { return static_cast<int>(gameObject()->Children().size()); }

Transform* Transform::GetChild(int index) const {
    const auto& ch = gameObject()->Children();
    if (index < 0 || index >= static_cast<int>(ch.size())) return nullptr;
    return ch[index]->transform();
}

std::vector<Transform*> Transform::Children() const {
    std::vector<Transform*> out;
    for (GameObject* c : gameObject()->Children()) out.push_back(c->transform());
    return out;
}

// Adds each child before its own descendants, so a parent comes before everything below it.
static void CollectDescendants(const GameObject* o, std::vector<Transform*>& out) {
    for (GameObject* c : o->Children()) {
        out.push_back(c->transform());
        CollectDescendants(c, out);
    }
}

std::vector<Transform*> Transform::AllDescendants() const {
    std::vector<Transform*> out;
    CollectDescendants(gameObject(), out);
    return out;
}

Transform* Transform::Find(const std::string& path) const {
    const GameObject* cur = gameObject();
    size_t start = 0;
    // For "a/b" the first pass takes "a" and moves start to 2; the second finds no further slash,
    // takes "b" and ends the loop. Among siblings with the same name the first one that is not
    // being destroyed wins.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const GameObject* next = nullptr;
        for (GameObject* c : cur->Children())
            if (c->Name() == part && !c->IsDestroying()) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<GameObject*>(cur)->transform();
}

Transform* Transform::root() const { return gameObject()->Root()->transform(); }

int Transform::GetSiblingIndex() const {
    GameObject* p = gameObject()->Parent();
    if (!p) return 0;
    const auto& ch = p->Children();
    return static_cast<int>(std::find(ch.begin(), ch.end(), gameObject()) - ch.begin());
}

void Transform::SetSiblingIndex(int index) {
    GameObject* p = gameObject()->Parent();
    if (!p) return;
    auto& ch = p->children_;
    ch.erase(std::find(ch.begin(), ch.end(), gameObject()));
    // The index counts positions after the object has been taken out: in [a, b, c], moving a to 1
    // gives [b, a, c], and any index above 2 puts it last.
    index = std::clamp(index, 0, static_cast<int>(ch.size()));
    ch.insert(ch.begin() + index, gameObject());
}

}  // namespace sl
