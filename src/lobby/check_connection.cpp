#include "lobby/check_connection.h"

#include "platform/core/engine.h"
#include "platform/core/reflection.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"

namespace sl {

// The probe starts again whenever the indicator comes back on screen, so a lobby opened a second time
// never trusts an answer from the last visit alone.
void CheckConnection::OnEnable() { StartSequence("ReCheck", ReCheck()); }

Sequence CheckConnection::ReCheck() {
    for (;;) {
        probe_ = WebClient::Of(Engine::Current()).Get(url);
        co_await WaitUntil([this] { return probe_.IsDone(); });
        ShowResult(probe_.BytesReceived());
        co_await Wait(kRecheckSeconds);
    }
}

void CheckConnection::ShowResult(size_t bytes) {
    isConnected = bytes > 0;
    if (ConenctedSprite) ConenctedSprite->color = isConnected ? ConnectedColor : DisconnectedColor;
    if (ConnectedLabel) ConnectedLabel->text = isConnected ? "Connected" : "Not Connected";
}

SL_REGISTER(CheckConnection)
void CheckConnection::Reflect(ClassInfo<CheckConnection>& c) {
    using T = CheckConnection;
    c.Name("CheckConnection")
        .Field("url", &T::url)
        .Field("ConnectedColor", &T::ConnectedColor)
        .Field("DisconnectedColor", &T::DisconnectedColor)
        .Field("ConenctedSprite", &T::ConenctedSprite)
        .Field("ConnectedLabel", &T::ConnectedLabel)
        .Field("isConnected", &T::isConnected);
}

}  // namespace sl
