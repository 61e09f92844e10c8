#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"

#include <string>

namespace sl {

class GameObject;

// The buttons of the loading screen's information panel: the link, and carrying on to the load.
class URLClick : public Component {
    SL_COMPONENT(URLClick)
public:
    Ref<GameObject> MainPanel;
    Ref<GameObject> MainLoader;  // carries LoadLevel
    std::string url;

    // Opens the link in the browser, then carries on as Hide does.
    void OpenURL();
    void Hide();
};

}  // namespace sl
