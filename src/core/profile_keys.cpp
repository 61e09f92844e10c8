/*
 * Composes the names under which values are stored and tells the value type of the fixed ones.
 * Names built from a car, part, season or mission are not in the tables, so a type lookup is meant
 * for the fixed keys alone. Saved data is found by these exact names: changing a piece or the
 * order of pieces cuts off what players have already stored.
 */
#include "core/profile_keys.h"

#include "platform/prefs/profile_store.h"

#include <array>
#include <initializer_list>
#include <utility>

namespace sl::keys {
namespace {

// Joins the parts with no separator. Adding up the lengths first lets the string reserve its space
// once. The views are used only during the call, so temporaries such as std::to_string results may
// be passed.
std::string Cat(std::initializer_list<std::string_view> parts) {
    size_t n = 0;
    for (auto p : parts) n += p.size();
    std::string out;
    out.reserve(n);
    for (auto p : parts) out.append(p);
    return out;
}

struct FixedKey {
    std::string_view key;
    KeyType type;
};

// The type matches how a key is read: kMoney is Int and goes through GetInt, kPrestige is String
// and goes through GetString. The array's length is deduced, so a new entry needs no count
// changed.
constexpr std::array kProfileFixed{
    FixedKey{kMoney, KeyType::Int},
    FixedKey{kGold, KeyType::Int},
    FixedKey{kToken, KeyType::Int},
    FixedKey{kModPoints, KeyType::Int},
    FixedKey{kGameStarted, KeyType::Int},
    FixedKey{kWelcome, KeyType::String},
    FixedKey{kFirstRun, KeyType::String},
    FixedKey{kShowTut, KeyType::String},
    FixedKey{kRaceFinished, KeyType::String},
    FixedKey{kControlsShown, KeyType::String},
    FixedKey{kButtonIntstruction, KeyType::String},
    FixedKey{kTiltIntstruction, KeyType::String},
    FixedKey{kSelectedIndex, KeyType::Int},
    FixedKey{kCurrentMission, KeyType::Int},
    FixedKey{kCurrentSeriesMission, KeyType::Int},
    FixedKey{kPrestige, KeyType::String},
    FixedKey{kPrestigeCount, KeyType::Int},
    FixedKey{kMissionTime, KeyType::Int},
    FixedKey{kTrialTime, KeyType::Int},
    FixedKey{kSeasonActivated, KeyType::String},
    FixedKey{kSeasonCompleted, KeyType::String},
    FixedKey{kCurrentPoints, KeyType::Int},
    FixedKey{kTotalPoints, KeyType::Int},
    FixedKey{kLastPoints, KeyType::Int},
    FixedKey{kPointsToNextRank, KeyType::Int},
    FixedKey{kCurrentRank, KeyType::Int},
    FixedKey{kSliderVal, KeyType::Float},
    FixedKey{kUsername, KeyType::String},
    FixedKey{kEmailID, KeyType::String},
    FixedKey{kAdCount, KeyType::Int},
    FixedKey{kGoldRewarded, KeyType::Int},
    FixedKey{kPreviousDay, KeyType::String},
    FixedKey{kQuality, KeyType::String},
    FixedKey{kControls, KeyType::String},
    FixedKey{kMasterVolume, KeyType::Float},
    FixedKey{kColourBlindBands, KeyType::Int},
    FixedKey{kPerfectBandSound, KeyType::Int},
};

// Membership of this table alone decides IsPlainKey.
constexpr std::array kPlainFixed{
    FixedKey{kPhysicsType, KeyType::String},
    FixedKey{kPauseAd, KeyType::Int},
    FixedKey{kMultiplayerAds, KeyType::Int},
};

// A linear search, templated on the length because the two tables differ in size. `out` is written
// only on a match.
template <size_t N>
bool Lookup(const std::array<FixedKey, N>& table, std::string_view key, KeyType& out) {
    for (const auto& f : table) {
        if (f.key == key) {
            out = f.type;
            return true;
        }
    }
    return false;
}

}  // namespace

std::string CarKey(std::string_view carName) { return std::string(carName); }
std::string CarKey(std::string_view carName, std::string_view suffix) { return Cat({carName, suffix}); }
// "Falcon", "Tyre" and 2 give "FalconTyre2". A part kind should not end in a digit: "P1" with 2
// and "P" with 12 would both end in "P12".
std::string PartKey(std::string_view carName, std::string_view partKind, int index) {
    return Cat({carName, partKind, std::to_string(index)});
}
std::string SeasonKey(int season) { return Cat({kSeason, std::to_string(season)}); }
// Stops after kTier with no number, so it is a different key from that of any numbered tier.
std::string SeasonTierKey(int season) { return Cat({kSeason, std::to_string(season), kTier}); }
std::string SeasonTierKey(int season, int tier) {
    return Cat({kSeason, std::to_string(season), kTier, std::to_string(tier)});
}
// kPrestige serves twice: as the prefix here and as the key that CurrentPrestigeString reads.
std::string PrestigeString(int prestigeCount) { return Cat({kPrestige, std::to_string(prestigeCount)}); }
std::string CurrentPrestigeString() { return ProfileStore::GetString(kPrestige); }
std::string PrestigeKey(std::string_view word, std::string_view prestigeString) { return Cat({word, prestigeString}); }
// With the prestige string at the end, one mission name gives a separate key for each prestige.
std::string MissionKey(std::string_view missionName, std::string_view prestigeString) {
    return Cat({missionName, prestigeString});
}

// Any store other than Profile is looked up in the plain table. On false, `out` keeps its old
// value.
bool FixedKeyType(KeyStore store, std::string_view key, KeyType& out) {
    return store == KeyStore::Profile ? Lookup(kProfileFixed, key, out) : Lookup(kPlainFixed, key, out);
}

bool IsPlainKey(std::string_view key) {
    KeyType t;
    return Lookup(kPlainFixed, key, t);
}

}  // namespace sl::keys
