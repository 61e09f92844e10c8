#pragma once

#include "platform/anim/animation_clip.h"
#include "platform/core/component.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace sl {

class AnimationBindings;

// The playback state of one clip on one Animation. Game code sets these directly:
// `anim->GetState("CarStart")->speed = -3;`.
struct AnimationState {
    std::string name;
    AnimationClipPtr clip;

    float speed = 1.0f;    // negative plays backwards
    float time = 0.0f;     // seconds; may run past the length while looping
    float weight = 1.0f;   // blend weight against other clips on the same layer
    int layer = 0;         // higher layers take precedence
    bool enabled = false;  // playing
    WrapMode wrapMode = WrapMode::Once;

    float length() const { return clip ? clip->length() : 0.0f; }
    float normalizedTime() const;
    void SetNormalizedTime(float t);

private:
    friend class Animation;
    // Cross-fade in progress: the weight moves toward fadeTarget at fadeRate per second; a state faded
    // to 0 stops.
    bool fading_ = false;
    float fadeTarget_ = 1.0f;
    float fadeRate_ = 0.0f;
    bool stopAtFadeEnd_ = false;
};

// Plays named clips on an object and its children. Clips are evaluated every frame after Update and
// the due sequences, before LateUpdate, on scaled time (time scale 0 freezes them) unless
// `unscaledTime` is set.
//
// Playing a clip stops the others on its layer. A clip that plays past its end with wrap mode Once stops
// and rewinds to time 0, and the objects keep the values of its last sample: a clip played backwards
// from normalized time 1 ends at its first key.
class Animation : public Component {
    SL_COMPONENT(Animation)
public:
    Animation();
    ~Animation() override;

    std::string clip;               // the default clip (none unless set), played by Play() without a name
    bool playAutomatically = true;  // play the default clip from its start each time the component is enabled
    bool unscaledTime = false;

    // Adds (or replaces) a clip under `name`; a fresh state, stopped at time 0, with the clip's wrap mode.
    AnimationState* AddClip(const std::string& name, AnimationClipPtr clip);
    AnimationState* AddClip(const std::string& name, AnimationClip clip);
    AnimationState* AddClip(AnimationClip clip);  // under the clip's own name
    void RemoveClip(const std::string& name);
    int GetClipCount() const { return static_cast<int>(states_.size()); }
    bool HasClip(const std::string& name) const;

    // Null when there is no clip of that name.
    AnimationState* GetState(const std::string& name);
    const AnimationState* GetState(const std::string& name) const;
    AnimationState* operator[](const std::string& name) { return GetState(name); }
    std::vector<AnimationState*> States();

    // Starts the clip from its current time at full weight and stops the other clips on its layer.
    // Playing a clip that plays already lets it run on. False (and a warning) for an unknown name.
    bool Play(const std::string& name);
    bool Play() { return Play(clip); }
    // Fades the clip in over `fadeLength` seconds and the other clips of its layer out; they stop when
    // their weight reaches 0.
    bool CrossFade(const std::string& name, float fadeLength = 0.3f);
    bool CrossFadeDefault(const std::string& name) { return CrossFade(name); }
    // Blends a clip in toward `targetWeight` without touching the other clips.
    bool Blend(const std::string& name, float targetWeight = 1.0f, float fadeLength = 0.3f);
    // Back to time 0 without stopping (a playing clip plays on from its start).
    void Rewind(const std::string& name);
    void Stop();                         // every clip, rewound
    void Stop(const std::string& name);  // one clip, rewound
    // Samples every playing clip at its current time now, without advancing it.
    void Sample();

    bool isPlaying() const;
    bool IsPlaying(const std::string& name) const;

    // Advances the playing clips by dt seconds and writes their values. Called by the animation system.
    void Advance(float dt);

    void Awake() override;
    void OnEnable() override;

private:
    AnimationState* FindState(const std::string& name, const char* operation);
    void StopLayerExcept(int layer, const AnimationState* keep);
    void Apply();
    void Reset(AnimationState& s);

    std::map<std::string, std::unique_ptr<AnimationState>, std::less<>> states_;
    std::vector<AnimationState*> order_;  // insertion order, for a stable evaluation
    std::unique_ptr<AnimationBindings> bindings_;
    std::vector<AnimationState*> ending_;  // scratch, kept to spare an allocation a frame
    std::vector<int> layers_;
};

}  // namespace sl
