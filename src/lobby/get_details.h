#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace sl {

class Label;
namespace racecards {
struct IntroCard;
}

// The race's title and what it is about on the panel before the start. In an online race the start
// button reads "READY" and, two seconds later, the other player is ready too.
class GetDetails : public Component {
    SL_COMPONENT(GetDetails)
public:
    Ref<Label> TitleLabel;
    Ref<Label> DetailLabel;
    Ref<Label> ButtonLabel;
    Ref<Label> PlayerReady_Label;

    static constexpr float kReadySeconds = 2.0f;

    void OnEnable() override;

private:
    Sequence OtherPlayerReady();
};

// Puts GetDetails on a race's intro card.
GetDetails* AttachGetDetails(const racecards::IntroCard& card);

}  // namespace sl
