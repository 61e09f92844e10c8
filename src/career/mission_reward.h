#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/sequence.h"

#include <string>
#include <vector>

namespace sl {

class Label;
namespace racecards {
struct RewardCard;
}

// The reward screen after a won race: the player flips a face-down card, which pays one blueprint of
// the mission's car (all three of the starter car after the welcome race) or a random bundle of
// mod points or tokens, and then the continue button leads back to the garage.
class MissionReward : public Component {
    SL_COMPONENT(MissionReward)
public:
    std::vector<Ref<GameObject>> Rewards;  // faces: 0 mod points, 1 tokens, 2 blueprint
    Ref<GameObject> FlipCard;
    Ref<Label> BPCarName;
    Ref<Label> BPAmount_Label;
    Ref<GameObject> ContinueButton;
    Ref<GameObject> ButtonEffect;

    bool AlreadyRewarded = false;
    bool isBP = false;
    std::string CarName;
    int ModPoints = 0;
    int myTokens = 0;

    void Awake() override;

    // Bound to the card.
    void FlipNow();
    // Runs the reward again; sent to itself when a blueprint car turns out to be complete.
    void ShowReward();
    // Bound to the continue button: back to the garage through the loading screen.
    void BackToGarage();

private:
    Sequence Flip();
    Sequence Reward();
    void ShowFace(int face);
    bool flipped_ = false;
};

// Puts a MissionReward on a built reward card and binds the card's flip and continue buttons to it.
MissionReward* WireRewardCard(const racecards::RewardCard& card);

}  // namespace sl
