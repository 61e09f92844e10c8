/*
 * Checks the panel shown before a race: on activation it copies the title and detail from
 * GameManager's static fields, and for the online race type it also turns the button into a ready
 * state and reports the other player after a delay. The race type has to be set before the panel
 * is activated.
 */
#include "lobby/get_details.h"

#include "core/race_setup.h"
#include "platform/core/game_object.h"
#include "platform/ui/label.h"

#include "support/game_harness.h"
#include <gtest/gtest.h>

namespace sl::test {
namespace {

class GetDetailsTest : public GameTest {
protected:
    GetDetailsTest() {
        panel = GameObject::Create("IntroPanel");
        // Kept inactive until a test opens it, so the labels are wired before activation needs
        // them.
        panel->SetActive(false);
        details = panel->AddComponent<GetDetails>();
        for (auto [name, field] : {std::pair{"Title", &details->TitleLabel},
                                   {"Detail", &details->DetailLabel},
                                   {"ButtonLabel", &details->ButtonLabel},
                                   {"PlayerReady", &details->PlayerReady_Label}})
            *field = GameObject::Create(name, panel)->AddComponent<Label>();
        details->ButtonLabel->text = "RACE";
        details->PlayerReady_Label->text = "Waiting for the other player...";
        details->PlayerReady_Label->gameObject()->SetActive(false);
        GameManager::RaceTitle = "ONLINE MATCH";
        GameManager::RaceDetail = "Beat The Other Driver";
    }
    bool ReadyShown() const { return details->PlayerReady_Label->gameObject()->ActiveSelf(); }

    GameObject* panel = nullptr;
    GetDetails* details = nullptr;
};

TEST_F(GetDetailsTest, AnOnlineRaceReadiesThePlayerAndTheOtherPlayerTwoSecondsLater) {
    GameManager::GameType = "Multiplayer";
    panel->SetActive(true);
    EXPECT_EQ(details->TitleLabel->text, "ONLINE MATCH");
    EXPECT_EQ(details->DetailLabel->text, "Beat The Other Driver");
    EXPECT_EQ(details->ButtonLabel->text, "READY");
    EXPECT_TRUE(ReadyShown());
    // Stops just short of the two-second delay; the next 0.2 seconds bring the total to 2.1 and
    // cross it.
    Run(1.9f);
    EXPECT_EQ(details->PlayerReady_Label->text, "Waiting for the other player...");
    Run(0.2f);
    EXPECT_EQ(details->PlayerReady_Label->text, "Other Player Ready");
}

TEST_F(GetDetailsTest, OtherRacesOnlyShowTheirTitleAndDetail) {
    // The lobby's own constructor default differs from the online race type by one letter.
    for (const char* type : {"Mission", "TestDrive", "MultiPlayer"}) {
        GameManager::GameType = type;
        panel->SetActive(true);
        // Longer than the online delay, so a late change to the labels would show up here.
        Run(2.5f);
        EXPECT_EQ(details->TitleLabel->text, "ONLINE MATCH") << type;
        EXPECT_EQ(details->ButtonLabel->text, "RACE") << type;
        EXPECT_FALSE(ReadyShown()) << type;
        // Closed so that the next type gets an activation of its own.
        panel->SetActive(false);
    }
}

}  // namespace
}  // namespace sl::test
