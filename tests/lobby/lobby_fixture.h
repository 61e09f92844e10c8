#pragma once

#include "lobby/check_connection.h"
#include "lobby/setup_multiplayer.h"
#include "menus/back_button.h"
#include "platform/core/component.h"

#include "support/game_harness.h"
#include "support/loopback_http_server.h"

#include <string>
#include <vector>

namespace sl::test {

// Stands in for the ad object: records the messages the lobby sends it.
class AdProbe : public Component {
    SL_COMPONENT(AdProbe)
public:
    std::vector<std::string> messages;
    void ShowBanner() { messages.push_back("ShowBanner"); }
    void ShowKavorBanner() { messages.push_back("ShowKavorBanner"); }
};

// A lobby built in the test: every screen a plain object, every label and field real, two cars
// ("ZR3" rated 180 by the profile, "VLT4"), three opponent names, and a connectivity indicator that
// the test answers itself unless it points the probe at the loopback server.
class LobbyTest : public GameTest {
protected:
    LobbyTest();

    GameObject* Screen(const std::string& name, GameObject* parent = nullptr);
    bool Active(const Ref<GameObject>& o) const { return o && o->ActiveSelf(); }
    // Opens the lobby as the multiplayer button does.
    void Open();
    // Frames until `done` holds, for paths that wait on the loopback server (bounded in real time).
    bool RunUntilReal(const std::function<bool()>& done);
    void SetConnected(bool connected) { check->ShowResult(connected ? 1 : 0); }

    LoopbackHttpServer server;
    GameObject* lobbyObject = nullptr;
    SetupMultiplayer* lobby = nullptr;
    CheckConnection* check = nullptr;
    BackButton* back = nullptr;
    AdProbe* ads = nullptr;
};

}  // namespace sl::test
