/*
 * Blends samples from several clips into one value per animated field and writes it to the
 * component. TracksOf turns a clip's tracks into binding indices, and BindingFor parses each path
 * and field pair once and remembers the result, refusals included. A frame runs BeginFrame, then
 * BeginLayer, Accumulate and EndLayer for each layer, then Write. Layers must come highest first,
 * because each takes its share out of what the earlier ones left in `remaining`. Components are
 * looked up at the first write, not at parsing, and kept until Invalidate.
 */
#include "platform/anim/animation_bindings.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"

#include <algorithm>
#include <cmath>

namespace sl {
namespace {

// Position and colour letters are interchangeable here. An unknown suffix gives -2 rather than -1,
// since -1 in a Binding means the whole value; BindingFor rejects anything negative after a second
// dot.
int ChannelIndex(const std::string& s) {
    if (s == "x" || s == "r") return 0;
    if (s == "y" || s == "g") return 1;
    if (s == "z" || s == "b") return 2;
    if (s == "w" || s == "a") return 3;
    return -2;
}

// Zero marks a kind that cannot be animated. Resolve compares this count with the track's
// channels, so a kind added here also needs cases in ToFloats and FromFloats.
int ChannelsOf(Value::Kind k) {
    switch (k) {
        case Value::Kind::Bool:
        case Value::Kind::Int:
        case Value::Kind::Float:
            return 1;
        case Value::Kind::Vector2:
            return 2;
        case Value::Kind::Vector3:
            return 3;
        case Value::Kind::Color:
            return 4;
        default:
            return 0;
    }
}

void ToFloats(const Value& v, float* out) {
    switch (v.kind()) {
        case Value::Kind::Bool:
            out[0] = v.AsBool() ? 1.0f : 0.0f;
            break;
        case Value::Kind::Int:
        case Value::Kind::Float:
            out[0] = v.AsFloat();
            break;
        case Value::Kind::Vector2:
            out[0] = v.AsVector2().x;
            out[1] = v.AsVector2().y;
            break;
        case Value::Kind::Vector3: {
            Vector3 p = v.AsVector3();
            out[0] = p.x;
            out[1] = p.y;
            out[2] = p.z;
            break;
        }
        case Value::Kind::Color: {
            Color c = v.AsColor();
            out[0] = c.r;
            out[1] = c.g;
            out[2] = c.b;
            out[3] = c.a;
            break;
        }
        default:
            break;
    }
}

Value FromFloats(Value::Kind kind, const float* v) {
    switch (kind) {
        case Value::Kind::Bool:
            return Value(v[0] > 0.5f);
        case Value::Kind::Int:
            return Value(static_cast<int>(std::lround(v[0])));
        case Value::Kind::Float:
            return Value(v[0]);
        case Value::Kind::Vector2:
            return Value(Vector2{v[0], v[1]});
        case Value::Kind::Vector3:
            return Value(Vector3{v[0], v[1], v[2]});
        case Value::Kind::Color:
            return Value(Color{v[0], v[1], v[2], v[3]});
        default:
            return {};
    }
}

// Pairs a field name with typed accessors. Resolve matches on the name, and a Vector3 field of
// Transform not listed in the table goes through reflection instead.
struct TransformVector {
    const char* name;
    Vector3 (Transform::*get)() const;
    void (Transform::*set)(Vector3);
};

// The same accessors the reflection of Transform goes through.
constexpr TransformVector kTransformVectors[] = {
    {"localPosition", &Transform::localPosition, &Transform::SetLocalPosition},
    {"localEulerAngles", &Transform::localEulerAngles, &Transform::SetLocalEulerAngles},
    {"localScale", &Transform::localScale, &Transform::SetLocalScale},
    {"position", &Transform::position, &Transform::SetPosition},
    {"eulerAngles", &Transform::eulerAngles, &Transform::SetEulerAngles},
};

}  // namespace

// Only the targets are dropped. The bindings keep their places, so indices cached by TracksOf stay
// valid, and `warned` is kept, so a target that is still missing is not logged again.
void AnimationBindings::Invalidate() {
    for (auto& b : bindings_) {
        b.resolved = false;
        b.target.Reset();
    }
}

int AnimationBindings::BindingFor(const std::string& path, const std::string& field, int trackChannels) {
    // The newline keeps path and field apart, so "a" with "bc" and "ab" with "c" get different
    // keys.
    std::string key = path + '\n' + field;
    if (auto it = byKey_.find(key); it != byKey_.end()) return it->second;
    Binding b;
    b.path = path;
    // "Class.field" with an optional ".channel".
    size_t dot1 = field.find('.');
    size_t dot2 = dot1 == std::string::npos ? std::string::npos : field.find('.', dot1 + 1);
    // Both sides of the first dot need text, so "Sprite", ".color" and "Sprite." are refused.
    bool ok = dot1 != std::string::npos && dot1 > 0 && dot1 + 1 < field.size();
    if (ok && dot2 != std::string::npos) {
        b.channel = ChannelIndex(field.substr(dot2 + 1));
        b.field = field.substr(0, dot2);
        // A single channel takes only single-value keys: "Sprite.color.a" with colour keys is
        // refused.
        ok = b.channel >= 0 && trackChannels == 1;
    } else {
        b.field = field;
    }
    b.rotation = b.field == "Transform.localRotation";
    b.euler = b.field == "Transform.localEulerAngles";
    // Rotation keys are three Euler angles blended as a quaternion, so one channel of it cannot be
    // animated alone. The blend itself then runs over four channels.
    if (b.rotation) ok = ok && b.channel < 0 && trackChannels == 3;
    b.channels = b.rotation ? 4 : (b.channel >= 0 ? 1 : trackChannels);
    int index = -1;
    if (ok) {
        index = static_cast<int>(bindings_.size());
        bindings_.push_back(std::move(b));
    } else {
        Log::Warning("animation on " + owner_->Name() + ": cannot animate \"" + field + "\"" +
                     (path.empty() ? "" : " of \"" + path + "\"") + " with keys of " + std::to_string(trackChannels) +
                     " values");
    }
    // A refusal is stored as -1 too, which keeps the warning above to once per path and field.
    byKey_[key] = index;
    return index;
}

const std::vector<int>& AnimationBindings::TracksOf(const AnimationClip& clip) {
    auto it = clipTracks_.find(&clip);
    // The cache is keyed by the clip's address and checked only by track count. ForgetClip must
    // run before another clip can appear at the same address, or that clip could inherit the old
    // indices.
    if (it != clipTracks_.end() && it->second.size() == clip.tracks.size()) return it->second;
    std::vector<int> idx;
    idx.reserve(clip.tracks.size());
    for (const auto& t : clip.tracks) idx.push_back(t.keys.empty() ? -1 : BindingFor(t.path, t.field, t.channels));
    return clipTracks_[&clip] = std::move(idx);
}

void AnimationBindings::ForgetClip(const AnimationClip* clip) { clipTracks_.erase(clip); }

bool AnimationBindings::Resolve(Binding& b) {
    if (b.resolved) return b.target.Get() != nullptr;
    // Set before the lookup so that a failure is remembered as well. The target is assigned only
    // after the checks pass, so a failed binding stays empty and later calls return false without
    // searching the hierarchy again, until Invalidate.
    b.resolved = true;
    b.target.Reset();
    auto fail = [&](const std::string& why) {
        if (!b.warned)
            Log::Warning("animation on " + owner_->Name() + ": \"" + b.field + "\"" +
                         (b.path.empty() ? "" : " of \"" + b.path + "\"") + ": " + why);
        b.warned = true;
        return false;
    };
    GameObject* go = owner_;
    if (!b.path.empty()) {
        Transform* t = owner_->transform()->Find(b.path);
        if (!t) return fail("no such child");
        go = t->gameObject();
    }
    size_t dot = b.field.find('.');
    std::string className = b.field.substr(0, dot);
    std::string fieldName = b.field.substr(dot + 1);
    Component* c = go->GetComponentByName(className);
    if (!c) return fail("no " + className + " on the object");
    // Rotation is written straight through SetLocalRotation, so it needs no field info or kind
    // check.
    if (b.rotation) {
        b.target = c;
        return true;
    }
    const TypeInfo::FieldInfo* info = c->Type().FindField(fieldName);
    if (!info) return fail(className + " has no field \"" + fieldName + "\"");
    Value current = info->get(*c);
    int have = ChannelsOf(current.kind());
    // A channel needs a field with at least two channels and must lie inside it: z (2) fits a
    // Vector3 but not a Vector2, and x on a plain float is refused. A whole value needs an exact
    // match, so Vector3 keys do not drive a Color.
    bool fits = b.channel >= 0 ? (have >= 2 && b.channel < have) : (have == b.channels);
    if (!fits) return fail(std::string("a field of kind ") + ValueKindName(current.kind()) + " takes other keys");
    b.kind = current.kind();
    b.info = info;
    b.target = c;
    b.getVector = nullptr;
    b.setVector = nullptr;
    // The cast check matters beyond this point: a set `setVector` is what lets WriteOne cast the
    // component to Transform.
    if (dynamic_cast<Transform*>(c) && b.kind == Value::Kind::Vector3)
        for (const TransformVector& tv : kTransformVectors)
            if (fieldName == tv.name) {
                b.getVector = tv.get;
                b.setVector = tv.set;
            }
    return true;
}

void AnimationBindings::BeginFrame() {
    for (auto& b : bindings_) {
        b.used = 0;
        // The whole field is still up for grabs; each layer lowers this toward 0. `touchedLayer`
        // is not reset here but in EndLayer, so every BeginLayer needs its EndLayer, or the
        // binding would miss the next layer's list.
        b.remaining = 1;
        b.haveRef = false;
        std::fill(std::begin(b.acc), std::end(b.acc), 0.0f);
    }
}

void AnimationBindings::BeginLayer() { layerTouched_.clear(); }

void AnimationBindings::Accumulate(int index, const AnimationTrack& track, float sampleTime, float weight) {
    if (index < 0 || weight <= 0.0f) return;
    Binding& b = bindings_[static_cast<size_t>(index)];
    // Higher layers have already claimed the field completely, so sampling would change nothing.
    if (b.remaining <= 0.0f) return;
    // The layer sums are cleared on first touch, so a layer costs only as much as the bindings it
    // uses.
    if (!b.touchedLayer) {
        b.touchedLayer = true;
        b.layerWeight = 0;
        std::fill(std::begin(b.layerAcc), std::end(b.layerAcc), 0.0f);
        layerTouched_.push_back(index);
    }
    float s[4] = {0, 0, 0, 0};
    if (b.rotation) {
        Quaternion q = track.SampleRotation(sampleTime);
        float v[4] = {q.x, q.y, q.z, q.w};
        // q and -q are the same rotation but would cancel when summed, so each sample is flipped
        // to the side of the frame's first one. The reference lasts across layers because `acc`
        // sums across them too.
        if (!b.haveRef) {
            std::copy(v, v + 4, b.ref);
            b.haveRef = true;
        } else if (v[0] * b.ref[0] + v[1] * b.ref[1] + v[2] * b.ref[2] + v[3] * b.ref[3] < 0) {
            for (float& x : v) x = -x;
        }
        std::copy(v, v + 4, s);
    } else {
        track.Sample(sampleTime, s);
    }
    for (int c = 0; c < b.channels; ++c) b.layerAcc[c] += s[c] * weight;
    b.layerWeight += weight;
}

void AnimationBindings::EndLayer() {
    for (int index : layerTouched_) {
        Binding& b = bindings_[static_cast<size_t>(index)];
        b.touchedLayer = false;
        if (b.layerWeight <= 0.0f) continue;
        // A layer takes up to its total weight of what the layers above left; a lone clip applies fully.
        float take = b.remaining * std::min(1.0f, b.layerWeight);
        // The layer's weighted average enters at the share taken. Value 8 at weight 0.25 on the
        // top layer adds 2 and leaves 0.75; value 4 at weight 1 below adds 3, giving 5 with `used`
        // at 1. Two clips at weight 1 on one layer simply average.
        for (int c = 0; c < b.channels; ++c) b.acc[c] += b.layerAcc[c] / b.layerWeight * take;
        b.used += take;
        b.remaining -= take;
    }
    layerTouched_.clear();
}

// Fields without a sample this frame are left alone, so they keep their last value or what game
// code set.
void AnimationBindings::Write() {
    for (auto& b : bindings_)
        if (b.used > 0.0f) WriteOne(b);
}

void AnimationBindings::WriteOne(Binding& b) {
    if (!Resolve(b)) return;
    Component* c = b.target.Get();
    float v[4];
    // Dividing by the weight used makes a lone clip apply fully: value 10 at weight 0.3
    // accumulates 3, and 3 / 0.3 is 10 again. The field's current value is never blended in.
    for (int i = 0; i < 4; ++i) v[i] = b.acc[i] / b.used;
    if (b.rotation) {
        // A weighted sum of different unit quaternions is shorter than one, so it must be
        // normalized.
        static_cast<Transform*>(c)->SetLocalRotation(Quaternion{v[0], v[1], v[2], v[3]}.Normalized());
        return;
    }
    if (b.setVector) {
        WriteTransformVector(b, *static_cast<Transform*>(c), v);
        return;
    }
    Value out;
    if (b.channel < 0) {
        out = FromFloats(b.kind, v);
    } else {
        // A single channel is a read, change and write of the whole value, which keeps the other
        // channels as they are.
        float all[4] = {0, 0, 0, 0};
        Value current = b.info->get(*c);
        // Euler angles read back from a rotation may come out as another triple for the same turn
        // (pitch past 90 degrees); keep building on what this track wrote while the rotation is unchanged.
        if (b.euler && b.lastWritten.kind() == Value::Kind::Vector3 &&
            Quaternion::Angle(Quaternion::Euler(b.lastWritten.AsVector3()), Quaternion::Euler(current.AsVector3())) <
                0.01f) {
            current = b.lastWritten;
        }
        ToFloats(current, all);
        all[b.channel] = v[0];
        out = FromFloats(b.kind, all);
    }
    if (!b.info->set(*c, out)) {
        if (!b.warned)
            Log::Warning("animation on " + owner_->Name() + ": \"" + b.field + "\"" +
                         (b.path.empty() ? "" : " of \"" + b.path + "\"") + " refused the value " + out.ToString());
        // The flag is shared with Resolve, so a binding logs one problem in its lifetime,
        // whichever comes first.
        b.warned = true;
        return;
    }
    if (b.euler) b.lastWritten = std::move(out);
}

// The reflected path's arithmetic exactly, on the vector itself.
void AnimationBindings::WriteTransformVector(Binding& b, Transform& t, const float* v) {
    Vector3 out{v[0], v[1], v[2]};
    if (b.channel >= 0) {
        Vector3 current = (t.*b.getVector)();
        // As in the reflected path: keep building on the Euler triple this track wrote while the
        // rotation is the one it made.
        if (b.euler && b.wroteVector &&
            Quaternion::Angle(Quaternion::Euler(b.lastVector), Quaternion::Euler(current)) < 0.01f)
            current = b.lastVector;
        float all[3] = {current.x, current.y, current.z};
        // The index stays below 3 because Resolve accepted the channel against a Vector3.
        all[b.channel] = v[0];
        out = {all[0], all[1], all[2]};
    }
    (t.*b.setVector)(out);
    // The triple is stored as written, not as read back, since the getter may return different
    // angles for the same rotation.
    if (b.euler) {
        b.lastVector = out;
        b.wroteVector = true;
    }
}

}  // namespace sl
