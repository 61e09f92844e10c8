#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/sequence.h"

#include <vector>

namespace sl {

class GameObject;
class ShowNotification;

// The police radio of a track. It switches the police set pieces on when the race scene opens, plays a
// chatter call 10 s after the start procedure reaches the instructions or the countdown, and plays the
// call of each radio trigger the player passes. Road block calls and the second chatter call count as
// police avoided and raise the "Cops Avoided + " notice, which pays into the race's police earnings.
class CopsManager : public Component {
    SL_COMPONENT(CopsManager)
public:
    std::vector<Ref<GameObject>> CopCases;
    std::vector<AudioClipPtr> FirstChatter;
    AudioClipPtr LowRoadBlock;
    AudioClipPtr RoadBlock;
    AudioClipPtr SecChatter;
    Ref<ShowNotification> notificationManager;

    static constexpr float kChatterDelay = 10.0f;

    void Awake() override;

    Sequence Chatter();
    void NewChatter();
    void LowRoadBlocks();
    void RequestRoadBlock();
    void SecChatterCall();

    // Calls played so far, for the race screen's tests and scripts.
    int callsPlayed = 0;

private:
    void Play(const AudioClipPtr& clip);
    void PlayRandomChatter();
    void CopsAvoided();
};

}  // namespace sl
