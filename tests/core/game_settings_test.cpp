/*
 * Loads the shipped settings, feeds damaged ones to GameSettings::Read, and checks the choice
 * between live and test ad units. Read reports through an error string and its return value, and
 * must leave the settings passed in as they were when it fails.
 */
#include "core/game_settings.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace sl {
namespace {

TEST(GameSettingsTest, ShippedFileIsCompleteAndSafe) {
    GameSettings s;
    std::string error;
    ASSERT_TRUE(GameSettings::LoadFile(ContentPath("settings.json"), s, error)) << error;
    for (const std::string* id : {&s.Ads.FullScreenID, &s.Ads.FullScreenTestID, &s.Ads.AppOpenID, &s.Ads.AppOpenTestID,
                                  &s.Ads.RewardedID, &s.Ads.RewardedTestID})
        EXPECT_FALSE(id->empty());
    // A search from the end limited to position 0 matches only at the start, so this asks for the
    // https prefix.
    EXPECT_EQ(s.InformationURL.rfind("https://", 0), 0u);
    EXPECT_EQ(s.ConnectivityProbeURL.rfind("https://", 0), 0u);
    EXPECT_GE(s.HouseAds.creatives.size(), 3u);
    // Each test unit must also be on the house ads' own list of test units, so the two places in
    // the file have to be changed together.
    for (const std::string* test : {&s.Ads.FullScreenTestID, &s.Ads.AppOpenTestID, &s.Ads.RewardedTestID})
        EXPECT_NE(std::find(s.HouseAds.testAdUnitIds.begin(), s.HouseAds.testAdUnitIds.end(), *test),
                  s.HouseAds.testAdUnitIds.end())
            << *test << " shows as a test ad";
}

TEST(GameSettingsTest, BadEntriesAreNamedAndChangeNothing) {
    // The second case uses j as its raw string delimiter because its text contains a bracket
    // followed by a quote, which would end a plain raw string early.
    struct Case {
        const char* json;
        const char* error;
    } cases[] = {
        {R"({"InformationURL": "file:///etc/passwd"})",
         "settings.json: InformationURL: \"file:///etc/passwd\" is not an http"},
        {R"j({"ConnectivityProbeURL": "javascript:alert(1)"})j", "ConnectivityProbeURL"},
        {R"({"InformationURL": 7})", "InformationURL: expected a string"},
        {R"({"Ads": {"TestAds": "yes"}})", "settings.json: Ads.TestAds: expected true or false"},
        {R"({"Ads": {"FullScreenID": 12}})", "Ads.FullScreenID: expected a string"},
        {R"({"HouseAds": {"FillRate": -1}})", "HouseAds.FillRate"},
        {R"([])", "expected an object"},
    };
    for (const Case& c : cases) {
        GameSettings s;
        // A known value set beforehand; finding it afterwards shows that the failed read did not
        // overwrite it.
        s.InformationURL = "https://kept.example/";
        std::string error;
        EXPECT_FALSE(GameSettings::Read(Json::parse(c.json), "settings.json", s, error)) << c.json;
        // Several cases give only the field's name, so the text is searched for instead of
        // compared whole.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_EQ(s.InformationURL, "https://kept.example/");
    }
}

TEST(GameSettingsTest, TestAdsPicksTheTestUnit) {
    AdUnitSettings a;
    a.AppOpenID = "live";
    a.AppOpenTestID = "test";
    EXPECT_EQ(a.AppOpenUnit(), "live");
    // The flag was off until here, which is why the first check got the live unit; the choice is
    // made on each call, not when the IDs are set.
    a.TestAds = true;
    EXPECT_EQ(a.AppOpenUnit(), "test");
}

}  // namespace
}  // namespace sl
