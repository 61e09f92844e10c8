#pragma once

#include "platform/anim/animation_clip.h"
#include "platform/core/reflection.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace sl {

class Transform;

// Connects the tracks of clips to the fields they animate on one object's hierarchy, through the
// components' reflection, and blends what several clips write to one field in a frame.
class AnimationBindings {
public:
    explicit AnimationBindings(GameObject* owner) : owner_(owner) {}

    // Binding index for each track of the clip (-1 where the field cannot be animated). Cached per clip.
    const std::vector<int>& TracksOf(const AnimationClip& clip);
    // Forget resolved targets (objects or components may have appeared since).
    void Invalidate();
    void ForgetClip(const AnimationClip* clip);

    void BeginFrame();
    // Adds one layer's worth of weighted samples. Call BeginLayer, then Accumulate for every track of
    // every clip on that layer, then EndLayer.
    void BeginLayer();
    void Accumulate(int binding, const AnimationTrack& track, float sampleTime, float weight);
    void EndLayer();
    // Writes every field that received a sample this frame.
    void Write();

private:
    struct Binding {
        std::string path;
        std::string field;      // "Class.field"
        int channel = -1;       // one channel of a vector or colour field, or -1 for the whole value
        int channels = 0;       // channels blended (1 for a single channel)
        bool rotation = false;  // Transform.localRotation: Euler keys, blended as quaternions
        bool euler = false;     // Transform.localEulerAngles
        Ref<Component> target;
        const TypeInfo::FieldInfo* info = nullptr;
        Value::Kind kind = Value::Kind::None;
        bool resolved = false;
        bool warned = false;
        Value lastWritten;
        // Transform's vector properties are read and written through the class itself, without the
        // reflection's boxed values: most animated fields are these, every frame.
        Vector3 (Transform::*getVector)() const = nullptr;
        void (Transform::*setVector)(Vector3) = nullptr;
        bool wroteVector = false;
        Vector3 lastVector;

        // This frame.
        float acc[4] = {0, 0, 0, 0};
        float used = 0, remaining = 1;
        float layerAcc[4] = {0, 0, 0, 0};
        float layerWeight = 0;
        bool touchedLayer = false;
        bool haveRef = false;
        float ref[4] = {0, 0, 0, 0};  // first quaternion of the frame, for sign alignment
    };

    int BindingFor(const std::string& path, const std::string& field, int trackChannels);
    bool Resolve(Binding& b);
    void WriteOne(Binding& b);
    void WriteTransformVector(Binding& b, Transform& t, const float* v);

    GameObject* owner_;
    std::vector<Binding> bindings_;
    std::unordered_map<std::string, int> byKey_;
    std::unordered_map<const AnimationClip*, std::vector<int>> clipTracks_;
    std::vector<int> layerTouched_;
};

}  // namespace sl
