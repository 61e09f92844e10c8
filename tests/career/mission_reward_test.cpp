/*
 * Checks what the card on the reward screen pays, by opening the screen, flipping the card and
 * reading back the shown face and the profile. The order matters: the profile and the static
 * GameManager record come first, as the screen already decides while opening whether it is a
 * blueprint reward. A mission that can still pay a blueprint does so; a replayed mission or a
 * finished set turns to a random card of mod points or tokens.
 */
#include "career/mission_reward.h"

#include "core/profile_keys.h"
#include "core/race_setup.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/prefs/profile_store.h"
#include "platform/ui/label.h"

#include "support/game_harness.h"
#include <gtest/gtest.h>

namespace sl {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The reward screen: three faces, the card, two labels and the continue button. It becomes active
// the way the finish line opens it, after the record was set.
class MissionRewardTest : public test::GameTest {
protected:
    MissionRewardTest() : GameTest({.seed = 3, .profileOnDisk = false}) {}

    void Open() {
        screen = GameObject::Create("RewardScreen");
        // Kept inactive while it is being wired, so MissionReward does not come to life with its
        // fields still empty.
        screen->SetActive(false);
        reward = screen->AddComponent<MissionReward>();
        // The order gives the face numbers used in the tests: 0 is mod points, 1 tokens, 2 the
        // blueprint.
        for (const char* name : {"ModFace", "TokenFace", "BlueprintFace"}) {
            GameObject* face = GameObject::Create(name, screen);
            face->SetActive(false);
            reward->Rewards.push_back(face);
        }
        reward->FlipCard = GameObject::Create("Card", screen);
        reward->BPCarName = GameObject::Create("CarName", screen)->AddComponent<Label>();
        reward->BPAmount_Label = GameObject::Create("Amount", screen)->AddComponent<Label>();
        // A known text put in beforehand, so a test can tell a label that was written from one
        // left alone.
        reward->BPAmount_Label->text = "x 1 (last)";
        reward->ContinueButton = GameObject::Create("Continue", screen);
        reward->ContinueButton->SetActive(false);
        screen->SetActive(true);
    }

    // 120 frames at 60 a second make 2 seconds, time for the flip to finish and the continue
    // button to appear.
    void FlipAndWait() {
        reward->FlipNow();
        for (int i = 0; i < 120; ++i) engine->Frame(kFrame);
    }

    // Gives -2 when no face or more than one is active, so comparing with a face number also
    // proves that it is the only one shown.
    int ShownFace() const {
        int shown = -1, count = 0;
        for (size_t i = 0; i < reward->Rewards.size(); ++i)
            if (reward->Rewards[i]->ActiveSelf()) shown = static_cast<int>(i), ++count;
        return count == 1 ? shown : -2;
    }

    // Must be called before Open, which reads these static fields.
    void BlueprintMission(const std::string& car, const std::string& display) {
        GameManager::RewardBluePrint = true;
        GameManager::BPCarName = car;
        GameManager::BPDisplayName = display;
    }

    GameObject* screen = nullptr;
    MissionReward* reward = nullptr;
};

TEST_F(MissionRewardTest, BlueprintMissionPaysOneBlueprint) {
    struct Case {
        int owned, total;
        int after;
        const char* amountLabel;
    };
    // The payment is one blueprint whatever the total: 3 of 5 becomes 4 and the label is written
    // as "x 1".
    const Case cases[] = {
        {0, 5, 1, "x 1"}, {3, 5, 4, "x 1"}, {4, 5, 5, "x 1 (last)"},  // the last one missing keeps the label as it was
    };
    for (const Case& c : cases) {
        FreshProfile();
        ProfileStore::SetInt(keys::CarKey("HLXA", keys::kBluePrints), c.owned);
        ProfileStore::SetInt(keys::CarKey("HLXA", keys::kTotalBluePrints), c.total);
        BlueprintMission("HLXA", "Helix Apex");
        Open();
        EXPECT_TRUE(reward->isBP);
        FlipAndWait();
        EXPECT_EQ(ShownFace(), 2) << c.owned;
        EXPECT_FALSE(reward->FlipCard->ActiveSelf());
        EXPECT_EQ(ProfileStore::GetInt(keys::CarKey("HLXA", keys::kBluePrints)), c.after) << c.owned;
        EXPECT_EQ(reward->BPAmount_Label->text, c.amountLabel) << c.owned;
        EXPECT_EQ(reward->BPCarName->text, "Helix Apex");
        EXPECT_TRUE(reward->ContinueButton->ActiveSelf());
        // Tests for the keys rather than for zero amounts: a blueprint reward must not touch the
        // other two balances at all.
        EXPECT_FALSE(ProfileStore::HasKey(keys::kModPoints));
        EXPECT_FALSE(ProfileStore::HasKey(keys::kToken));
    }
}

// The count is set, not added to: a player owning 2 ends with 3, not 5, and the label reads "x 3"
// even though one was missing.
TEST_F(MissionRewardTest, WelcomeRaceSetsTheStarterCarsBlueprintsToThree) {
    for (int owned : {0, 1, 2}) {
        FreshProfile();
        ProfileStore::SetInt(keys::CarKey("ZR3", keys::kBluePrints), owned);
        GameManager::GameType = "Welcome";
        BlueprintMission("ZR3", "Zephra ZR3");
        Open();
        FlipAndWait();
        EXPECT_EQ(ProfileStore::GetInt(keys::CarKey("ZR3", keys::kBluePrints)), 3) << owned;
        EXPECT_EQ(reward->BPAmount_Label->text, "x 3");
        EXPECT_EQ(ShownFace(), 2);
    }
}

TEST_F(MissionRewardTest, CompleteBlueprintsRedirectToARandomCard) {
    ProfileStore::SetInt(keys::CarKey("ZR3", keys::kBluePrints), 3);  // the starter car needs three
    BlueprintMission("ZR3", "Zephra ZR3");
    Open();
    FlipAndWait();
    EXPECT_FALSE(reward->isBP);
    EXPECT_EQ(ProfileStore::GetInt(keys::CarKey("ZR3", keys::kBluePrints)), 3);
    int face = ShownFace();
    ASSERT_TRUE(face == 0 || face == 1);
    // The profile starts without either balance, so the sum shows what was paid: 2500 or 3 is a
    // single card, while 2503 would mean both and 5000 the same one twice.
    int paid = ProfileStore::GetInt(keys::kModPoints) + ProfileStore::GetInt(keys::kToken);
    EXPECT_TRUE(paid == 2500 || paid == 3) << "one random card, paid once";
    EXPECT_TRUE(reward->ContinueButton->ActiveSelf());
}

TEST_F(MissionRewardTest, ReplayedBlueprintMissionPaysARandomCardWithItsOdds) {
    int mods = 0, tokens = 0;
    for (int i = 0; i < 700; ++i) {
        FreshProfile();
        // Starting balances above zero show that the reward is added: 100 + 2500 = 2600 and 7 + 3
        // = 10.
        ProfileStore::SetInt(keys::kModPoints, 100);
        ProfileStore::SetInt(keys::kToken, 7);
        BlueprintMission("HLXA", "Helix Apex");
        // With 0 of 30 blueprints owned the set is far from complete, so AlreadyPlayed alone must
        // be what turns the reward away from a blueprint.
        ProfileStore::SetInt(keys::CarKey("HLXA", keys::kTotalBluePrints), 30);
        GameManager::AlreadyPlayed = true;
        Open();
        EXPECT_FALSE(reward->isBP);
        reward->FlipNow();
        reward->FlipNow();  // a second tap on the card pays nothing more
        engine->Frame(kFrame);
        int face = ShownFace();
        if (face == 0) {
            ++mods;
            EXPECT_EQ(reward->ModPoints, 2600);
            EXPECT_EQ(ProfileStore::GetInt(keys::kModPoints), 2600);
            EXPECT_EQ(ProfileStore::GetInt(keys::kToken), 7);
        } else {
            // Stops the test on a blueprint face or on ShownFace's -2, which would otherwise be
            // counted as tokens.
            ASSERT_EQ(face, 1);
            ++tokens;
            EXPECT_EQ(reward->myTokens, 10);
            EXPECT_EQ(ProfileStore::GetInt(keys::kToken), 10);
            EXPECT_EQ(ProfileStore::GetInt(keys::kModPoints), 100);
        }
        EXPECT_EQ(ProfileStore::GetInt(keys::CarKey("HLXA", keys::kBluePrints)), 0);
        // The old screen is removed and a frame run before the next pass, so 700 screens do not
        // pile up in the engine.
        Destroy(screen);
        engine->Frame(kFrame);
    }
    // Out of 700 flips about 400 should be mod points and 300 tokens; the margin of 0.06 allows
    // some 42 flips either way.
    EXPECT_NEAR(mods / 700.0, 8 / 14.0, 0.06);
    EXPECT_NEAR(tokens / 700.0, 6 / 14.0, 0.06);
}

// Leaves without flipping the card and with no mission record set: going back depends on neither.
TEST_F(MissionRewardTest, ContinueGoesBackToTheGarageThroughLoading) {
    Open();
    reward->BackToGarage();
    EXPECT_EQ(LoadLevelRecord::LevelName, "Garage");
}

}  // namespace
}  // namespace sl
