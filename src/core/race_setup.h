#pragma once

#include <string>

namespace sl {

// The race setup record: what the garage chose for the next race, read by the race scenes, and the
// return flags the finish lines leave for the garage. Process-wide, never saved, starting from these
// values at every launch. A set-up path writes only its own fields, so whatever it leaves alone carries
// the previous race's value into the next one (a test drive after a gold mission still has isGold set).
inline constexpr const char* kDefaultGameType = "Mission";
inline constexpr const char* kDefaultRaceTitle = "Knockout Race";
inline constexpr const char* kDefaultRaceDetail = "Be First!";

// Each record's fields as one table of (type, name, launch value). The table declares the field,
// ResetRaceSetup puts it back to its launch value, and scripts reach it by its name; a new field is one
// new line here.
#define SL_GAME_MANAGER_FIELDS(X)                  \
    X(std::string, GameType, kDefaultGameType)     \
    X(int, myBonus, 0)                             \
    X(std::string, MissionName, "")                \
    X(int, MissionIndex, 0)                        \
    X(int, MissionTime, 0)                         \
    X(std::string, MissionTimeLabel, "")           \
    X(std::string, RaceTitle, kDefaultRaceTitle)   \
    X(std::string, RaceDetail, kDefaultRaceDetail) \
    X(bool, RewardBluePrint, false)                \
    X(std::string, BPCarName, "")                  \
    X(std::string, BPDisplayName, "")              \
    X(bool, AlreadyPlayed, false)                  \
    X(bool, FromStory, false)                      \
    X(bool, isSeason, false)                       \
    X(int, DeliveryHealth, 0)                      \
    X(int, EnemyPR, 0)                             \
    X(bool, isGold, false)                         \
    X(int, GoldAmount, 0)                          \
    X(bool, isSeries, false)                       \
    X(bool, FromSeries, false)                     \
    X(bool, FromMultiplayer, false)                \
    X(bool, DontShow, false)

// The car models the race scene switches on; CarActivator exposes them as its own fields.
#define SL_CAR_ACTIVATOR_FIELDS(X) \
    X(int, PlayerIndex, 0)         \
    X(int, EnemyIndex, 0)

// The scene the loading screen loads next; LoadLevel exposes it as its own field.
#define SL_LOAD_LEVEL_FIELDS(X) X(std::string, LevelName, "")

#define SL_RECORD_FIELD(type, name, launch) static inline type name = launch;
struct GameManager {
    SL_GAME_MANAGER_FIELDS(SL_RECORD_FIELD)
};
struct CarActivatorRecord {
    SL_CAR_ACTIVATOR_FIELDS(SL_RECORD_FIELD)
};
struct LoadLevelRecord {
    SL_LOAD_LEVEL_FIELDS(SL_RECORD_FIELD)
};
#undef SL_RECORD_FIELD

// The race types the readers of GameType test.
namespace game_type {
inline constexpr const char* kMission = "Mission";
inline constexpr const char* kTimeTrial = "TimeTrial";
inline constexpr const char* kDelivery = "Delivery";
inline constexpr const char* kMultiplayer = "Multiplayer";
inline constexpr const char* kWelcome = "Welcome";
inline constexpr const char* kTestDrive = "TestDrive";
// The game's own addition: a drag strip alone, for practice; it pays nothing and stores nothing.
inline constexpr const char* kPractice = "Practice";
}  // namespace game_type

// Puts every field back to its launch value: what a new run of the game starts from. For tests.
void ResetRaceSetup();

// Makes every field readable and writable by name from scenario scripts (`record GameType "Delivery"`).
void RegisterRaceSetupForScripts();

}  // namespace sl
