#include "platform/ads/ad_sdk.h"

namespace sl {
namespace {
AdSdk* gCurrentSdk = nullptr;
}

const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::FullScreen:
            return "full-screen";
        case AdFormat::AppOpen:
            return "app-open";
        case AdFormat::Rewarded:
            return "rewarded";
    }
    return "?";
}

AdSdk* AdSdk::Current() { return gCurrentSdk; }
void AdSdk::SetCurrent(AdSdk* sdk) { gCurrentSdk = sdk; }

}  // namespace sl
