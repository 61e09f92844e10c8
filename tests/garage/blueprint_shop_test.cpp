/*
 * Runs the blueprint shop from tile to wallet: what a tile displays, how it sets up the shared buy
 * button, and what a purchase does to the stored count, the balance and the open panels. The
 * fixture's constructor wires one tile, the button, two pop-ups and a wallet together. A test
 * fills ProfileStore first and then calls OpenShop, because the tile takes its state from the
 * store when the shop is switched on. Buy goes on to click the tile, which makes it the button's
 * current tile, and then the button.
 */
#include "core/credit_manager.h"
#include "core/profile_keys.h"
#include "garage/buy_blue_prints.h"
#include "garage/purchase_blue_print.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"

#include "garage_fixture.h"

namespace sl::test {
namespace {

// The authored colour differs from both colours the tile can set, so a tile that was left alone
// can be told from one that was repainted.
const Color kFound{0, 0, 1, 1}, kDefault{0, 1, 0, 1}, kAuthored{0.5f, 0.5f, 0.5f, 1};

// The shop panel with one tile, the shared buy button, the two pop-ups and the wallet.
class BlueprintShopTest : public GarageTest {
protected:
    BlueprintShopTest() {
        GameObject* walletObj = GameObject::Create("CreditManager");
        wallet = walletObj->AddComponent<CreditManager>();
        wallet->MoneyLabel = GameObject::Create("Money", walletObj)->AddComponent<Label>();
        wallet->GoldLabel = GameObject::Create("Gold", walletObj)->AddComponent<Label>();
        shop = Hidden("BluePrintMain");
        buyButton = Hidden("BuyButton", shop);
        buy = buyButton->AddComponent<PurchaseBluePrint>();
        purchasePopUp = Hidden("PurchasePopUp");
        purchaseOk = OkButton("OkButton", purchasePopUp);
        errorPopUp = Hidden("ErrorPopUp");
        errorOk = OkButton("OkButton", errorPopUp);
        GameObject* tileObj = GameObject::Create("Tile_VLT4", shop);
        tile = tileObj->AddComponent<BuyBluePrints>();
        tile->CarName = "VLT4";
        tile->TotalBluePrints = 6;
        // The price and total set here are the base for the sums in the tests: 2500 for one
        // blueprint, six blueprints for the car.
        tile->Price = 2500;
        tile->BluePrintsLabel = GameObject::Create("Count", tileObj)->AddComponent<Label>();
        tile->BluePrintsLabel->text = "AUTHORED";
        tile->Base = tileObj->AddComponent<Sprite>();
        tile->Base->color = kAuthored;
        tile->FoundColor = kFound;
        tile->DefaultColor = kDefault;
        tile->BuyButton = buyButton;
        tile->PriceLabel = GameObject::Create("Price", buyButton)->AddComponent<Label>();
        tile->GoldIcon = Hidden("GoldIcon", buyButton);
        tile->CashIcon = Hidden("CashIcon", buyButton);
        tile->PurchasePopUp = purchasePopUp;
        tile->PurchaseDone = purchaseOk;
        tile->ErrorPopUp = errorPopUp;
        tile->ErrorContinue = errorOk;
        tile->MyMain = shop;
    }
    void OpenShop() {
        // Switching off first makes the second call a real change from inactive to active, even
        // when the shop is already open. Without it the tile would not refresh.
        shop->SetActive(false);
        shop->SetActive(true);
    }
    void Buy() {
        // The order matters: the buy button serves whichever tile was clicked last, so the tile
        // has to be clicked before the button. A failed ASSERT here leaves only this helper, not
        // the test that called it.
        tile->OnClick();
        ASSERT_TRUE(buyButton->ActiveSelf());
        buy->OnClick();
    }
    static std::string Key(std::string_view suffix) { return keys::CarKey("VLT4", suffix); }

    CreditManager* wallet = nullptr;
    GameObject *shop = nullptr, *buyButton = nullptr, *purchasePopUp = nullptr, *purchaseOk = nullptr,
               *errorPopUp = nullptr, *errorOk = nullptr;
    PurchaseBluePrint* buy = nullptr;
    BuyBluePrints* tile = nullptr;
};

TEST_F(BlueprintShopTest, TheTileShowsTheCountOrCarOwnedOrKeepsItsAuthoredLook) {
    struct Case {
        const char* what;
        bool seenInRoster;
        int storedTotal;  // 0: none stored
        int found;
        const char* label;
        Color base;
        bool notAvailable;
    };
    const Case cases[] = {
        {"roster entry never shown", false, 0, 2, "AUTHORED", kAuthored, false},
        {"complete", true, 6, 6, "Car Owned", kDefault, true},
        {"collecting", true, 6, 2, "2/6", kFound, false},
        {"none yet", true, 6, 0, "0/6", kFound, false},
        {"above the total", true, 6, 8, "AUTHORED", kAuthored, false},
        {"the stored total wins", true, 4, 4, "Car Owned", kDefault, true},
    };
    // One fixture serves all rows, so each starts with an empty store and the tile's fields are
    // put back. The "complete" row, for example, sets NotAvailable, which the row after it expects
    // to be false.
    for (const Case& c : cases) {
        ProfileStore::UseInMemory();
        tile->TotalBluePrints = 6;
        tile->NotAvailable = false;
        tile->BluePrintsLabel->text = "AUTHORED";
        tile->Base->color = kAuthored;
        // The label and colour change only if the car has an entry of its own in the store; in the
        // first row there is none and the tile keeps its authored look, although two blueprints
        // are stored.
        if (c.seenInRoster) ProfileStore::SetString(keys::CarKey("VLT4"), "Locked");
        if (c.storedTotal) ProfileStore::SetInt(Key(keys::kTotalBluePrints), c.storedTotal);
        ProfileStore::SetInt(Key(keys::kBluePrints), c.found);
        OpenShop();
        SCOPED_TRACE(c.what);
        // With no total stored, opening the shop writes the tile's own 6, even for a car without a
        // roster entry. A total that is already stored stays: with 4 stored, 4 blueprints complete
        // the car.
        EXPECT_EQ(ProfileStore::GetInt(Key(keys::kTotalBluePrints)), c.storedTotal ? c.storedTotal : 6);
        EXPECT_EQ(tile->BluePrintsLabel->text, c.label);
        EXPECT_EQ(tile->Base->color, c.base);
        EXPECT_EQ(tile->NotAvailable, c.notAvailable);
        // The test never sets this field; the tile finds the wallet's object by itself.
        EXPECT_EQ(tile->creditManager.Get(), wallet->gameObject());
    }
}

TEST_F(BlueprintShopTest, TheTileOffersItsBlueprintOnTheSharedBuyButton) {
    for (bool pro : {false, true}) {
        tile->isPro = pro;
        tile->Price = pro ? 15 : 2500;
        OpenShop();
        tile->OnClick();
        EXPECT_TRUE(buyButton->ActiveSelf());
        // The button is told which tile it now sells for, which is how one button can serve a
        // whole shop.
        EXPECT_EQ(buy->myParent.Get(), tile->gameObject());
        // isPro selects gold over money, and just one of the two icons may show beside the price.
        EXPECT_EQ(tile->GoldIcon->ActiveSelf(), pro);
        EXPECT_EQ(tile->CashIcon->ActiveSelf(), !pro);
        EXPECT_EQ(tile->PriceLabel->text, pro ? "15" : "2500");
    }
}

TEST_F(BlueprintShopTest, ABuyAddsOneBlueprintAndTakesThePrice) {
    for (bool pro : {false, true}) {
        ProfileStore::UseInMemory();
        tile->isPro = pro;
        // The first pass ends with a complete car and so with NotAvailable set. The second pass
        // needs it cleared to be able to buy again.
        tile->NotAvailable = false;
        ProfileStore::SetString(keys::CarKey("VLT4"), "Locked");
        ProfileStore::SetInt(Key(keys::kBluePrints), 5);
        // 2600 - 2500 leaves 100 in the currency used, and 5 + 1 reaches the total of 6.
        ProfileStore::SetInt(pro ? keys::kGold : keys::kMoney, 2600);
        OpenShop();
        Buy();
        SCOPED_TRACE(pro ? "gold" : "money");
        EXPECT_EQ(ProfileStore::GetInt(Key(keys::kBluePrints)), 6);
        EXPECT_EQ(ProfileStore::GetInt(pro ? keys::kGold : keys::kMoney), 100);
        // The other currency's key must not even be created, which also shows that the second pass
        // began with an empty store.
        EXPECT_FALSE(ProfileStore::HasKey(pro ? keys::kMoney : keys::kGold));
        EXPECT_EQ((pro ? wallet->GoldLabel : wallet->MoneyLabel)->text, "100");
        EXPECT_TRUE(purchasePopUp->ActiveSelf());
        EXPECT_FALSE(shop->ActiveSelf());
        // The shop closes behind the pop-up, so the pop-up's OK button has to know the shop as the
        // menu to go back to.
        EXPECT_EQ(BackMenuOf(purchaseOk), shop);
        // Back in the shop, the last blueprint makes the car owned.
        purchasePopUp->SetActive(false);
        shop->SetActive(true);
        EXPECT_EQ(tile->BluePrintsLabel->text, "Car Owned");
    }
}

TEST_F(BlueprintShopTest, AShortageOpensTheErrorPopUpAndStoresNothing) {
    for (bool pro : {false, true}) {
        ProfileStore::UseInMemory();
        tile->isPro = pro;
        ProfileStore::SetString(keys::CarKey("VLT4"), "Locked");
        ProfileStore::SetInt(Key(keys::kBluePrints), 2);
        // One short of the price of 2500, the closest balance that must still be refused.
        ProfileStore::SetInt(pro ? keys::kGold : keys::kMoney, 2499);
        // The first pass leaves the error pop-up open, so both are closed by hand; otherwise the
        // second pass could succeed on the first one's result.
        purchasePopUp->SetActive(false);
        errorPopUp->SetActive(false);
        OpenShop();
        Buy();
        SCOPED_TRACE(pro ? "gold" : "money");
        EXPECT_EQ(ProfileStore::GetInt(Key(keys::kBluePrints)), 2);
        EXPECT_EQ(ProfileStore::GetInt(pro ? keys::kGold : keys::kMoney), 2499);
        EXPECT_TRUE(errorPopUp->ActiveSelf());
        EXPECT_FALSE(purchasePopUp->ActiveSelf());
        EXPECT_FALSE(shop->ActiveSelf());
        EXPECT_EQ(BackMenuOf(errorOk), shop);
    }
}

TEST_F(BlueprintShopTest, ATileOfACarNeverSeenInTheRosterStillSells) {
    // The store holds nothing but money, so the count starts at 0 and becomes 1, and 3000 - 2500
    // leaves 500. A missing roster entry affects the tile's look, not the sale.
    ProfileStore::SetInt(keys::kMoney, 3000);
    OpenShop();
    Buy();
    EXPECT_EQ(ProfileStore::GetInt(Key(keys::kBluePrints)), 1);
    EXPECT_EQ(ProfileStore::GetInt(keys::kMoney), 500);
}

TEST_F(BlueprintShopTest, AboveTheTotalTheCountStaysAndThePriceIsTaken) {
    ProfileStore::SetString(keys::CarKey("VLT4"), "Locked");
    ProfileStore::SetInt(Key(keys::kBluePrints), 8);
    ProfileStore::SetInt(keys::kMoney, 3000);
    OpenShop();
    Buy();
    EXPECT_EQ(ProfileStore::GetInt(Key(keys::kBluePrints)), 8);
    EXPECT_EQ(ProfileStore::GetInt(keys::kMoney), 500);
}

TEST_F(BlueprintShopTest, TheBuyButtonLeftOnACompleteCarChargesNothing) {
    ProfileStore::SetString(keys::CarKey("VLT4"), "Locked");
    ProfileStore::SetInt(Key(keys::kBluePrints), 5);
    ProfileStore::SetInt(keys::kMoney, 6000);
    OpenShop();
    Buy();
    // The pop-up from the first purchase is closed here, so that the last check can tell whether
    // the second press opened it again.
    purchasePopUp->SetActive(false);
    shop->SetActive(true);  // the tile now reads "Car Owned"; the buy button still points at it
    ASSERT_TRUE(buyButton->ActiveSelf());
    // The button is pressed directly, without clicking the tile again, so it still acts for the
    // car that has just been completed. The balance stays at 6000 - 2500 = 3500 after one charge,
    // and the button hides itself.
    buy->OnClick();
    EXPECT_EQ(ProfileStore::GetInt(keys::kMoney), 3500);
    EXPECT_EQ(ProfileStore::GetInt(Key(keys::kBluePrints)), 6);
    EXPECT_FALSE(buyButton->ActiveSelf());
    EXPECT_FALSE(purchasePopUp->ActiveSelf());
}

}  // namespace
}  // namespace sl::test
