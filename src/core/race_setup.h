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

struct GameManager {
    static inline std::string GameType = kDefaultGameType;
    static inline int myBonus = 0;
    static inline std::string MissionName;
    static inline int MissionIndex = 0;
    static inline int MissionTime = 0;
    static inline std::string MissionTimeLabel;
    static inline std::string RaceTitle = kDefaultRaceTitle;
    static inline std::string RaceDetail = kDefaultRaceDetail;
    static inline bool RewardBluePrint = false;
    static inline std::string BPCarName;
    static inline std::string BPDisplayName;
    static inline bool AlreadyPlayed = false;
    static inline bool FromStory = false;
    static inline bool isSeason = false;
    static inline int DeliveryHealth = 0;
    static inline int EnemyPR = 0;
    static inline bool isGold = false;
    static inline int GoldAmount = 0;
    static inline bool isSeries = false;
    static inline bool FromSeries = false;
    static inline bool FromMultiplayer = false;
    static inline bool DontShow = false;
};

// The car models the race scene switches on; CarActivator exposes them as its own fields.
struct CarActivatorRecord {
    static inline int PlayerIndex = 0;
    static inline int EnemyIndex = 0;
};

// The scene the loading screen loads next; LoadLevel exposes it as its own field.
struct LoadLevelRecord {
    static inline std::string LevelName;
};

// The race types the readers of GameType test.
namespace game_type {
inline constexpr const char* kMission = "Mission";
inline constexpr const char* kTimeTrial = "TimeTrial";
inline constexpr const char* kDelivery = "Delivery";
inline constexpr const char* kMultiplayer = "Multiplayer";
inline constexpr const char* kWelcome = "Welcome";
inline constexpr const char* kTestDrive = "TestDrive";
}  // namespace game_type

// Puts every field back to its launch value: what a new run of the game starts from. For tests.
void ResetRaceSetup();

// Makes every field readable and writable by name from scenario scripts (`record GameType "Delivery"`).
void RegisterRaceSetupForScripts();

}  // namespace sl
