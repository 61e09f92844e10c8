#pragma once

#include "platform/core/math.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace sl {

// What a clip does when its time runs past either end.
enum class WrapMode {
    Once,          // stop at the end, leaving the last sampled values
    Loop,          // start again from the other end
    PingPong,      // run back and forth
    ClampForever,  // hold the end pose and keep playing
};

// How values are blended between two keys.
enum class Interpolation {
    Linear,
    Smooth,  // cubic with tangents through the neighbouring keys; flat at the first and last key
    Step,    // hold the earlier key until the next
};

// One key: up to four channels (a float, a 2- or 3-vector, a colour).
struct Keyframe {
    float time = 0.0f;
    std::array<float, 4> v{};
};

// Keys for one animated field of one object. `path` is relative to the animated object ("" is the object
// itself, "Panel/Title" a descendant); `field` names a reflected field of a component on it,
// "Class.field", optionally with one channel: "Sprite.color.a", "Transform.localPosition.y".
// "Transform.localRotation" takes Euler-angle keys and turns along the shortest arc between them;
// "Transform.localEulerAngles" interpolates the angles themselves, so 0 to 360 is a full turn.
struct AnimationTrack {
    std::string path;
    std::string field;
    Interpolation interpolation = Interpolation::Linear;
    int channels = 0;            // set by the first key
    std::vector<Keyframe> keys;  // sorted by time

    AnimationTrack& Key(float time, float value);
    AnimationTrack& Key(float time, Vector2 value);
    AnimationTrack& Key(float time, Vector3 value);
    AnimationTrack& Key(float time, Color value);
    AnimationTrack& Interp(Interpolation mode) {
        interpolation = mode;
        return *this;
    }

    // Writes `channels` values at `time` (clamped to the first and last key) into out.
    void Sample(float time, float* out) const;
    // For Euler-angle keys: the rotation at `time`, along the shortest arc between the two keys around it.
    Quaternion SampleRotation(float time) const;
    float EndTime() const { return keys.empty() ? 0.0f : keys.back().time; }

private:
    AnimationTrack& AddKey(float time, int channels, std::array<float, 4> v);
};

// A named, keyframed animation with a length, shared by every object that plays it.
class AnimationClip {
public:
    AnimationClip() = default;
    explicit AnimationClip(std::string clipName, float clipLength = 0.0f, WrapMode wrap = WrapMode::Once)
        : name(std::move(clipName)), wrapMode(wrap), length_(clipLength) {}

    std::string name;

    // Seconds. Unless set, the time of the last key of any track.
    float length() const;
    void SetLength(float seconds) { length_ = seconds; }

    WrapMode wrapMode = WrapMode::Once;
    std::vector<AnimationTrack> tracks;

    // Adds a track (or returns the existing one for the same path and field).
    AnimationTrack& Track(const std::string& path, const std::string& field,
                          Interpolation interpolation = Interpolation::Linear);

private:
    float length_ = 0.0f;
};

using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

// Ready-made clips for the common panel and camera moves. `path` is the animated child ("" for the
// object itself); positions are local, in the parent's units (canvas units for widgets).
namespace clips {
// Moves from rest + offset to rest.
AnimationClip SlideIn(const std::string& name, Vector3 rest, Vector3 offset, float seconds,
                      const std::string& path = "");
// Colour alpha from 0 to `alpha` of a widget ("Sprite.color", "Label.color").
AnimationClip FadeIn(const std::string& name, const std::string& colorField, float seconds, float alpha = 1.0f,
                     const std::string& path = "");
// A whole panel's opacity from 0 to 1 (its RectTransform's alpha multiplies every widget below it).
AnimationClip FadePanel(const std::string& name, float seconds, const std::string& path = "");
// Scale 0 → overshoot → 1 (a pop).
AnimationClip ScalePop(const std::string& name, float seconds, float overshoot = 1.15f, const std::string& path = "");
// A camera move between two local poses (position and Euler angles), eased at both ends.
AnimationClip CameraMove(const std::string& name, Vector3 fromPosition, Vector3 fromEuler, Vector3 toPosition,
                         Vector3 toEuler, float seconds, const std::string& path = "");
// Camera field of view from one angle to another, eased.
AnimationClip FieldOfView(const std::string& name, float fromDegrees, float toDegrees, float seconds,
                          const std::string& path = "");
// A full turn about one local axis (0 x, 1 y, 2 z) every `secondsPerTurn`, looping (wheels, loaders).
AnimationClip Spin(const std::string& name, int axis, float secondsPerTurn, const std::string& path = "");
}  // namespace clips

}  // namespace sl
