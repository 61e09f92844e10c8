#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/label.h"

#include <string>
#include <vector>

namespace sl {

// Shows one tip, drawn at random, on the loading screen.
class TipsLoader : public Component {
    SL_COMPONENT(TipsLoader)
public:
    Ref<Label> myLabel;
    std::vector<std::string> Tips;

    void Start() override;

    // Reads the tips of content/tips.json: {"Tips": ["...", ...]}. Errors name the file and entry.
    static bool LoadTips(const std::string& path, std::vector<std::string>& out, std::string& error);
};

}  // namespace sl
