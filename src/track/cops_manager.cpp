/*
 * Plays police radio clips on request and reports avoided police. Each call picks its clip and
 * hands it to Play; the road block calls and the second chatter call then go on to CopsAvoided,
 * which starts a sequence on the separate notice object.
 */
#include "track/cops_manager.h"

#include "fx/clip_control.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/reflection.h"
#include "track/show_notification.h"

namespace sl {

void CopsManager::Awake() {
    for (const auto& copCase : CopCases) fx::SetActive(copCase, true);
}

Sequence CopsManager::Chatter() {
    // Only this call waits; NewChatter plays from the same list at once.
    co_await Wait(kChatterDelay);
    PlayRandomChatter();
}

void CopsManager::NewChatter() { PlayRandomChatter(); }

void CopsManager::LowRoadBlocks() {
    Play(LowRoadBlock);
    CopsAvoided();
}

void CopsManager::RequestRoadBlock() {
    Play(RoadBlock);
    CopsAvoided();
}

void CopsManager::SecChatterCall() {
    Play(SecChatter);
    CopsAvoided();
}

void CopsManager::PlayRandomChatter() {
    // With no clips there is nothing to pick from, and callsPlayed stays as it is.
    if (FirstChatter.empty()) return;
    Play(FirstChatter[static_cast<size_t>(Random::Range(0, static_cast<int>(FirstChatter.size())))]);
}

void CopsManager::Play(const AudioClipPtr& clip) {
    // Counted before the checks, so a call without a clip or an audio source still counts.
    ++callsPlayed;
    auto* audio = GetComponent<AudioSource>();
    if (audio && clip) audio->PlayOneShot(clip);
}

void CopsManager::CopsAvoided() {
    ShowNotification* notices = notificationManager.Get();
    if (!notices || !notices->gameObject()->ActiveInHierarchy()) {
        Log::Warning("CopsManager: no active notice to show the avoided police");
        return;
    }
    // Started on the notice, not on this component, so the sequence belongs to the object that
    // shows it.
    notices->StartSequence(notices->CopsAvoided());
}

SL_REGISTER(CopsManager)
void CopsManager::Reflect(ClassInfo<CopsManager>& c) {
    using T = CopsManager;
    c.Name("CopsManager")
        .Field("CopCases", &T::CopCases)
        .Field("FirstChatter", &T::FirstChatter)
        .Field("LowRoadBlock", &T::LowRoadBlock)
        .Field("RoadBlock", &T::RoadBlock)
        .Field("SecChatter", &T::SecChatter)
        .Field("notificationManager", &T::notificationManager)
        .Field("callsPlayed", &T::callsPlayed)
        .Message("Chatter", &T::Chatter)
        .Message("NewChatter", &T::NewChatter)
        .Message("LowRoadBlocks", &T::LowRoadBlocks)
        .Message("RequestRoadBlock", &T::RequestRoadBlock)
        .Message("SecChatterCall", &T::SecChatterCall);
}

}  // namespace sl
