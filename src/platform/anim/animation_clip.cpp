/*
 * Stores keyframes in time order, evaluates them at any time and builds some ready-made clips. The
 * Key overloads pad their value to four channels and pass it to AddKey, which keeps the order that
 * Sample and SampleRotation rely on for their binary search. Both hold the end keys outside the
 * keyed range; between keys, Sample blends each channel by itself while SampleRotation turns Euler
 * keys into quaternions first. The functions in `clips` chain Track and Key calls.
 */
#include "platform/anim/animation_clip.h"

#include <algorithm>

namespace sl {

AnimationTrack& AnimationTrack::AddKey(float time, int keyChannels, std::array<float, 4> v) {
    if (channels == 0) channels = keyChannels;
    // A key of another shape than the track's first one keeps the channels they share.
    Keyframe k{time, v};
    // A key at an existing time goes after the ones already there, which makes a jump. With values
    // 5 and then 9 both at time 1, between keys at 0 and 2, the track approaches 5 and reads 9
    // from time 1 on.
    auto it = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& e) { return t < e.time; });
    keys.insert(it, k);
    return *this;
}

AnimationTrack& AnimationTrack::Key(float time, float value) { return AddKey(time, 1, {value, 0, 0, 0}); }
AnimationTrack& AnimationTrack::Key(float time, Vector2 value) { return AddKey(time, 2, {value.x, value.y, 0, 0}); }
AnimationTrack& AnimationTrack::Key(float time, Vector3 value) {
    return AddKey(time, 3, {value.x, value.y, value.z, 0});
}
AnimationTrack& AnimationTrack::Key(float time, Color value) {
    return AddKey(time, 4, {value.r, value.g, value.b, value.a});
}

namespace {
// Slope of channel c at key i, from its neighbours; flat at the ends and at a local extreme, so that a
// smooth track never overshoots its keys.
float Tangent(const std::vector<Keyframe>& keys, size_t i, int c) {
    if (i == 0 || i + 1 >= keys.size()) return 0.0f;
    const Keyframe& a = keys[i - 1];
    const Keyframe& k = keys[i];
    const Keyframe& b = keys[i + 1];
    float d0 = k.v[c] - a.v[c];
    float d1 = b.v[c] - k.v[c];
    // A product of zero or less covers both a turn and a plateau. Otherwise the slope spans both
    // neighbours: values 0, 2, 6 at times 0, 1, 3 give 6 / 3 = 2 per second at the middle key.
    if (d0 * d1 <= 0.0f) return 0.0f;
    float span = b.time - a.time;
    return span > 0.0f ? (b.v[c] - a.v[c]) / span : 0.0f;
}
}  // namespace

// Writes only `channels` floats, so the caller must provide room for that many and clear any
// others it reads.
void AnimationTrack::Sample(float time, float* out) const {
    const int n = channels;
    if (keys.empty()) {
        for (int c = 0; c < n; ++c) out[c] = 0.0f;
        return;
    }
    if (time <= keys.front().time || keys.size() == 1) {
        for (int c = 0; c < n; ++c) out[c] = keys.front().v[c];
        return;
    }
    if (time >= keys.back().time) {
        for (int c = 0; c < n; ++c) out[c] = keys.back().v[c];
        return;
    }
    // The returns above leave a time strictly between the first and last key, so the search finds
    // neither the first key nor the end, and both `i0` and `i1` are valid.
    auto it = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& e) { return t < e.time; });
    size_t i1 = static_cast<size_t>(it - keys.begin());
    size_t i0 = i1 - 1;
    const Keyframe& a = keys[i0];
    const Keyframe& b = keys[i1];
    float span = b.time - a.time;
    float u = span > 0.0f ? (time - a.time) / span : 1.0f;
    switch (interpolation) {
        case Interpolation::Step:
            for (int c = 0; c < n; ++c) out[c] = a.v[c];
            break;
        case Interpolation::Linear:
            for (int c = 0; c < n; ++c) out[c] = a.v[c] + (b.v[c] - a.v[c]) * u;
            break;
        case Interpolation::Smooth: {
            // Cubic Hermite weights. Halfway, h00 and h01 are both 0.5 and h10 and h11 are 0.125
            // and -0.125, so with flat tangents the midpoint is the mean of the two keys.
            float u2 = u * u, u3 = u2 * u;
            float h00 = 2 * u3 - 3 * u2 + 1, h10 = u3 - 2 * u2 + u, h01 = -2 * u3 + 3 * u2, h11 = u3 - u2;
            for (int c = 0; c < n; ++c) {
                // Tangents are per second; multiplying by the span converts them to the 0 to 1
                // range of `u`.
                float m0 = Tangent(keys, i0, c) * span;
                float m1 = Tangent(keys, i1, c) * span;
                out[c] = h00 * a.v[c] + h10 * m0 + h01 * b.v[c] + h11 * m1;
            }
            break;
        }
    }
}

Quaternion AnimationTrack::SampleRotation(float time) const {
    auto q = [](const Keyframe& k) { return Quaternion::Euler(k.v[0], k.v[1], k.v[2]); };
    if (keys.empty()) return Quaternion::Identity();
    if (time <= keys.front().time || keys.size() == 1) return q(keys.front());
    if (time >= keys.back().time) return q(keys.back());
    auto it = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& e) { return t < e.time; });
    const Keyframe& a = *(it - 1);
    const Keyframe& b = *it;
    float span = b.time - a.time;
    float u = span > 0.0f ? (time - a.time) / span : 1.0f;
    if (interpolation == Interpolation::Step) return q(a);
    // Smooth here eases within each pair of keys, without tangents from neighbours, so the turn
    // comes to rest at every key. A quarter of the way in time is 0.15625 of the turn.
    if (interpolation == Interpolation::Smooth) u = u * u * (3 - 2 * u);
    return Quaternion::Slerp(q(a), q(b), u);
}

float AnimationClip::length() const {
    // A length of zero or below counts as unset. The length is then worked out from the tracks on
    // each call, so it follows keys added later; a clip without keys has length 0.
    if (length_ > 0.0f) return length_;
    float end = 0.0f;
    for (const auto& t : tracks) end = std::max(end, t.EndTime());
    return end;
}

AnimationTrack& AnimationClip::Track(const std::string& path, const std::string& field, Interpolation interpolation) {
    for (auto& t : tracks)
        if (t.path == path && t.field == field) return t;
    // The interpolation argument matters only for a new track; an existing one is returned with
    // its own. The reference points into `tracks`, so adding another track may invalidate it:
    // finish the keys of one before asking for the next.
    AnimationTrack t;
    t.path = path;
    t.field = field;
    t.interpolation = interpolation;
    tracks.push_back(std::move(t));
    return tracks.back();
}

namespace clips {

AnimationClip SlideIn(const std::string& name, Vector3 rest, Vector3 offset, float seconds, const std::string& path) {
    AnimationClip c(name, seconds);
    // With only two keys both tangents are flat, so the move starts and ends at rest. After a
    // quarter of the time, 84.375% of the offset still remains.
    c.Track(path, "Transform.localPosition", Interpolation::Smooth).Key(0, rest + offset).Key(seconds, rest);
    return c;
}

AnimationClip FadeIn(const std::string& name, const std::string& colorField, float seconds, float alpha,
                     const std::string& path) {
    AnimationClip c(name, seconds);
    // Animating only the alpha channel leaves the colour's other channels as they are set on the
    // widget.
    c.Track(path, colorField + ".a").Key(0, 0.0f).Key(seconds, alpha);
    return c;
}

AnimationClip FadePanel(const std::string& name, float seconds, const std::string& path) {
    AnimationClip c(name, seconds);
    c.Track(path, "RectTransform.alpha").Key(0, 0.0f).Key(seconds, 1.0f);
    return c;
}

AnimationClip ScalePop(const std::string& name, float seconds, float overshoot, const std::string& path) {
    AnimationClip c(name, seconds);
    // With an overshoot above 1 the key at 70% of the time is a local peak, so its tangent is flat
    // and the scale turns there without passing it: up to 1.15 by default, then back to 1.
    c.Track(path, "Transform.localScale", Interpolation::Smooth)
        .Key(0, Vector3::Zero())
        .Key(seconds * 0.7f, Vector3::One() * overshoot)
        .Key(seconds, Vector3::One());
    return c;
}

AnimationClip CameraMove(const std::string& name, Vector3 fromPosition, Vector3 fromEuler, Vector3 toPosition,
                         Vector3 toEuler, float seconds, const std::string& path) {
    AnimationClip c(name, seconds);
    c.Track(path, "Transform.localPosition", Interpolation::Smooth).Key(0, fromPosition).Key(seconds, toPosition);
    // A two-key smooth position and a smooth rotation follow the same curve, 3u² - 2u³, so the
    // camera moves and turns in step.
    c.Track(path, "Transform.localRotation", Interpolation::Smooth).Key(0, fromEuler).Key(seconds, toEuler);
    return c;
}

AnimationClip FieldOfView(const std::string& name, float fromDegrees, float toDegrees, float seconds,
                          const std::string& path) {
    AnimationClip c(name, seconds);
    c.Track(path, "Camera.fieldOfView", Interpolation::Smooth).Key(0, fromDegrees).Key(seconds, toDegrees);
    return c;
}

AnimationClip Spin(const std::string& name, int axis, float secondsPerTurn, const std::string& path) {
    static constexpr const char* kAxes[] = {"Transform.localEulerAngles.x", "Transform.localEulerAngles.y",
                                            "Transform.localEulerAngles.z"};
    AnimationClip c(name, secondsPerTurn, WrapMode::Loop);
    // Uses the angles rather than localRotation, where 0 and 360 are the same orientation and
    // nothing would turn. Linear keys keep the speed constant across the loop. An axis outside 0
    // to 2 is clamped, so 5 means z.
    c.Track(path, kAxes[std::clamp(axis, 0, 2)]).Key(0, 0.0f).Key(secondsPerTurn, 360.0f);
    return c;
}

}  // namespace clips
}  // namespace sl
