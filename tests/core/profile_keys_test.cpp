/*
 * Pins down the exact text of the keys that profile values are stored under, and the store and
 * type that belong to each fixed key. Composite keys are compared as plain strings without
 * touching a profile. The prestige suffix is the exception, as it is read from the profile, so its
 * test runs in a harness fixture. The last test asks the lookup about known and unknown keys in
 * both stores.
 */
#include "core/profile_keys.h"

#include "platform/prefs/profile_store.h"

#include "support/game_harness.h"
#include <gtest/gtest.h>

namespace sl {
namespace {

using namespace keys;

// Stored values are found by these strings, so a changed spelling would lose sight of what was
// saved before. The parts are simply joined: car "ZR3", part kHood and index 12 give "ZR3Hood12".
TEST(ProfileKeys, CompositeKeysAreConcatenatedWithoutSeparatorsOrLeadingZeros) {
    struct Case {
        std::string built, expected;
    };
    const Case cases[] = {
        {CarKey("ZR3"), "ZR3"},
        {CarKey("ZR3", kEngineLvl), "ZR3EngineLvl"},
        {CarKey(kStarterCar, kBluePrints), "ZR3BluePrints"},
        {CarKey("Vanta GT", kTotalBluePrints), "Vanta GTTotalBluePrints"},
        {PartKey("ZR3", kRim, 2), "ZR3Rim2"},
        {PartKey("ZR3", kRSpoiler, 0), "ZR3RSpoiler0"},
        {PartKey("ZR3", kHood, 12), "ZR3Hood12"},
        {SeasonKey(1), "Season1"},
        {SeasonTierKey(1), "Season1Tier"},
        {SeasonTierKey(2, 10), "Season2Tier10"},
        {PrestigeString(1), "Prestige1"},
        {PrestigeString(12), "Prestige12"},
        {PrestigeKey(kCurrentSeriesMission, ""), "CurrentSeriesMission"},
        {PrestigeKey(kCurrentSeriesMission, PrestigeString(3)), "CurrentSeriesMissionPrestige3"},
        {MissionKey("Mission7"), "Mission7"},
        {MissionKey("Series Night 4", PrestigeString(1)), "Series Night 4Prestige1"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.built, c.expected);
}

// Has a name of its own because GoogleTest does not allow TEST and TEST_F in one suite.
class ProfileKeysInAProfile : public test::GameTest {};

TEST_F(ProfileKeysInAProfile, TheCurrentPrestigeComesFromTheProfile) {
    // No prestige taken: the series counter lives under the bare word.
    EXPECT_EQ(PrestigeKey(kCurrentSeriesMission, CurrentPrestigeString()), "CurrentSeriesMission");
    // The profile holds the finished suffix "Prestige1", not a number, and it is appended to the
    // key as it stands.
    ProfileStore::SetString(kPrestige, PrestigeString(1));
    EXPECT_EQ(MissionKey("SeriesRace3", CurrentPrestigeString()), "SeriesRace3Prestige1");
    EXPECT_EQ(PrestigeKey(kCurrentSeriesMission, CurrentPrestigeString()), "CurrentSeriesMissionPrestige1");
}

TEST(ProfileKeys, FixedKeysKnowTheirStoreAndType) {
    struct Case {
        KeyStore store;
        std::string_view key;
        bool known;
        // Compared for known keys alone; in the other rows it is a filler.
        KeyType type;
    };
    const Case cases[] = {
        {KeyStore::Profile, kMoney, true, KeyType::Int},
        {KeyStore::Profile, kSliderVal, true, KeyType::Float},
        {KeyStore::Profile, kWelcome, true, KeyType::String},
        {KeyStore::Profile, kPrestige, true, KeyType::String},
        {KeyStore::Profile, kCurrentSeriesMission, true, KeyType::Int},
        {KeyStore::Profile, "ZR3EngineLvl", false, KeyType::Int},  // built from a car name
        {KeyStore::Profile, "money", false, KeyType::Int},         // keys are case-sensitive
        {KeyStore::Profile, kPhysicsType, false, KeyType::Int},    // a plain key
        {KeyStore::Plain, kPhysicsType, true, KeyType::String},
        {KeyStore::Plain, kPauseAd, true, KeyType::Int},
        {KeyStore::Plain, kMultiplayerAds, true, KeyType::Int},
        {KeyStore::Plain, kMoney, false, KeyType::Int},
    };
    for (const auto& c : cases) {
        // Starts as String, so an Int or Float row passes only if the lookup really writes the
        // type.
        KeyType t = KeyType::String;
        EXPECT_EQ(FixedKeyType(c.store, c.key, t), c.known) << c.key;
        if (c.known) {
            EXPECT_EQ(t, c.type) << c.key;
        }
    }
    EXPECT_TRUE(IsPlainKey("PauseAd"));
    // A key that is not in the plain table is answered with false.
    EXPECT_FALSE(IsPlainKey("Quality"));
}

}  // namespace
}  // namespace sl
