#pragma once

#include "platform/ads/ad_sdk.h"
#include "platform/core/log.h"
#include "platform/core/object.h"

#include <memory>
#include <string>

namespace sl {

// The one ad of a kind that an ad component keeps: a load destroys the held ad and asks for a new one;
// the answer replaces whatever is held then (two loads in flight both answer, the later one stays) and
// is subscribed by the component. A failed load leaves nothing; the next request loads again. An
// answer that arrives after the component is gone is destroyed.
template <class Owner>
void LoadAdSlot(Owner* owner, std::shared_ptr<Ad> Owner::*slot, AdFormat format, const std::string& adUnitId,
                void (Owner::*subscribe)(const std::shared_ptr<Ad>&)) {
    AdSdk* sdk = AdSdk::Current();
    if (!sdk) return;
    if (auto& held = owner->*slot) {
        held->Destroy();
        held.reset();
    }
    Ref<Owner> self(owner);
    sdk->Load(format, adUnitId, [self, slot, format, subscribe](std::shared_ptr<Ad> ad, const AdError* error) {
        Owner* o = self.Get();
        if (!o) {
            if (ad) ad->Destroy();
            return;
        }
        if (error || !ad) {
            Log::Debug(std::string(AdFormatName(format)) + " ad failed to load: " + (error ? error->message : "no ad"));
            return;
        }
        auto& held = o->*slot;
        if (held && held != ad) held->Destroy();
        held = ad;
        (o->*subscribe)(ad);
    });
}

// Destroys `done` and forgets it if it is the held one.
template <class Owner>
void DropAd(Owner* owner, std::shared_ptr<Ad> Owner::*slot, const std::weak_ptr<Ad>& done) {
    if (auto ad = done.lock()) {
        ad->Destroy();
        if (owner->*slot == ad) (owner->*slot).reset();
    }
}

}  // namespace sl
