/*
 * Checks the rules that callers of ProfileStore and PlainPrefs rely on, with both switched to
 * memory so no disk file takes part. The tests write through the static setters and read back
 * through HasKey and the typed getters, covering absence, key case, value range, type conflicts
 * and the separation of the two stores. Refused writes are observed through the Log sink as well
 * as through the value that stays behind.
 */
#include "platform/core/log.h"
#include "platform/prefs/profile_store.h"

#include <gtest/gtest.h>

namespace sl {
namespace {

class StoreRules : public ::testing::Test {
protected:
    // Both stores and the log are reached through static calls, so values and lines from an
    // earlier test would otherwise still be there. The absence checks and the Log::Contains checks
    // depend on this clean start.
    void SetUp() override {
        ProfileStore::UseInMemory();
        PlainPrefs::UseInMemory();
        Log::ClearSink();
    }
};

TEST_F(StoreRules, AbsentKeysReadAsZeroEmptyAndZeroPointZero) {
    EXPECT_FALSE(ProfileStore::HasKey("Money"));
    EXPECT_EQ(ProfileStore::GetInt("Money"), 0);
    EXPECT_EQ(ProfileStore::GetString("Welcome"), "");
    EXPECT_EQ(ProfileStore::GetFloat("SliderVal"), 0.0f);
    EXPECT_FALSE(PlainPrefs::HasKey("PauseAd"));
    EXPECT_EQ(PlainPrefs::GetInt("PauseAd"), 0);
    EXPECT_EQ(PlainPrefs::GetString("PhysicsType"), "");
}

TEST_F(StoreRules, StoredZeroAndEmptyStringAreStillPresent) {
    // A getter answers 0 or "" for an absent key too, so HasKey alone tells a stored zero from
    // nothing stored.
    ProfileStore::SetInt("CurrentMission", 0);
    ProfileStore::SetString("EmailID", "");
    ProfileStore::SetFloat("SliderVal", 0.0f);
    EXPECT_TRUE(ProfileStore::HasKey("CurrentMission"));
    EXPECT_TRUE(ProfileStore::HasKey("EmailID"));
    EXPECT_TRUE(ProfileStore::HasKey("SliderVal"));
}

TEST_F(StoreRules, KeysAreCaseSensitive) {
    ProfileStore::SetInt("Money", 5);
    EXPECT_FALSE(ProfileStore::HasKey("money"));
    EXPECT_EQ(ProfileStore::GetInt("MONEY"), 0);
}

TEST_F(StoreRules, ValuesKeepTheirFullRange) {
    ProfileStore::SetInt("a", INT32_MIN);
    ProfileStore::SetInt("b", INT32_MAX);
    // This is the smallest normal float, negated. The exact comparison below fails if the value is
    // rounded or flushed to zero on the way.
    ProfileStore::SetFloat("c", -1.17549435e-38f);
    ProfileStore::SetString("d", "Zephra \xE2\x80\x94 ZR3 \xF0\x9F\x9A\x97");
    EXPECT_EQ(ProfileStore::GetInt("a"), INT32_MIN);
    EXPECT_EQ(ProfileStore::GetInt("b"), INT32_MAX);
    EXPECT_EQ(ProfileStore::GetFloat("c"), -1.17549435e-38f);
    EXPECT_EQ(ProfileStore::GetString("d"), "Zephra \xE2\x80\x94 ZR3 \xF0\x9F\x9A\x97");
}

TEST_F(StoreRules, WritingAnotherTypeIsRefusedLoudlyAndKeepsTheValue) {
    ProfileStore::SetInt("Money", 250);
    ProfileStore::SetString("Money", "lots");
    ProfileStore::SetFloat("Money", 1.5f);
    EXPECT_EQ(ProfileStore::GetInt("Money"), 250);
    // The message names the type already held first and the refused type second.
    EXPECT_TRUE(Log::Contains("\"Money\" holds int: refusing to store string"));
    EXPECT_TRUE(Log::Contains("\"Money\" holds int: refusing to store float"));
    // Reading it as another type answers absent rather than a reinterpretation.
    EXPECT_EQ(ProfileStore::GetString("Money"), "");
}

TEST_F(StoreRules, TheTwoStoresNeverShareAValue) {
    PlainPrefs::SetString("PhysicsType", "Arcade");
    ProfileStore::SetInt("PauseAd", 1);
    EXPECT_FALSE(ProfileStore::HasKey("PhysicsType"));
    EXPECT_FALSE(PlainPrefs::HasKey("PauseAd"));
    // Each store keeps its own type for a name.
    PlainPrefs::SetString("PauseAd", "x");
    EXPECT_EQ(PlainPrefs::GetString("PauseAd"), "x");
    EXPECT_EQ(ProfileStore::GetInt("PauseAd"), 1);
}

TEST_F(StoreRules, UseInMemoryStartsEmpty) {
    ProfileStore::SetInt("Money", 9);
    ProfileStore::UseInMemory();
    EXPECT_FALSE(ProfileStore::HasKey("Money"));
    EXPECT_TRUE(ProfileStore::IsInMemory());
}

}  // namespace
}  // namespace sl
