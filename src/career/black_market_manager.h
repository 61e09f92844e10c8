#pragma once

#include "career/black_market_content.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

#include <string>
#include <vector>

namespace sl {

class Label;
class PopupOkay;
class BackButton;
class FlipCard;

// The faces of one card of a drop: 0 mod points, 1 blueprint, 2 tokens, with its title and line.
class Cards : public Component {
    SL_COMPONENT(Cards)
public:
    std::vector<Ref<GameObject>> myCards;
    Ref<Label> Title;
    Ref<Label> Details;
};

// The same record for the rare drop's cards.
class RareCards : public Cards {
    SL_COMPONENT(RareCards)
};

// The black market's two supply drops: the common one for money, the rare one for gold. Buying lays
// out face-down cards; the one the player flips pays a random reward at once and the others stay shut.
class BlackMarketManager : public Component {
    SL_COMPONENT(BlackMarketManager)
public:
    int CommonPrice = 10500;
    int RarePrice = 20;
    std::vector<Ref<GameObject>> SupplyDrops;      // 0 common, 1 rare
    std::vector<Ref<GameObject>> ShowDropDetails;  // their card layouts
    int SupplyToShow = 0;
    std::vector<Ref<GameObject>> Supply, FlipCards;          // common: card fronts and backs by slot
    std::vector<Ref<GameObject>> RareSupply, RareFlipCards;  // rare
    std::vector<Ref<Cards>> CardSetup;
    std::vector<Ref<RareCards>> RareCardSetup;
    std::vector<Ref<Label>> BPAmount_Label;
    std::vector<std::string> CarNames, CarDisplayName;
    Ref<GameObject> PurchasePopUp;
    Ref<PopupOkay> PurchaseDone;
    Ref<GameObject> ErrorPopUp;
    Ref<PopupOkay> ErrorContinue;
    Ref<BackButton> backButton;

    Ref<GameObject> creditManager;
    Ref<GameObject> FullScreenAd;
    int myTokens = 0, myMoney = 0, myGold = 0, ModPoints = 0;

    // Takes the prices and the odds and amounts of a market table.
    void UseContent(const BlackMarketContent& market);

    void OnEnable() override;
    void PurchaseCommon();
    void PurchaseRare();
    void GetCommonSupply(int card);
    void GetRareSupply(int card);
    // Every card back of the drop stops reacting (the chosen card is being turned over).
    void CloseDrop(bool rare);

private:
    void Purchase(bool rare);
    void Draw(bool rare, int card);
    bool DrawBluePrint(bool rare, int card);
    void ShowFace(bool rare, int card, int face, const std::string& title, const std::string& details);
    SupplyDropRules common_ = BlackMarketContent::Defaults().Common;
    SupplyDropRules rare_ = BlackMarketContent::Defaults().Rare;
};

}  // namespace sl
