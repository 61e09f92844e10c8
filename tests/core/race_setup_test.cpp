/*
 * Checks the static records that carry a race's settings from one scene to the next, and the
 * access scripts have to them by field name. ResetRaceSetup must bring back the launch values, and
 * a script write must land in the matching C++ field and the other way round. The last test
 * expands the field tables themselves, so a field added to a table is covered without a new line
 * here.
 */
#include "core/race_setup.h"

#include "platform/app/script_record.h"

#include "support/game_harness.h"
#include <gtest/gtest.h>

#include <string>
#include <type_traits>

namespace sl {
namespace {

// The harness starts every test from the launch values and puts them back afterwards.
class RaceSetup : public test::GameTest {};

TEST_F(RaceSetup, AFreshRunStartsFromTheLaunchValues) {
    // Scribble over everything, then start a new run.
    GameManager::GameType = "TestDrive";
    GameManager::RaceTitle = "TEST DRIVE";
    GameManager::RaceDetail = "Be A Tester";
    GameManager::isGold = true;
    GameManager::GoldAmount = 2;
    GameManager::DontShow = true;
    GameManager::MissionName = "Mission4";
    CarActivatorRecord::PlayerIndex = 3;
    CarActivatorRecord::EnemyIndex = 5;
    LoadLevelRecord::LevelName = "DayTrack";
    // One call resets all three records: GameManager, CarActivatorRecord and LoadLevelRecord.
    ResetRaceSetup();

    EXPECT_EQ(GameManager::GameType, "Mission");
    EXPECT_EQ(GameManager::RaceTitle, "Knockout Race");
    EXPECT_EQ(GameManager::RaceDetail, "Be First!");
    EXPECT_EQ(CarActivatorRecord::PlayerIndex, 0);
    EXPECT_EQ(CarActivatorRecord::EnemyIndex, 0);
    EXPECT_EQ(LoadLevelRecord::LevelName, "");
    EXPECT_FALSE(GameManager::isGold);
    EXPECT_EQ(GameManager::GoldAmount, 0);
    EXPECT_FALSE(GameManager::DontShow);
    EXPECT_EQ(GameManager::MissionName, "");
}

TEST_F(RaceSetup, ScriptsReadAndWriteEveryFieldByName) {
    // The names must be registered before ScriptRecord can find them.
    RegisterRaceSetupForScripts();
    const std::vector<std::string> names = ScriptRecord::Names();
    // Scripts use the bare field name without its record, so the names of all three records share
    // one space and must not collide.
    for (const char* field : {"GameType",         "myBonus",       "MissionName", "MissionIndex",    "MissionTime",
                              "MissionTimeLabel", "RaceTitle",     "RaceDetail",  "RewardBluePrint", "BPCarName",
                              "BPDisplayName",    "AlreadyPlayed", "FromStory",   "isSeason",        "DeliveryHealth",
                              "EnemyPR",          "isGold",        "GoldAmount",  "isSeries",        "FromSeries",
                              "FromMultiplayer",  "DontShow",      "PlayerIndex", "EnemyIndex",      "LevelName"})
        EXPECT_TRUE(ScriptRecord::Has(field)) << field;

    EXPECT_TRUE(ScriptRecord::Set("GameType", Value("Delivery")));
    EXPECT_TRUE(ScriptRecord::Set("EnemyIndex", Value(4)));
    EXPECT_TRUE(ScriptRecord::Set("isGold", Value(true)));
    EXPECT_TRUE(ScriptRecord::Set("LevelName", Value("NightTrack")));
    EXPECT_EQ(GameManager::GameType, "Delivery");
    EXPECT_EQ(CarActivatorRecord::EnemyIndex, 4);
    EXPECT_TRUE(GameManager::isGold);
    EXPECT_EQ(LoadLevelRecord::LevelName, "NightTrack");

    // The other direction: a value written in C++ is seen by the next script read, so the binding
    // refers to the live field and not to a copy made at registration.
    GameManager::EnemyPR = 410;
    Value v;
    ASSERT_TRUE(ScriptRecord::Get("EnemyPR", v));
    EXPECT_TRUE(v.Equals(Value(410)));
    // A value of the wrong kind leaves the field alone.
    EXPECT_FALSE(ScriptRecord::Set("myBonus", Value("lots")));
    // Still the launch value, as nothing in this test has set the bonus before.
    EXPECT_EQ(GameManager::myBonus, 0);
}

// A value unlike the launch value of a field of each type.
template <class T>
T Scribble() {
    // With if constexpr the branches that do not fit T are dropped, otherwise returning a text for
    // a bool or a number would not compile. The reset check proves something only while a field's
    // launch value differs from what is returned here.
    if constexpr (std::is_same_v<T, std::string>)
        return "scribbled";
    else if constexpr (std::is_same_v<T, bool>)
        return true;
    else
        return 7;
}

// Every field of the tables: its name reaches that very field, and a reset brings back its launch value.
TEST_F(RaceSetup, EveryFieldIsBoundToItselfAndResetToItsLaunchValue) {
    RegisterRaceSetupForScripts();
// The order matters: write through the script name, read the C++ field, reset, read again. A name
// bound to the wrong field fails the first comparison, and a field left out of the reset fails the
// second. The cast type(launch) turns a literal into the field's own type, and the braces end each
// trace with its field.
#define SL_CHECK_FIELD(record, type, name, launch)                                    \
    {                                                                                 \
        SCOPED_TRACE(#name);                                                          \
        ASSERT_TRUE(ScriptRecord::Set(#name, ValueConv<type>::To(Scribble<type>()))); \
        EXPECT_EQ(record::name, Scribble<type>());                                    \
        ResetRaceSetup();                                                             \
        EXPECT_EQ(record::name, type(launch));                                        \
    }
// The tables call their argument with type, name and launch value. These three adapters add the
// record the table belongs to.
#define SL_CHECK_GAME_MANAGER(type, name, launch) SL_CHECK_FIELD(GameManager, type, name, launch)
#define SL_CHECK_CAR_ACTIVATOR(type, name, launch) SL_CHECK_FIELD(CarActivatorRecord, type, name, launch)
#define SL_CHECK_LOAD_LEVEL(type, name, launch) SL_CHECK_FIELD(LoadLevelRecord, type, name, launch)
    // Each table expands to one checking block per field, all inside this one test, so a failed
    // ASSERT ends the checks for the fields after it.
    SL_GAME_MANAGER_FIELDS(SL_CHECK_GAME_MANAGER)
    SL_CAR_ACTIVATOR_FIELDS(SL_CHECK_CAR_ACTIVATOR)
    SL_LOAD_LEVEL_FIELDS(SL_CHECK_LOAD_LEVEL)
#undef SL_CHECK_GAME_MANAGER
#undef SL_CHECK_CAR_ACTIVATOR
#undef SL_CHECK_LOAD_LEVEL
#undef SL_CHECK_FIELD
}

}  // namespace
}  // namespace sl
