/*
 * Names the ad formats and keeps the current ad provider as a service of the running engine, so
 * there is no provider while no engine runs.
 */
#include "platform/ads/ad_sdk.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace sl {

const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::FullScreen:
            return "full-screen";
        case AdFormat::AppOpen:
            return "app-open";
        case AdFormat::Rewarded:
            return "rewarded";
    }
    // Reached only by a value outside the enum, such as a bad cast.
    return "?";
}

AdSdk* AdSdk::Current() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->Get<AdSdk>() : nullptr;
}

void AdSdk::SetCurrent(AdSdk* sdk) {
    // With no engine, a null sdk passes silently; only a real provider that would be lost is
    // logged.
    if (Engine* engine = Engine::CurrentOrNull())
        engine->Provide<AdSdk>(sdk);
    else if (sdk)
        Log::Warning("an ad network was set with no engine running; nothing will use it");
}

}  // namespace sl
