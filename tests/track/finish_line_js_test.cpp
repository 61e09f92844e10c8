/*
 * Takes a finish line through whole races in a small scene with two cars and checks what it
 * decides, shows, pays and stores. Build creates and wires the objects, then Cross hands a car's
 * collider straight to the line and Finish plays out the player's arrival. SaveScore follows,
 * because the payment and the return flags are checked only after it. The race's rules come from
 * static GameManager values and the stored profile, which the tests fill in themselves, mostly
 * before Build.
 */
#include "track/finish_line_js.h"

#include "core/profile_keys.h"
#include "core/score_manager.h"
#include "platform/ui/label.h"
#include "track/delivery_damage.h"
#include "track/race_timer.h"

#include "street_fixture.h"

#include <cctype>
#include <string>

namespace sl::test {
namespace {

// A finish line with its menu, labels and score keeper, and the two cars' bodies that cross it.
class FinishLineJSTest : public StreetTest {
protected:
    void Build() {
        engine.BuildBatch([&] {
            player = Car("Player", "Player", "PlayerCar");
            enemy = Car("Enemy", "Enemy", "EnemyCar", {6, 0, 0}, true);
            damage = player->AddComponent<DeliveryDamage>();
            score = GameObject::Create("ScoreManager")->AddComponent<ScoreManager>();
            clock = GameObject::Create("RaceTimer")->AddComponent<RaceTimer>();
            GameObject* o = GameObject::Create("FinishLine");
            line = o->AddComponent<FinishLineJS>();
            line->scoreManager = score;
            line->TimerObj = clock;
            line->FinishMenu = Hidden("FinishMenu");
            line->RewardScreen = Hidden("RewardScreen");
            line->TitleMain = Hidden("TitleMain");
            line->Totalbase = Hidden("Totalbase");
            line->GoldBase = Hidden("GoldBase");
            line->TargetTimerBase = Hidden("TargetTime");
            line->CarHealthBase = Hidden("CarHealth");
            title = Text("Title");
            bonus = Text("Bonus");
            cops = Text("Cops");
            total = Text("Total");
            line->FinishTitle = title;
            line->BonusLabel = bonus;
            line->CopsLabel = cops;
            line->TotalLabel = total;
        });
        Run(4.1f);  // the line finds the cars after 4 s
        // The clock starts only after the wait, so the 4.1 s stay out of the race time. Otherwise
        // the 10 s time trial would count as 14.1 s and miss its 10.5 s limit.
        clock->StartNow();
    }
    // The object starts switched off, so a later check that it is active shows that the finish
    // turned it on.
    GameObject* Hidden(const std::string& name) {
        GameObject* o = GameObject::Create(name);
        o->SetActive(false);
        return o;
    }
    Label* Text(const std::string& name) { return GameObject::Create(name)->AddComponent<Label>(); }
    // Calls the trigger directly instead of driving the car through it. The lookup is not checked
    // for null, so the car needs a child named "Body" that carries a Collider.
    void Cross(GameObject* car) {
        line->OnTriggerEnter(*car->transform()->Find("Body")->gameObject()->GetComponent<Collider>());
    }
    // At the crossing the clock has run for raceSeconds, or longer if the test ran time before
    // this call. The further 1.1 s pass before a test looks at the menu, so results the line
    // brings up with a short delay are there to read.
    void Finish(float raceSeconds) {
        Run(raceSeconds);
        Cross(player);
        Run(1.1f);
    }

    GameObject *player = nullptr, *enemy = nullptr;
    DeliveryDamage* damage = nullptr;
    ScoreManager* score = nullptr;
    RaceTimer* clock = nullptr;
    FinishLineJS* line = nullptr;
    Label *title = nullptr, *bonus = nullptr, *cops = nullptr, *total = nullptr;
};

// The rows fill this struct by position, and neighbouring fields often share a type. A field added
// or moved in the middle can therefore shift values into the wrong place and still compile, so
// every row must be changed with it.
struct FinishCase {
    const char* name;
    const char* type;
    bool enemyFirst = false;
    float raceSeconds = 10;
    int missionTime = 0;     // time trial limit, ms
    int damageTaken = 0;     // delivery
    int deliveryHealth = 0;  // delivery
    bool isGold = false;
    bool alreadyPlayed = false;
    bool isSeries = false;
    int missionIndex = 0;  // against a stored "CurrentMission" / series counter of 2
    // Expected.
    bool win;
    // A win pays the bonus and the police earnings, 1500 + 480 = 1980; a loss pays the 480 alone.
    int money;
    // The 5 gold are expected only for a won gold race that was not played before.
    int gold;
    // Moves from 2 to 3 only when a story race with index 2 is won. A replay of mission 1, a test
    // drive, an online race and a series race all leave it at 2.
    int currentMission;  // after
    // At most one of the three is true in a row; the test drive leaves them all off.
    bool fromStory, fromSeries, fromMultiplayer;
    const char* levelName;  // after a loss; "" after a win (the reward card takes over)
};

// The close pairs mark the limits. With 10500 ms allowed, 10 s wins and 11 s loses. A delivery
// starts at 100, so 20 damage leaves exactly the 80 required and still wins, while 21 leaves 79
// and loses. The test drive counts as won even though the opponent crosses first.
const FinishCase kFinishCases[] = {
    {"mission won", "Mission", false, 10, 0, 0, 0, false, false, false, 2, true, 1500 + 480, 0, 3, true, false, false,
     ""},
    {"mission lost", "Mission", true, 10, 0, 0, 0, true, false, false, 2, false, 480, 0, 2, true, false, false,
     "Garage"},
    {"mission replayed", "Mission", false, 10, 0, 0, 0, true, false, false, 1, true, 1980, 5, 2, true, false, false,
     ""},
    {"time trial under", "TimeTrial", false, 10, 10500, 0, 0, false, false, false, 2, true, 1980, 0, 3, true, false,
     false, ""},
    {"time trial over", "TimeTrial", false, 11, 10500, 0, 0, false, false, false, 2, false, 480, 0, 2, true, false,
     false, "Garage"},
    {"delivery kept", "Delivery", false, 10, 0, 20, 80, false, false, false, 2, true, 1980, 0, 3, true, false, false,
     ""},
    {"delivery below its health", "Delivery", false, 10, 0, 21, 80, false, false, false, 2, false, 480, 0, 2, true,
     false, false, "Garage"},
    {"test drive", "TestDrive", true, 10, 0, 0, 0, false, false, false, 2, true, 1980, 0, 2, false, false, false, ""},
    {"online won", "Multiplayer", false, 10, 0, 0, 0, true, false, false, 2, true, 1980, 5, 2, false, false, true, ""},
    {"online played before", "Multiplayer", false, 10, 0, 0, 0, true, true, false, 2, true, 1980, 0, 2, false, false,
     true, ""},
    {"online lost", "Multiplayer", true, 10, 0, 0, 0, true, false, false, 2, false, 480, 0, 2, false, false, true,
     "Garage"},
    {"series won", "Mission", false, 10, 0, 0, 0, false, false, true, 2, true, 1980, 0, 2, false, true, false, ""},
};

// The base fixture is already a test class, so only the parameter interface is added here;
// TestWithParam would bring in a second Test base.
class FinishRules : public FinishLineJSTest, public ::testing::WithParamInterface<FinishCase> {};

// Every race type's rule at the line, what the menu shows and what the continue button pays and writes.
TEST_P(FinishRules, DecidesPaysAndSetsTheReturnFlags) {
    const FinishCase& c = GetParam();
    GameManager::FromStory = !c.fromStory;  // each flag the finish writes starts the other way
    GameManager::GameType = c.type;
    GameManager::myBonus = 1500;
    GameManager::GoldAmount = 5;
    GameManager::isGold = c.isGold;
    GameManager::AlreadyPlayed = c.alreadyPlayed;
    GameManager::isSeries = c.isSeries;
    GameManager::MissionIndex = c.missionIndex;
    // The name follows the index, so the replay of mission 1 uses "Story1" and must leave the
    // "Story2" key checked below unwritten.
    GameManager::MissionName = "Story" + std::to_string(c.missionIndex);
    GameManager::MissionTime = c.missionTime;
    GameManager::DeliveryHealth = c.deliveryHealth;
    ProfileStore::SetInt(keys::kCurrentMission, 2);
    ProfileStore::SetInt(keys::kMoney, 0);
    Build();
    score->CopScore = 480;
    if (c.damageTaken) damage->GetDamage(static_cast<float>(c.damageTaken));
    // The opponent crosses before any race time has run, so the race is already lost when the
    // player arrives.
    if (c.enemyFirst) Cross(enemy);
    Finish(c.raceSeconds);
    EXPECT_TRUE(line->FinishMenu->ActiveSelf());
    EXPECT_EQ(title->text, c.win ? "SUCCESS" : "FAILED");
    EXPECT_EQ(bonus->text, c.win ? "1500" : "0");
    EXPECT_EQ(cops->text, "480") << "police earnings are shown and paid, won or lost";
    EXPECT_FALSE(player->GetComponent<CarController>()->canControl);
    line->SaveScore();
    line->SaveScore();  // a second press pays nothing more
    EXPECT_EQ(ProfileStore::GetInt(keys::kMoney), c.money);
    EXPECT_EQ(ProfileStore::GetInt(keys::kGold), c.gold);
    EXPECT_EQ(ProfileStore::GetInt(keys::kCurrentMission), c.currentMission);
    // "Story2" is stored when the story counter moves on to 3, and also by a series win, where the
    // counter stays at 2.
    EXPECT_EQ(ProfileStore::HasKey("Story2"), c.currentMission == 3 || (c.isSeries && c.win));
    EXPECT_EQ(GameManager::FromStory, c.fromStory);
    EXPECT_EQ(GameManager::FromSeries, c.fromSeries);
    EXPECT_EQ(GameManager::FromMultiplayer, c.fromMultiplayer);
    EXPECT_EQ(line->RewardScreen->ActiveSelf(), c.win);
    EXPECT_EQ(LoadLevelRecord::LevelName, c.levelName);
    // The name is static and outlives the test. A "Garage" left by a lost race would otherwise be
    // there when the next won race expects an empty name.
    LoadLevelRecord::LevelName.clear();
}

// GoogleTest accepts only letters, digits and underscores in these names and needs them to be
// unique, so "time trial under" becomes "time_trial_under".
INSTANTIATE_TEST_SUITE_P(EveryRaceType, FinishRules, ::testing::ValuesIn(kFinishCases), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

TEST_F(FinishLineJSTest, WonWelcomeRaceStoresTheFirstRunKeys) {
    GameManager::GameType = game_type::kWelcome;
    Build();
    Finish(20);
    line->SaveScore();
    EXPECT_EQ(ProfileStore::GetString(keys::kWelcome), "Done");
    EXPECT_EQ(ProfileStore::GetString(keys::kControlsShown), "Yes");
    EXPECT_TRUE(line->RewardScreen->ActiveSelf());
}

TEST_F(FinishLineJSTest, LostWelcomeRaceIsRunAgain) {
    GameManager::GameType = game_type::kWelcome;
    Build();
    Cross(enemy);
    Finish(20);
    line->SaveScore();
    EXPECT_FALSE(ProfileStore::HasKey(keys::kWelcome));
    EXPECT_EQ(LoadLevelRecord::LevelName, ActiveSceneName()) << "the welcome race is run again";
}

TEST_F(FinishLineJSTest, OnlyThePlayersFirstCrossingDecidesAndTheOpponentStops) {
    Build();
    Cross(enemy);
    EXPECT_TRUE(line->lose);
    EXPECT_FALSE(enemy->GetComponent<CarController>()->canControl) << "the opponent stops driving";
    EXPECT_FALSE(line->FinishMenu->ActiveSelf()) << "the race goes on until the player arrives";
    Finish(12);
    const int ms = line->CurrentMissionTime;
    EXPECT_EQ(ProfileStore::GetInt(keys::kMissionTime), ms);
    // The second crossing comes more than three seconds after the first, so an unchanged time
    // shows that it was ignored and not merely measured the same.
    Run(2);
    Cross(player);
    EXPECT_EQ(line->CurrentMissionTime, ms);
    EXPECT_EQ(title->text, "FAILED");
}

TEST_F(FinishLineJSTest, DeliveryDamageCountsOnlyInDeliveriesAndGoesBelowZero) {
    Build();
    damage->GetDamage(3);
    EXPECT_EQ(damage->Damage, 100) << "a crash in a mission costs nothing";
    GameManager::GameType = game_type::kDelivery;
    // 26 hits of 4 take 104 from the starting 100, which gives -4. The type was changed after
    // Build, so it must be looked up at each hit.
    for (int i = 0; i < 26; ++i) damage->GetDamage(4);
    EXPECT_EQ(damage->Damage, -4);
    EXPECT_FLOAT_EQ(damage->percent, -0.04f);
    auto* label = GameObject::Create("Health")->AddComponent<Label>();
    damage->DamageLabel = label;
    // 2.7 is cut to 2, so -4 becomes -6; rounding would give -7.
    damage->GetDamage(2.7f);
    EXPECT_EQ(damage->Damage, -6) << "the damage is taken whole, truncated";
    EXPECT_EQ(label->text, "-6 %");
}

}  // namespace
}  // namespace sl::test
