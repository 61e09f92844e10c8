/*
 * Plays named clips on one object and blends them by weight and layer. Each clip has an
 * AnimationState, owned by states_ and listed in order_ in the order it was added; both must
 * always hold the same states. Play, CrossFade and Blend only set flags, weights and fade rates on
 * the states. Advance then moves the fades and times on, has Apply write the blended pose through
 * the bindings, and last of all resets the states that have ended.
 */
#include "platform/anim/animation.h"

#include "platform/anim/animation_bindings.h"
#include "platform/anim/animation_system.h"
#include "platform/core/log.h"
#include "platform/core/reflection.h"

#include <algorithm>
#include <cmath>

namespace sl {
namespace {
// Times this close to an end count as the end, so that a clip of 1 s at speed -4 ends on the 15th
// frame of 1/60 s and not one frame late through rounding.
constexpr float kEndTolerance = 1e-4f;

// Maps a state's running time to a time inside the clip without changing the state. For a clip of
// 2 s, time 5 gives 1 in Loop. In PingPong, time 3 lies on the way back and gives 4 - 3 = 1. An
// empty clip gives 0, which also avoids a Repeat over no length.
float SampleTime(const AnimationState& s) {
    float len = s.length();
    if (len <= 0.0f) return 0.0f;
    switch (s.wrapMode) {
        case WrapMode::Loop:
            return mathf::Repeat(s.time, len);
        case WrapMode::PingPong: {
            float t = mathf::Repeat(s.time, 2 * len);
            return t > len ? 2 * len - t : t;
        }
        case WrapMode::Once:
        case WrapMode::ClampForever:
            return std::clamp(s.time, 0.0f, len);
    }
    return 0.0f;
}
}  // namespace

SL_REGISTER(Animation)
void Animation::Reflect(ClassInfo<Animation>& c) {
    // The casts pick the overload that takes a name. "CrossFade" is bound to CrossFadeDefault, as
    // a message carries just one argument.
    c.Name("Animation")
        .Field("clip", &Animation::clip)
        .Field("playAutomatically", &Animation::playAutomatically)
        .Field("unscaledTime", &Animation::unscaledTime)
        .ReadOnly("isPlaying", &Animation::isPlaying)
        .Message("Play", static_cast<bool (Animation::*)(const std::string&)>(&Animation::Play))
        .Message("Stop", static_cast<void (Animation::*)(const std::string&)>(&Animation::Stop))
        .Message("CrossFade", static_cast<bool (Animation::*)(const std::string&)>(&Animation::CrossFadeDefault))
        .Message("Rewind", &Animation::Rewind)
        .Message("Sample", &Animation::Sample);
}

// Not wrapped: a looping clip of 2 s at time 5 gives 2.5. A clip without length gives 0 instead of
// dividing by it.
float AnimationState::normalizedTime() const {
    float len = length();
    return len > 0.0f ? time / len : 0.0f;
}

void AnimationState::SetNormalizedTime(float t) { time = t * length(); }

Animation::Animation() = default;

// Also runs for a component whose Awake never came, so Unregister has to accept one that was not
// registered.
Animation::~Animation() { AnimationSystem::Instance().Unregister(this); }

void Animation::Awake() {
    AnimationSystem::AttachToCurrentEngine();
    AnimationSystem::Instance().Register(this);
}

void Animation::OnEnable() {
    if (!playAutomatically || clip.empty() || !HasClip(clip)) return;
    // Play leaves the time alone, so this reset is what makes the clip start from 0 each time the
    // component is enabled.
    Reset(*GetState(clip));
    Play(clip);
}

// Adds a clip, or replaces the one of the same name. The state starts with the clip's wrap mode
// and can be given another afterwards. Replacing destroys the old state, so pointers to it from
// GetState or States must not be used any more.
AnimationState* Animation::AddClip(const std::string& name, AnimationClipPtr clipPtr) {
    if (!clipPtr) {
        Log::Warning("Animation.AddClip(\"" + name + "\"): no clip");
        return nullptr;
    }
    auto state = std::make_unique<AnimationState>();
    state->name = name;
    state->clip = std::move(clipPtr);
    state->wrapMode = state->clip->wrapMode;
    AnimationState* raw = state.get();
    if (auto it = states_.find(name); it != states_.end()) {
        // The order matters: the bindings forget the old clip and order_ swaps the old pointer for
        // the new one while the old state still exists; only then is it freed. The new state takes
        // over the old place in order_.
        if (bindings_) bindings_->ForgetClip(it->second->clip.get());
        std::replace(order_.begin(), order_.end(), it->second.get(), raw);
        it->second = std::move(state);
    } else {
        order_.push_back(raw);
        states_.emplace(name, std::move(state));
    }
    return raw;
}

AnimationState* Animation::AddClip(const std::string& name, AnimationClip c) {
    return AddClip(name, std::make_shared<const AnimationClip>(std::move(c)));
}

AnimationState* Animation::AddClip(AnimationClip c) {
    // Copied before c is moved from in the next line.
    std::string name = c.name;
    return AddClip(name, std::move(c));
}

void Animation::RemoveClip(const std::string& name) {
    auto it = states_.find(name);
    if (it == states_.end()) return;
    if (bindings_) bindings_->ForgetClip(it->second->clip.get());
    // Has to come before the erase below, which frees the state that order_ points to.
    order_.erase(std::remove(order_.begin(), order_.end(), it->second.get()), order_.end());
    states_.erase(it);
}

bool Animation::HasClip(const std::string& name) const { return states_.count(name) > 0; }

AnimationState* Animation::GetState(const std::string& name) {
    auto it = states_.find(name);
    return it == states_.end() ? nullptr : it->second.get();
}

const AnimationState* Animation::GetState(const std::string& name) const {
    auto it = states_.find(name);
    return it == states_.end() ? nullptr : it->second.get();
}

// Returns a copy of the list, but the pointers still lead to the states owned here.
std::vector<AnimationState*> Animation::States() { return order_; }

AnimationState* Animation::FindState(const std::string& name, const char* operation) {
    AnimationState* s = GetState(name);
    if (!s)
        Log::Warning(std::string("Animation.") + operation + ": no clip \"" + name + "\" on " +
                     (gameObject() ? gameObject()->Name() : std::string("?")));
    return s;
}

// Puts a state back to stopped at time 0. Weight, speed, layer and wrap mode stay as they were.
void Animation::Reset(AnimationState& s) {
    s.enabled = false;
    s.time = 0.0f;
    s.fading_ = false;
    s.stopAtFadeEnd_ = false;
}

void Animation::StopLayerExcept(int layer, const AnimationState* keep) {
    for (AnimationState* s : order_)
        if (s != keep && s->layer == layer && s->enabled) Reset(*s);
}

// Starts a clip at full weight and stops the others on its layer; other layers play on. The time
// is not touched: a clip already running goes on from where it is. An empty name means the default
// clip.
bool Animation::Play(const std::string& name) {
    AnimationState* s = FindState(name.empty() ? clip : name, "Play");
    if (!s) return false;
    StopLayerExcept(s->layer, s);
    s->enabled = true;
    s->weight = 1.0f;
    s->fading_ = false;
    s->stopAtFadeEnd_ = false;
    if (bindings_) bindings_->Invalidate();
    return true;
}

bool Animation::CrossFade(const std::string& name, float fadeLength) {
    AnimationState* s = FindState(name, "CrossFade");
    if (!s) return false;
    if (fadeLength <= 0.0f) return Play(name);
    // The rate covers a full change from 0 to 1. With a fadeLength of 0.5 it is 2 per second, so a
    // state now at weight 0.5 has faded out after 0.25 s.
    const float rate = 1.0f / fadeLength;
    for (AnimationState* o : order_) {
        if (o == s || o->layer != s->layer || !o->enabled) continue;
        o->fading_ = true;
        o->fadeTarget_ = 0.0f;
        o->fadeRate_ = rate;
        // Makes Advance stop the state once its weight reaches 0, instead of letting it run on
        // unseen.
        o->stopAtFadeEnd_ = true;
    }
    // A state that is already playing fades from its present weight, so the pose does not jump.
    if (!s->enabled) {
        s->enabled = true;
        s->weight = 0.0f;
    }
    s->fading_ = true;
    s->fadeTarget_ = 1.0f;
    s->fadeRate_ = rate;
    s->stopAtFadeEnd_ = false;
    if (bindings_) bindings_->Invalidate();
    return true;
}

// Moves one clip's weight and leaves all others as they are. A target of 0 does not stop the clip:
// it stays enabled and its time runs on.
bool Animation::Blend(const std::string& name, float targetWeight, float fadeLength) {
    AnimationState* s = FindState(name, "Blend");
    if (!s) return false;
    if (!s->enabled) {
        s->enabled = true;
        s->weight = 0.0f;
    }
    s->stopAtFadeEnd_ = false;
    if (fadeLength <= 0.0f) {
        s->weight = targetWeight;
        s->fading_ = false;
    } else {
        s->fading_ = true;
        s->fadeTarget_ = targetWeight;
        // Unlike in CrossFade, the rate depends on the distance, so the fade takes the whole
        // fadeLength: from 0.2 to 0.8 in 0.3 s is 2 per second.
        s->fadeRate_ = std::fabs(targetWeight - s->weight) / fadeLength;
    }
    if (bindings_) bindings_->Invalidate();
    return true;
}

void Animation::Rewind(const std::string& name) {
    if (AnimationState* s = FindState(name.empty() ? clip : name, "Rewind")) s->time = 0.0f;
}

void Animation::Stop() {
    // Writes no pose, so the animated objects stay as the last Apply left them.
    for (AnimationState* s : order_) Reset(*s);
}

void Animation::Stop(const std::string& name) {
    // An empty name stops everything here, whereas in Play and Rewind it stands for the default
    // clip.
    if (name.empty()) {
        Stop();
        return;
    }
    if (AnimationState* s = FindState(name, "Stop")) Reset(*s);
}

bool Animation::isPlaying() const {
    // A ClampForever clip resting at its end is still enabled and counts as playing.
    return std::any_of(order_.begin(), order_.end(), [](const AnimationState* s) { return s->enabled; });
}

bool Animation::IsPlaying(const std::string& name) const {
    const AnimationState* s = GetState(name);
    return s && s->enabled;
}

// Moves every enabled state on by dt. Fades come first, then times, then the pose, so the pose
// shows this frame's values.
void Animation::Advance(float dt) {
    std::vector<AnimationState*>& ending = ending_;
    ending.clear();
    for (AnimationState* s : order_) {
        if (!s->enabled) continue;
        if (s->fading_) {
            s->weight = mathf::MoveTowards(s->weight, s->fadeTarget_, s->fadeRate_ * dt);
            // The exact comparison works because MoveTowards returns the target itself once it is
            // within reach.
            if (s->weight == s->fadeTarget_) {
                s->fading_ = false;
                if (s->stopAtFadeEnd_ && s->weight <= 0.0f) ending.push_back(s);
            }
        }
        s->time += dt * s->speed;
        if (s->wrapMode == WrapMode::Once) {
            float len = s->length();
            // The end depends on the direction, and at speed 0 a clip does not end. To play
            // backwards once, a clip must be given a start time near its end: from time 0 it would
            // be over in its first Advance.
            if (s->speed > 0.0f && s->time >= len - kEndTolerance) {
                s->time = len;
                ending.push_back(s);
            } else if (s->speed < 0.0f && s->time <= kEndTolerance) {
                s->time = 0.0f;
                ending.push_back(s);
            }
        } else if (s->wrapMode == WrapMode::ClampForever) {
            s->time = std::clamp(s->time, 0.0f, s->length());
        }
    }
    Apply();
    // Only after Apply, so the last pose, at exactly the clip's end or start, is still written. A
    // state listed twice, for its fade and its time, is simply reset twice.
    for (AnimationState* s : ending) Reset(*s);
}

// Writes the pose for the current times and weights without moving them on. With no state enabled
// nothing is written.
void Animation::Sample() { Apply(); }

void Animation::Apply() {
    if (!gameObject()) return;
    // Made on first use, which is why the other methods test bindings_ before they call it.
    if (!bindings_) bindings_ = std::make_unique<AnimationBindings>(gameObject());
    AnimationBindings& b = *bindings_;
    b.BeginFrame();
    std::vector<int>& layers = layers_;
    layers.clear();
    for (AnimationState* s : order_)
        if (s->enabled && s->clip) layers.push_back(s->layer);
    if (layers.empty()) return;
    // Gives each layer in use once, highest first: 0, 2, 0, 1 becomes 2, 1, 0. Sorting has to come
    // first, as unique drops only neighbouring duplicates.
    std::sort(layers.begin(), layers.end(), std::greater<>());
    layers.erase(std::unique(layers.begin(), layers.end()), layers.end());
    for (int layer : layers) {
        b.BeginLayer();
        for (AnimationState* s : order_) {
            if (!s->enabled || !s->clip || s->layer != layer) continue;
            const std::vector<int>& idx = b.TracksOf(*s->clip);
            const float t = SampleTime(*s);
            // idx runs parallel to the clip's tracks: entry i is the binding for track i, so the
            // two must have the same length. All tracks of a state are sampled at the same t.
            for (size_t i = 0; i < idx.size(); ++i) b.Accumulate(idx[i], s->clip->tracks[i], t, s->weight);
        }
        b.EndLayer();
    }
    // The objects get their values once, after all layers have been added up.
    b.Write();
}

}  // namespace sl
