/*
 * Runs the black market screen: buying a common or rare drop, then paying out the card the player
 * picks. UseContent supplies the prices and odds, OnEnable shows the starting panel, Purchase
 * charges the wallet and lays out the cards, and Draw picks a reward, shows its face and stores
 * it. Balances and blueprint counts live in the profile store, while members such as myGold and
 * myTokens hold copies. A rare flag selects the matching panels, cards and rules throughout.
 */
#include "career/black_market_manager.h"

#include "career/flip_card.h"
#include "core/car_roster.h"
#include "core/credit_manager.h"
#include "core/panel_anim.h"
#include "core/profile_keys.h"
#include "fx/clip_control.h"
#include "menus/back_button.h"
#include "menus/popup_buttons.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/reflection.h"
#include "platform/prefs/profile_store.h"
#include "platform/ui/label.h"

namespace sl {
namespace {

// The values are positions in Cards::myCards, which ShowFace compares with its loop index, so they
// must match the order of that list.
enum Face { kModFace = 0, kBluePrintFace = 1, kTokenFace = 2 };

// Looks up an entry by index and gives null for one outside the list, so a short list or a stray
// index never reads out of bounds.
template <class T>
T* At(const std::vector<Ref<T>>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)].Get() : nullptr;
}

}  // namespace

// Copies the table's values, so a later change to market doesn't reach this object. Draw depends
// on the rules set here.
void BlackMarketManager::UseContent(const BlackMarketContent& market) {
    CommonPrice = market.CommonPrice;
    RarePrice = market.RarePrice;
    common_ = market.Common;
    rare_ = market.Rare;
}

void BlackMarketManager::OnEnable() {
    // Every panel is hidden before one is opened, so nothing from an earlier visit stays on screen
    // beside it.
    for (const Ref<GameObject>& p : SupplyDrops) fx::SetActive(p, false);
    for (const Ref<GameObject>& p : ShowDropDetails) fx::SetActive(p, false);
    OpenPanel(At(SupplyDrops, SupplyToShow));
    // Searched for by name only when the reference is not set already.
    if (!creditManager) creditManager = Find("CreditManager");
    if (!FullScreenAd) FullScreenAd = Find("Interstitial Ad");
    myTokens = ProfileStore::GetInt(keys::kToken);
}

void BlackMarketManager::PurchaseCommon() { Purchase(false); }
void BlackMarketManager::PurchaseRare() { Purchase(true); }

// Checks the balance, charges it and resets the cards for a new pick. The reward is not decided
// here; that waits for Draw, when a card is chosen.
void BlackMarketManager::Purchase(bool rare) {
    const std::string_view currency = rare ? keys::kGold : keys::kMoney;
    const int price = rare ? RarePrice : CommonPrice;
    // The position of the drop's panels in both SupplyDrops and ShowDropDetails: common first,
    // rare second.
    const int drop = rare ? 1 : 0;
    const int balance = ProfileStore::GetInt(currency);
    // A balance equal to the price is enough. On a shortfall the error popup is told to lead back
    // to the same drop, and nothing is charged.
    if (balance < price) {
        if (ErrorContinue) ErrorContinue->BackMenu = At(SupplyDrops, drop);
        OpenPanel(ErrorPopUp.Get());
        return;
    }
    (rare ? myGold : myMoney) = AddToBalance(currency, -price);
    RefreshWallet(creditManager);
    // The popup's way onward is the drop's detail panel, where the cards are, instead of the shop
    // page hidden just below.
    if (PurchaseDone) PurchaseDone->BackMenu = At(ShowDropDetails, drop);
    OpenPanel(PurchasePopUp.Get());
    fx::SetActive(At(SupplyDrops, drop), false);
    const auto& fronts = rare ? RareSupply : Supply;
    const auto& backs = rare ? RareFlipCards : FlipCards;
    // Turns each card face down again by hiding its front and showing its back. It stops at the
    // shorter list, so an unpaired card is left alone.
    for (size_t i = 0; i < fronts.size() && i < backs.size(); ++i) {
        fx::SetActive(fronts[i], false);
        fx::SetActive(backs[i], true);
    }
    if (backButton) backButton->state = myState::atFlip;
    if (FullScreenAd) FullScreenAd->SendMessage("ShowBanner");
}

void BlackMarketManager::GetCommonSupply(int card) { Draw(false, card); }
void BlackMarketManager::GetRareSupply(int card) { Draw(true, card); }

void BlackMarketManager::CloseDrop(bool rare) {
    // Called once a reward is paid. It clears isFlipable on the backs still showing, so one
    // purchase gives one card.
    for (const Ref<GameObject>& back : rare ? RareFlipCards : FlipCards)
        if (back && back->ActiveSelf())
            if (auto* f = back->GetComponent<FlipCard>()) f->isFlipable = false;
}

void BlackMarketManager::ShowFace(bool rare, int card, int face, const std::string& title, const std::string& details) {
    OpenPanel(At(rare ? RareSupply : Supply, card));
    // The cast gives both branches the same pointer type; RareCards derives from Cards, so the
    // rest can treat the two alike.
    Cards* setup = rare ? static_cast<Cards*>(At(RareCardSetup, card)) : At(CardSetup, card);
    if (!setup) return;
    // Switches on the one face that was drawn and switches the others off, which also clears the
    // face of an earlier draw.
    for (size_t i = 0; i < setup->myCards.size(); ++i) fx::SetActive(setup->myCards[i], static_cast<int>(i) == face);
    SetLabelText(setup->Title, title);
    SetLabelText(setup->Details, details);
}

// A blueprint of one of the drop's cars; false when the drawn car is complete (the card draws again).
bool BlackMarketManager::DrawBluePrint(bool rare, int card) {
    const SupplyDropRules& rules = rare ? rare_ : common_;
    // This and the other early returns come before any write or label change, so a failed attempt
    // leaves no trace and Draw can simply roll again.
    if (rules.BluePrintCars.empty()) return false;
    const int n =
        rules.BluePrintCars[static_cast<size_t>(Random::Range(0, static_cast<int>(rules.BluePrintCars.size())))];
    // The rules hold roster indices, while CarNames is this object's own list and may be shorter.
    if (n < 0 || n >= static_cast<int>(CarNames.size())) return false;
    const std::string& car = CarNames[static_cast<size_t>(n)];
    const std::string totalKey = keys::CarKey(car, keys::kTotalBluePrints);
    // The car list stores the total when it is first shown; before that the roster's own counts.
    int total = ProfileStore::GetInt(totalKey);
    if (!ProfileStore::HasKey(totalKey))
        if (const RosterCar* carInfo = CarRoster::Game().FindByName(car)) total = carInfo->TotalBluePrints;
    const std::string ownedKey = keys::CarKey(car, keys::kBluePrints);
    const int owned = ProfileStore::GetInt(ownedKey);
    if (owned >= total) return false;
    int count = 1;
    // Two are possible only if two are still missing, so the total is never exceeded. With 10
    // needed and 9 owned the count stays 1; with 8 owned it is 1 or 2, the upper bound of Range
    // being exclusive.
    if (rules.MaxBluePrints >= 2 && total - owned >= 2) {
        count = Random::Range(1, 3);
        SetLabelText(At(BPAmount_Label, card), "x " + std::to_string(count));
    }
    ProfileStore::SetInt(ownedKey, owned + count);
    // Falls back to the internal car name when the display list is shorter than CarNames.
    const std::string& display =
        n < static_cast<int>(CarDisplayName.size()) ? CarDisplayName[static_cast<size_t>(n)] : car;
    ShowFace(rare, card, kBluePrintFace, "BLUE PRINTS", display);
    return true;
}

void BlackMarketManager::Draw(bool rare, int card) {
    const SupplyDropRules& rules = rare ? rare_ : common_;
    // A complete car or a full token purse draws again; the mod points always pay, so this ends.
    for (;;) {
        // Gives 0 to 19, split into consecutive bands. With the default common rules 0 to 7 pays
        // mod points, 8 to 14 a blueprint and 15 to 19 tokens. The loop relies on ModOdds being at
        // least 1, which ParseDrop enforces for loaded tables.
        const int r = Random::Range(0, 20);
        Log::Diagnostic(std::to_string(r));
        if (r < rules.ModOdds) {
            Log::Diagnostic("MOD REWARD");
            ShowFace(rare, card, kModFace, "MOD POINTS", "Free Car Mods");
            ModPoints = AddToBalance(keys::kModPoints, rules.ModPoints);
            RefreshWallet(creditManager);
            break;
        }
        if (r < rules.ModOdds + rules.BluePrintOdds) {
            Log::Diagnostic("BLUE PRINTS");
            if (DrawBluePrint(rare, card)) break;
            continue;
        }
        // The cap is tested before paying and doesn't trim the reward: with a cap of 12, a balance
        // of 11 and 3 tokens to give, the result is 14.
        if (ProfileStore::GetInt(keys::kToken) < rules.TokenCap) {
            Log::Diagnostic("TOKEN REWARD");
            ShowFace(rare, card, kTokenFace, "TUNE TOKEN", "FREE UPGRADES");
            myTokens = AddToBalance(keys::kToken, rules.Tokens);
            RefreshWallet(creditManager);
            break;
        }
    }
    // Reached only after a payout, since a roll that pays nothing stays in the loop.
    CloseDrop(rare);
}

SL_REGISTER(Cards)
void Cards::Reflect(ClassInfo<Cards>& c) {
    c.Name("Cards").Field("myCards", &Cards::myCards).Field("Title", &Cards::Title).Field("Details", &Cards::Details);
}

SL_REGISTER(RareCards)
void RareCards::Reflect(ClassInfo<RareCards>& c) { c.Name("RareCards").Base<Cards>(); }

SL_REGISTER(BlackMarketManager)
void BlackMarketManager::Reflect(ClassInfo<BlackMarketManager>& c) {
    using T = BlackMarketManager;
    // The strings are the names the reflection system knows, so they are separate from the C++
    // identifiers and must be kept when a member is renamed. The drop rules common_ and rare_ are
    // not registered, because UseContent fills them.
    c.Name("BlackMarketManager")
        .Field("CommonPrice", &T::CommonPrice)
        .Field("RarePrice", &T::RarePrice)
        .Field("SupplyDrops", &T::SupplyDrops)
        .Field("ShowDropDetails", &T::ShowDropDetails)
        .Field("SupplyToShow", &T::SupplyToShow)
        .Field("Supply", &T::Supply)
        .Field("FlipCards", &T::FlipCards)
        .Field("RareSupply", &T::RareSupply)
        .Field("RareFlipCards", &T::RareFlipCards)
        .Field("CardSetup", &T::CardSetup)
        .Field("RareCardSetup", &T::RareCardSetup)
        .Field("BPAmount_Label", &T::BPAmount_Label)
        .Field("CarNames", &T::CarNames)
        .Field("CarDisplayName", &T::CarDisplayName)
        .Field("PurchasePopUp", &T::PurchasePopUp)
        .Field("PurchaseDone", &T::PurchaseDone)
        .Field("ErrorPopUp", &T::ErrorPopUp)
        .Field("ErrorContinue", &T::ErrorContinue)
        .Field("backButton", &T::backButton)
        .Field("creditManager", &T::creditManager)
        .Field("FullScreenAd", &T::FullScreenAd)
        .Field("myTokens", &T::myTokens)
        .Field("myMoney", &T::myMoney)
        .Field("myGold", &T::myGold)
        .Field("ModPoints", &T::ModPoints)
        .Message("PurchaseCommon", &T::PurchaseCommon)
        .Message("PurchaseRare", &T::PurchaseRare)
        .Message("GetCommonSupply", &T::GetCommonSupply)
        .Message("GetRareSupply", &T::GetRareSupply);
}

}  // namespace sl
