#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/net/web_client.h"

#include <string>

namespace sl {

class Label;
class Sprite;

// The lobby's connectivity indicator: fetches `url` again and again and tells the lobby whether any
// content came back, with a tinted light and "Connected" / "Not Connected". The probe runs while the
// indicator's object is active, one request at a time, 3 seconds of game time after each answer.
class CheckConnection : public Component {
    SL_COMPONENT(CheckConnection)
public:
    std::string url;
    Color ConnectedColor{0.2f, 0.86f, 0.36f, 1.0f};
    Color DisconnectedColor{0.95f, 0.2f, 0.22f, 1.0f};
    Ref<Sprite> ConenctedSprite;
    Ref<Label> ConnectedLabel;
    bool isConnected = false;

    static constexpr float kRecheckSeconds = 3.0f;

    void OnEnable() override;

    // What one finished probe says: any bytes mean connected.
    void ShowResult(size_t bytes);

private:
    Sequence ReCheck();
    WebRequest probe_;
};

}  // namespace sl
