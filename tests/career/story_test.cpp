/*
 * Drives a small hand-built story panel as a player would and reads the outcome from the profile,
 * the race record and the labels. Build wires the objects while the panel is off, Open switches it
 * on so the page and its missions take their state from the profile, and Press clicks one mission.
 * Profile values therefore have to be written before Open. A press passes its result on through
 * the static GameManager and CarActivatorRecord fields and through the shared continue button. The
 * tests without the fixture check the page arithmetic and feed story tables to StoryBook, looking
 * at which entries survive.
 */
#include "career/get_chapter_details.h"
#include "career/mission_reward.h"
#include "career/my_mission.h"
#include "career/next_chapter.h"
#include "career/send_level_name.h"
#include "career/story_book.h"
#include "core/car_roster.h"
#include "core/profile_keys.h"
#include "core/race_setup.h"
#include "platform/core/engine.h"
#include "platform/prefs/profile_store.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"

#include "support/game_harness.h"
#include <gtest/gtest.h>

namespace sl {
namespace {

// The two colours differ in red, green and blue, so a check for one state cannot pass on the
// other's colour.
constexpr Color kAvailable{1, 0.8f, 0.2f, 1};
constexpr Color kPlayed{0.3f, 0.9f, 0.4f, 1};

// A story panel with one chapter page of three missions (a drag race, a gold street race and a
// delivery), the details panel with its labels and its continue button.
class StoryTest : public test::GameTest {
protected:
    // The fixed seed makes random draws, such as the reward card's, repeat from run to run, and
    // the profile is kept off the disk.
    StoryTest() : GameTest({.seed = 5, .widgets = false, .profileOnDisk = false}) {}

    // The panel is switched off before any component is added, so the page and its missions first
    // run when Open activates it, with their fields filled in.
    void Build() {
        panel = GameObject::Create("StoryMain");
        panel->SetActive(false);
        chapters = panel->AddComponent<GetChapterDetails>();
        // All twelve pages exist because the page logic switches between them, but only page 0
        // gets missions.
        for (int p = 0; p < kChapterPages; ++p)
            chapters->Chapters.push_back(GameObject::Create("Chapter" + std::to_string(p), panel));
        chapters->SelectCarIcon = GameObject::Create("SelectCarIcon", panel);
        // Hidden from the start, so finding it active later proves that the page showed it.
        chapters->SelectCarIcon->SetActive(false);
        chapters->CarNameLabel = GameObject::Create("CarName", panel)->AddComponent<Label>();
        // The details panel starts hidden too; its being active after a press is the sign that the
        // press was accepted.
        details = GameObject::Create("MissionMenu");
        details->SetActive(false);
        // One continue button serves all three missions, so its LevelName is that of the last
        // accepted press.
        go = GameObject::Create("Continue", details)->AddComponent<SendLevelName>();
        // MakeMission uses page 0, the details panel and the continue button, so all three have to
        // exist by now.
        for (int i = 0; i < 3; ++i) missions.push_back(MakeMission(i));
        // Missions 1 and 2 differ from mission 0 and from each other in type, gold and track, so a
        // value left over from an earlier press shows up in the checks.
        missions[1]->isGold = true;
        missions[1]->GoldAmount = 4;
        missions[1]->LevelName = "NightTrack";
        missions[2]->GameType = "Delivery";
        missions[2]->CarDelivery = true;
        // 7 is neither the car chosen in the tests nor this mission's EnemyCarIndex (2 + 2 = 4),
        // so the record shows which of them was used.
        missions[2]->DeliveryIndex = 7;
        missions[2]->DeliveryHealth = 80;
        missions[2]->LevelName = "DayTrack";
    }

    // Most numbers and texts are derived from i, so a check can tell which mission filled a field:
    // mission 1 pays 1001 and has rival car 3 with PR 201.
    MyMission* MakeMission(int i) {
        GameObject* obj = GameObject::Create("Mission" + std::to_string(i), chapters->Chapters[0].Get());
        obj->AddComponent<Button>();
        auto* m = obj->AddComponent<MyMission>();
        // The tests read sprite 0 for the played colour and sprite 1 for the available one, so the
        // list must hold at least two.
        for (int s = 0; s < 3; ++s) m->MySprites.push_back(GameObject::Create("Sprite", obj)->AddComponent<Sprite>());
        // This index is weighed against the profile's current mission: below it the mission is
        // played, equal to it current, above it locked.
        m->myMissionIndex = i;
        m->MissionName = "Mission" + std::to_string(i);
        m->MissionReward = 1000 + i;
        m->EnemyCarIndex = 2 + i;
        m->EnemyPR = 200 + i;
        m->AvailableColor = kAvailable;
        m->PlayedColor = kPlayed;
        m->GameType = "Mission";
        m->MissionTitle = "Title " + std::to_string(i);
        m->MissinDetails = "Line one.\nLine two.";
        m->RaceType = "Drag Race";
        m->RaceTitle = "RACE " + std::to_string(i);
        m->RaceDetail = "Beat Pim";
        m->LevelName = "Runway";
        m->RewardBluePrint = true;
        m->BPCarName = "VLT4";
        m->BPDisplayName = "Voltaro V4 Sprint";
        // Each mission gets labels of its own, though all sit in the same details panel, so
        // missions[1]'s texts can only have come from mission 1.
        m->TitleLabel = GameObject::Create("Title", details)->AddComponent<Label>();
        m->DetailLabel = GameObject::Create("Detail", details)->AddComponent<Label>();
        m->RaceTypeLabel = GameObject::Create("RaceType", details)->AddComponent<Label>();
        m->PRLabel = GameObject::Create("PR", details)->AddComponent<Label>();
        m->MissionMenu = details;
        m->continueButton = go;
        return m;
    }

    // Can be called again after the panel is switched off: each activation picks the page anew
    // from the profile. The extra frame lets the components settle before the checks.
    void Open() {
        panel->SetActive(true);
        Step();
    }
    // Calls the handler directly instead of going through the Button, then runs 0.3 seconds so
    // that anything the click delays has happened before the checks.
    void Press(int i) {
        missions[i]->OnClick();
        Run(0.3f);
    }
    // Needs a Button on the mission's own object, which MakeMission adds; without one this would
    // follow a null pointer.
    static bool Enabled(MyMission* m) { return m->gameObject()->GetComponent<Button>()->isEnabled; }

    // Null until Build has run, and never deleted by the fixture.
    GameObject* panel = nullptr;
    GameObject* details = nullptr;
    GetChapterDetails* chapters = nullptr;
    SendLevelName* go = nullptr;
    // Filled in order, so the position in the list is also the mission's index.
    std::vector<MyMission*> missions;
};

TEST(ChapterPage, SixMissionsAPageFiveOnPageNineTheLastForTheRest) {
    // The cases sit on the page borders. Pages 0 to 8 hold six missions each, so 53 is on page 53
    // / 6 = 8; page 9 holds only 54 to 58, page 10 holds 59 to 64, and 65 or more stays on page
    // 11. A negative index also lands on the last page, not the first.
    const std::pair<int, int> cases[] = {{0, 0},   {5, 0},   {6, 1},   {53, 8},   {54, 9}, {58, 9},
                                         {59, 10}, {64, 10}, {65, 11}, {400, 11}, {-1, 11}};
    for (auto [mission, page] : cases) EXPECT_EQ(GetChapterDetails::ChapterFor(mission), page) << mission;
}

TEST_F(StoryTest, AFreshProfileShowsTheFirstMissionCurrentAndTheRestLocked) {
    Build();
    Open();
    EXPECT_EQ(ProfileStore::GetInt(keys::kCurrentMission), 0);
    // A read of 0 could also be the default for a missing key, so this check is what proves that
    // opening the story stored the value.
    EXPECT_TRUE(ProfileStore::HasKey(keys::kCurrentMission));
    EXPECT_TRUE(chapters->Chapters[0]->ActiveSelf());
    for (int p = 1; p < kChapterPages; ++p) EXPECT_FALSE(chapters->Chapters[p]->ActiveSelf()) << p;
    EXPECT_TRUE(chapters->SelectCarIcon->ActiveSelf());
    // No car index is in the profile yet, so the label asks for a choice instead of naming a car.
    EXPECT_EQ(chapters->CarNameLabel->text, "TAP TO SELECT CAR");

    EXPECT_TRUE(Enabled(missions[0]));
    // Only the current mission is enlarged; the loop below expects the locked ones to keep a scale
    // of 1.
    EXPECT_FLOAT_EQ(missions[0]->transform()->localScale().x, MyMission::kCurrentScale);
    EXPECT_EQ(missions[0]->MySprites[1]->color, kAvailable);
    EXPECT_FALSE(missions[0]->isWon);
    for (int i : {1, 2}) {
        EXPECT_FALSE(Enabled(missions[i])) << i;
        EXPECT_FALSE(missions[i]->isWon) << i;
        EXPECT_FLOAT_EQ(missions[i]->transform()->localScale().x, 1.0f) << i;
    }
}

TEST_F(StoryTest, WonMissionsArePlayedAndTheStoryOpensOnThePageOfTheNextOne) {
    ProfileStore::SetInt(keys::kCurrentMission, 2);
    // Only mission 0 has a stored win. Mission 1 must count as won all the same, because its index
    // is below the current mission, 2.
    ProfileStore::SetString("Mission0", "Win");
    ProfileStore::SetInt(keys::kSelectedIndex, 1);
    Build();
    Open();
    EXPECT_FALSE(chapters->SelectCarIcon->ActiveSelf());
    for (int i : {0, 1}) {
        EXPECT_TRUE(missions[i]->isWon && missions[i]->AlreadyPlayed) << i;
        EXPECT_TRUE(Enabled(missions[i])) << i;
        EXPECT_EQ(missions[i]->MySprites[0]->color, kPlayed) << i;
    }
    EXPECT_TRUE(Enabled(missions[2]));
    EXPECT_FLOAT_EQ(missions[2]->transform()->localScale().x, MyMission::kCurrentScale);

    // The page is chosen on activation, so the panel has to go off before Open can pick up the new
    // value. Mission 59 is the first one on page 10.
    panel->SetActive(false);
    ProfileStore::SetInt(keys::kCurrentMission, 59);
    Open();
    EXPECT_EQ(chapters->CurrentChapter, 10);
    EXPECT_TRUE(chapters->Chapters[10]->ActiveSelf());
    EXPECT_FALSE(chapters->Chapters[0]->ActiveSelf());
}

TEST_F(StoryTest, WithoutAChosenCarAPressDoesNothing) {
    Build();
    Open();
    // Mission 0 is current and its button enabled, so the missing car choice is the only thing
    // that can hold this press back.
    Press(0);
    EXPECT_FALSE(details->ActiveSelf());
    EXPECT_EQ(GameManager::MissionName, "");
    EXPECT_EQ(GameManager::myBonus, 0);
    EXPECT_EQ(go->LevelName, "");
}

TEST_F(StoryTest, APressShowsTheDetailsAndFillsTheRecord) {
    ProfileStore::SetInt(keys::kSelectedIndex, 3);
    ProfileStore::SetInt(keys::kCurrentMission, 2);
    ProfileStore::SetString("Mission1", "Win");
    Build();
    Open();
    // Set beforehand so that the check below shows the press clearing it: a story race must not be
    // taken for a series race.
    GameManager::isSeries = true;
    Press(1);
    EXPECT_TRUE(details->ActiveSelf());
    EXPECT_EQ(missions[1]->TitleLabel->text, "Title 1");
    EXPECT_EQ(missions[1]->DetailLabel->text, "Line one.\nLine two.");
    EXPECT_EQ(missions[1]->PRLabel->text, "201");
    EXPECT_EQ(missions[1]->RaceTypeLabel->text, "Race Type: Drag Race");
    EXPECT_EQ(GameManager::GameType, "Mission");
    EXPECT_EQ(GameManager::RaceTitle, "RACE 1");
    EXPECT_EQ(GameManager::MissionName, "Mission1");
    EXPECT_EQ(GameManager::MissionIndex, 1);
    // The reward of mission 1, 1000 + 1, becomes the bonus.
    EXPECT_EQ(GameManager::myBonus, 1001);
    EXPECT_EQ(GameManager::EnemyPR, 201);
    EXPECT_TRUE(GameManager::isGold);
    EXPECT_EQ(GameManager::GoldAmount, 4);
    EXPECT_TRUE(GameManager::AlreadyPlayed) << "mission 1 is won";
    EXPECT_TRUE(GameManager::RewardBluePrint);
    EXPECT_FALSE(GameManager::isSeries);
    EXPECT_EQ(go->LevelName, "NightTrack");
    // The player's 3 is the selected index from the profile; the opponent's 3 is the mission's own
    // EnemyCarIndex, 2 + 1.
    EXPECT_EQ(CarActivatorRecord::PlayerIndex, 3);
    EXPECT_EQ(CarActivatorRecord::EnemyIndex, 3);

    // The delivery races the car it delivers and leaves the opponent alone.
    Press(2);
    EXPECT_EQ(GameManager::GameType, "Delivery");
    // Mission 2 is the current one and pays no gold, so both flags must be overwritten; the press
    // on mission 1 left them true.
    EXPECT_FALSE(GameManager::AlreadyPlayed);
    EXPECT_FALSE(GameManager::isGold);
    EXPECT_EQ(CarActivatorRecord::PlayerIndex, 7);
    // Still the 3 from mission 1, although mission 2 carries an EnemyCarIndex of 4.
    EXPECT_EQ(CarActivatorRecord::EnemyIndex, 3);
    EXPECT_EQ(GameManager::DeliveryHealth, 80);
    EXPECT_EQ(go->LevelName, "DayTrack");
}

// A replay fills the record as already played, so the reward card pays a random bundle instead of the
// mission's blueprint (the finish lines, likewise, pay no gold and leave "CurrentMission" alone).
TEST_F(StoryTest, AReplayedBlueprintMissionPaysNoBlueprint) {
    // Car 0 is a real choice: a stored 0 lets the press through, unlike the missing key in the
    // test without a chosen car.
    ProfileStore::SetInt(keys::kSelectedIndex, 0);
    // With mission 1 current, mission 0 counts as played without any stored "Win".
    ProfileStore::SetInt(keys::kCurrentMission, 1);
    ProfileStore::SetInt(keys::CarKey("VLT4", keys::kTotalBluePrints), 6);
    Build();
    Open();
    Press(0);
    // Stops the test here if the flag is not set, since the card would then be judged as a first
    // win and the checks below would mean nothing.
    ASSERT_TRUE(GameManager::AlreadyPlayed);
    GameObject* screen = GameObject::Create("RewardScreen");
    // Kept off until the faces and the card are assigned, so the reward component starts with its
    // references in place.
    screen->SetActive(false);
    auto* reward = screen->AddComponent<MissionReward>();
    for (int k = 0; k < 3; ++k) reward->Rewards.push_back(GameObject::Create("Face", screen));
    reward->FlipCard = GameObject::Create("Card", screen);
    screen->SetActive(true);
    reward->FlipNow();
    // Two seconds let the flip and its payout finish; checking sooner could pass merely because
    // nothing had been paid yet.
    Run(2.0f);
    EXPECT_EQ(ProfileStore::GetInt(keys::CarKey("VLT4", keys::kBluePrints)), 0);
    EXPECT_FALSE(reward->Rewards[2]->ActiveSelf());
    EXPECT_EQ(ProfileStore::GetInt(keys::kCurrentMission), 1);
}

TEST_F(StoryTest, PageArrowsTurnEitherWay) {
    Build();
    Open();
    // The arrow sits on page 0 with page 1 ahead and page 11 behind, so the backward turn also
    // covers the wrap from first to last.
    auto* arrow = GameObject::Create("Next", chapters->Chapters[0].Get())->AddComponent<NextChapter>();
    arrow->MyChapter = chapters->Chapters[0];
    arrow->nextChapter = chapters->Chapters[1];
    arrow->PreviousChapter = chapters->Chapters[11];
    for (bool back : {false, true}) {
        // Each turn leaves page 0 off and a neighbour on, so all three are put back before the
        // same arrow is tried in the other direction.
        chapters->Chapters[0]->SetActive(true);
        chapters->Chapters[1]->SetActive(false);
        chapters->Chapters[11]->SetActive(false);
        arrow->isPre = back;
        arrow->OnClick();
        Run(0.3f);
        EXPECT_FALSE(chapters->Chapters[0]->ActiveSelf()) << back;
        EXPECT_EQ(chapters->Chapters[1]->ActiveSelf(), !back);
        EXPECT_EQ(chapters->Chapters[11]->ActiveSelf(), back);
    }
}

TEST_F(StoryTest, ASeriesContinueTakesOneLeaseRaceAndNeverGoesBelowNone) {
    // Pairs of lease races before and after the click: 2 drops to 1, and 0 stays 0 instead of
    // becoming -1. The level is loaded in both cases.
    const std::pair<int, int> cases[] = {{2, 1}, {0, 0}};
    for (auto [before, after] : cases) {
        ProfileStore::SetInt(keys::CarKey("TYPH", keys::kLease), before);
        auto* button = GameObject::Create("SeriesContinue")->AddComponent<SendLevelName>();
        // The flag makes the click count against a lease, and CarName says whose.
        button->isCarSeries = true;
        button->CarName = "TYPH";
        button->LevelName = "Tunnel";
        button->OnClick();
        EXPECT_EQ(ProfileStore::GetInt(keys::CarKey("TYPH", keys::kLease)), after) << before;
        EXPECT_EQ(LoadLevelRecord::LevelName, "Tunnel");
        // The record is static, so it is emptied to keep the next case from passing on this one's
        // level name.
        LoadLevelRecord::LevelName.clear();
    }
}

// The story file: a table of broken entries, each left out with an error naming the entry and the
// field, and the good entries kept.
TEST(StoryContent, BrokenEntriesAreLeftOutWithTheirPlaceNamed) {
    const CarRoster& roster = CarRoster::Game();
    // A complete drag race entry that parses without error; every broken entry below is this one
    // with a few fields replaced.
    const Json good = Json::parse(R"({"index": 0, "MissionName": "M0", "MissionTitle": "T", "MissinDetails": "D",
        "RaceType": "Drag Race", "GameType": "Mission", "LevelName": "DragTrack", "RaceTitle": "R",
        "RaceDetail": "Beat Pim", "EnemyCarIndex": 0, "EnemyPR": 170, "MissionReward": 1500})");
    struct Case {
        const char* patch;
        const char* error;
    };
    // Each patch breaks one rule and fills in whatever else its game type needs. The first
    // TimeTrial patch, for example, supplies both times, so only its track is wrong.
    const Case cases[] = {
        {R"({"LevelName": "Moon"})", "missions[1].LevelName: expected DragTrack"},
        {R"({"GameType": "TimeTrial", "MissionTime": 60000, "MissionTimeLabel": "01:00:00"})",
         "missions[1].GameType: TimeTrial races only on DayTrack or NightTrack"},
        {R"({"GameType": "TimeTrial", "LevelName": "DayTrack", "MissionTimeLabel": "01:00:00"})",
         "missions[1].MissionTime: missing"},
        {R"({"GameType": "Delivery", "LevelName": "DayTrack"})", "missions[1].CarDelivery: a Delivery needs it true"},
        {R"({"GameType": "Delivery", "LevelName": "DayTrack", "CarDelivery": true, "DeliveryIndex": 99,
             "DeliveryHealth": 80})",
         "missions[1].DeliveryIndex: expected a car index"},
        {R"({"EnemyCarIndex": -2})", "missions[1].EnemyCarIndex: expected 0 to 1000"},
        {R"({"RewardBluePrint": true, "BPCarName": "NOPE", "BPDisplayName": "Nope"})",
         "missions[1].BPCarName: \"NOPE\" is not a car"},
        {R"({"MissionName": "M0"})", "missions[1].MissionName: \"M0\" is already the name"},
        {R"({"MissionTitle": ""})", "missions[1].MissionTitle: expected a non-empty string"},
        {R"({"index": 4})", "missions[1].index: expected 1"},
        {R"({"isGold": "yes"})", "missions[1].isGold: expected true or false"},
    };
    for (const Case& c : cases) {
        Json broken = good;
        broken["index"] = 1;
        broken["MissionName"] = "M1";
        // Merged last so that a patch of "index" or "MissionName" wins over the values just set.
        broken.update(Json::parse(c.patch));
        Json last = good;
        // The index follows the place in the file: this entry stays 2 even though the one before
        // it is dropped, and it is still accepted.
        last["index"] = 2;
        last["MissionName"] = "M2";
        // The table has its full twelve chapter names, so the chapter list adds no error to the
        // one expected.
        const Json table = {{"chapters", Json::array({"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"})},
                            {"missions", Json::array({good, broken, last})}};
        StoryBook book;
        std::vector<std::string> errors;
        // False means that something was wrong, not that nothing was read: the book still receives
        // the good entries.
        EXPECT_FALSE(StoryBook::Parse(table, "content/story.json", roster, book, errors)) << c.patch;
        // Exactly one error, so a broken field must not set off further complaints; the assertion
        // also guards the errors[0] read below.
        ASSERT_EQ(errors.size(), 1u) << c.patch;
        // A partial match, because the table gives only the beginning of most messages.
        EXPECT_NE(errors[0].find(std::string("content/story.json: ") + c.error), std::string::npos) << errors[0];
        ASSERT_EQ(book.Missions().size(), 2u) << c.patch;
        EXPECT_EQ(book.Missions()[1].MissionName, "M2");
    }
}

// The game's own story: every mission reads, in story order, on twelve chapters.
TEST(StoryContent, TheStoryReadsWholeWithEveryMissionOnItsPage) {
    StoryBook book;
    std::vector<std::string> errors;
    EXPECT_TRUE(StoryBook::LoadFile(ContentPath(kStoryFile), "content/story.json", CarRoster::Game(), book, errors))
        << (errors.empty() ? "" : errors[0]);
    ASSERT_EQ(book.Missions().size(), 66u);
    EXPECT_EQ(book.Chapters().size(), 12u);
    std::vector<int> perPage(kChapterPages, 0);
    for (const StoryMission& m : book.Missions()) ++perPage[GetChapterDetails::ChapterFor(m.index)];
    // Nine pages of six, then 5, 6 and 1, which add up to 66; mission 65 stands alone on the last
    // page.
    EXPECT_EQ(perPage, (std::vector<int>{6, 6, 6, 6, 6, 6, 6, 6, 6, 5, 6, 1}));
}

}  // namespace
}  // namespace sl
