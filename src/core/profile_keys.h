#pragma once

#include <string>
#include <string_view>

// Every key the game stores. Fixed keys are named constants; keys that carry a car, a part, a season,
// a prestige or a mission are built by the functions below, always by plain concatenation without
// separators and with numbers in decimal without leading zeros ("ZR3" "Rim" 2 is "ZR3Rim2"). Game code
// builds keys only through this file, so a typo cannot silently start a second key.
namespace sl::keys {

// ---- ProfileStore: currencies (int) ----
inline constexpr std::string_view kMoney = "Money";
inline constexpr std::string_view kGold = "Gold";
inline constexpr std::string_view kToken = "Token";
inline constexpr std::string_view kModPoints = "ModPoints";

// ---- Start-up, first run and tutorials ----
inline constexpr std::string_view kGameStarted = "GameStarted";                // int
inline constexpr std::string_view kWelcome = "Welcome";                        // "Done"
inline constexpr std::string_view kFirstRun = "FirstRun";                      // "Done"
inline constexpr std::string_view kShowTut = "ShowTut";                        // "Done"
inline constexpr std::string_view kRaceFinished = "RaceFinished";              // "Yes": a race was seen through
inline constexpr std::string_view kControlsShown = "ControlsShown";            // "Yes"
inline constexpr std::string_view kButtonIntstruction = "ButtonIntstruction";  // "Shown"
inline constexpr std::string_view kTiltIntstruction = "TiltIntstruction";      // "Shown"

// ---- Garage and career progress ----
inline constexpr std::string_view kSelectedIndex = "SelectedIndex";                // int
inline constexpr std::string_view kCurrentMission = "CurrentMission";              // int
inline constexpr std::string_view kCurrentSeriesMission = "CurrentSeriesMission";  // int, + prestige string
inline constexpr std::string_view kPrestige = "Prestige";                          // string: the prestige string
inline constexpr std::string_view kPrestigeCount = "PrestigeCount";                // int
inline constexpr std::string_view kMissionTime = "MissionTime";                    // int, milliseconds
inline constexpr std::string_view kTrialTime = "TrialTime";                        // int, milliseconds

// ---- Seasons ----
inline constexpr std::string_view kSeasonActivated = "SeasonActivated";    // "Yes"
inline constexpr std::string_view kSeasonCompleted = "SeasonCompleted";    // "Yes"
inline constexpr std::string_view kCurrentPoints = "CurrentPoints";        // int
inline constexpr std::string_view kTotalPoints = "TotalPoints";            // int
inline constexpr std::string_view kLastPoints = "LastPoints";              // int
inline constexpr std::string_view kPointsToNextRank = "PointsToNextRank";  // int
inline constexpr std::string_view kCurrentRank = "CurrentRank";            // int
inline constexpr std::string_view kSliderVal = "SliderVal";                // float

// ---- Online profile, ads and timed rewards ----
inline constexpr std::string_view kUsername = "Username";          // string
inline constexpr std::string_view kEmailID = "EmailID";            // string
inline constexpr std::string_view kAdCount = "AdCount";            // int
inline constexpr std::string_view kGoldRewarded = "GoldRewarded";  // int
inline constexpr std::string_view kPreviousDay = "PreviousDay";    // string: decimal 64-bit date

// ---- Settings ----
inline constexpr std::string_view kQuality = "Quality";    // "High", "Medium", "Low"
inline constexpr std::string_view kControls = "Controls";  // "Button", "Tilt"
// The game's own addition: the master volume of the settings slider (float 0..1; absent means 1).
inline constexpr std::string_view kMasterVolume = "MasterVolume";
// The game's own additions: the shift bands in the colour-blind palette (int 1/0; absent means 0) and
// a beep where the perfect band starts (int 1/0; absent means 0).
inline constexpr std::string_view kColourBlindBands = "ColourBlindBands";
inline constexpr std::string_view kPerfectBandSound = "PerfectBandSound";

// ---- Per-car suffixes (car name + suffix); the bare car name holds "Locked" / "Unlocked" ----
inline constexpr std::string_view kBuild = "Build";                      // "Built"
inline constexpr std::string_view kBluePrints = "BluePrints";            // int
inline constexpr std::string_view kTotalBluePrints = "TotalBluePrints";  // int
inline constexpr std::string_view kCarPR = "CarPR";                      // int
inline constexpr std::string_view kTopSpeed = "TopSpeed";                // int
inline constexpr std::string_view kAccel = "Accel";                      // int
inline constexpr std::string_view kNitro = "Nitro";                      // int
inline constexpr std::string_view kCarStars = "CarStars";                // int
inline constexpr std::string_view kEngineLvl = "EngineLvl";              // int 0..2
inline constexpr std::string_view kGearLvl = "GearLvl";
inline constexpr std::string_view kECULvl = "ECULvl";
inline constexpr std::string_view kTurboLvl = "TurboLvl";
inline constexpr std::string_view kWheelLvl = "WheelLvl";
inline constexpr std::string_view kNitroLvl = "NitroLvl";
inline constexpr std::string_view kEngineStars = "EngineStars";  // int
inline constexpr std::string_view kGearBoxStars = "GearBoxStars";
inline constexpr std::string_view kECUStars = "ECUStars";
inline constexpr std::string_view kWheelsStars = "WheelsStars";
inline constexpr std::string_view kNitroStars = "NitroStars";
inline constexpr std::string_view kTurboStars = "TurboStars";
inline constexpr std::string_view kLease = "Lease";                    // int
inline constexpr std::string_view kBodyPaintIndex = "BodyPaintIndex";  // int
inline constexpr std::string_view kRimPaintIndex = "RimPaintIndex";    // int
inline constexpr std::string_view kBodyMatte = "BodyMatte";            // int 1/0
inline constexpr std::string_view kRimMatte = "RimMatte";              // int 1/0
inline constexpr std::string_view kRimIndex = "RimIndex";              // int: fitted part of each kind
inline constexpr std::string_view kHeadlightIndex = "HeadlightIndex";
inline constexpr std::string_view kScoopIndex = "ScoopIndex";
inline constexpr std::string_view kRSpoilerIndex = "RSpoilerIndex";
inline constexpr std::string_view kBodyKitIndex = "BodyKitIndex";
inline constexpr std::string_view kSpoilerIndex = "SpoilerIndex";
inline constexpr std::string_view kHoodIndex = "HoodIndex";
inline constexpr std::string_view kHasBodyKit = "HasBodyKit";  // "Yes" / "No"
// The game's own additions, per car: the last ten drag time slips (string: a JSON array of slip
// objects, newest first; what a slip holds is in src/drag/time_slip.h), and the best quarter-mile
// elapsed time on each strip (car + "BestQuarter" + the strip's scene name, float seconds).
inline constexpr std::string_view kTimeSlips = "TimeSlips";
inline constexpr std::string_view kBestQuarter = "BestQuarter";

// ---- Part kinds (car name + kind + index holds "Locked" / "Unlocked") ----
inline constexpr std::string_view kRim = "Rim";
inline constexpr std::string_view kHeadlight = "Headlight";
inline constexpr std::string_view kScoop = "Scoop";
inline constexpr std::string_view kRSpoiler = "RSpoiler";
inline constexpr std::string_view kBodyKit = "BodyKit";
inline constexpr std::string_view kSpoiler = "Spoiler";
inline constexpr std::string_view kHood = "Hood";

// ---- Season key parts ----
inline constexpr std::string_view kSeason = "Season";
inline constexpr std::string_view kTier = "Tier";

// ---- The starter car ----
inline constexpr std::string_view kStarterCar = "ZR3";
inline constexpr int kStarterCarBluePrints = 3;

// ---- PlainPrefs ----
inline constexpr std::string_view kPhysicsType = "PhysicsType";        // "Racing" / "Arcade"
inline constexpr std::string_view kPauseAd = "PauseAd";                // int 0/1
inline constexpr std::string_view kMultiplayerAds = "MultiplayerAds";  // int 0/1

// ---- Stored flag words ----
inline constexpr std::string_view kYes = "Yes";
inline constexpr std::string_view kNo = "No";
inline constexpr std::string_view kLocked = "Locked";
inline constexpr std::string_view kUnlocked = "Unlocked";
inline constexpr std::string_view kBuilt = "Built";
inline constexpr std::string_view kWin = "Win";
inline constexpr std::string_view kDone = "Done";
inline constexpr std::string_view kShown = "Shown";
inline constexpr std::string_view kPurchased = "Purchased";

// The car's own lock state lives under its bare name.
std::string CarKey(std::string_view carName);
// Car name + suffix: CarKey("ZR3", kEngineLvl) is "ZR3EngineLvl".
std::string CarKey(std::string_view carName, std::string_view suffix);
// Car name + part kind + index: PartKey("ZR3", kRim, 2) is "ZR3Rim2".
std::string PartKey(std::string_view carName, std::string_view partKind, int index);
// "Season" N: "Locked" / "Purchased".
std::string SeasonKey(int season);
// "Season" N "Tier": the season's current tier.
std::string SeasonTierKey(int season);
// "Season" N "Tier" T: "Done" once that tier's reward was taken.
std::string SeasonTierKey(int season, int tier);
// The prestige string for a prestige count: "Prestige" + count ("Prestige1"). With no prestige taken
// the game uses the empty string instead, which is what an absent "Prestige" key reads as.
std::string PrestigeString(int prestigeCount);
// The prestige string in force: the stored "Prestige", or empty before the first prestige.
std::string CurrentPrestigeString();
// A fixed word followed by the current prestige string: PrestigeKey(kCurrentSeriesMission, "") is
// "CurrentSeriesMission", with "Prestige1" it is "CurrentSeriesMissionPrestige1".
std::string PrestigeKey(std::string_view word, std::string_view prestigeString);
// A mission's won mark, optionally in a prestige: MissionKey("Series3", "Prestige1") is
// "Series3Prestige1".
std::string MissionKey(std::string_view missionName, std::string_view prestigeString = {});

// The type every fixed key of either store holds, for tools that check a save by hand. Keys built from
// authored names (cars, missions) are not fixed and answer false.
enum class KeyStore { Profile, Plain };
enum class KeyType { Int, Float, String };
bool FixedKeyType(KeyStore store, std::string_view key, KeyType& out);
// Whether the plain store may hold this key at all (it holds exactly its three keys).
bool IsPlainKey(std::string_view key);

}  // namespace sl::keys
