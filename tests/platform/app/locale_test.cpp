/*
 * Checks how a country code is cut from a locale name, which countries measure roads in miles, and
 * how the environment decides the system country.
 */
#include "platform/app/locale.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace sl {
namespace {

TEST(Locale, TheCountryOfALocaleName) {
    struct Case {
        const char* locale;
        const char* country;
    } cases[] = {{"en_US.UTF-8", "US"}, {"en_GB", "GB"}, {"de_DE@euro", "DE"}, {"pt-br", "BR"}, {"C", ""},
                 {"POSIX", ""},         {"C.UTF-8", ""}, {"es_419", ""}};
    for (const Case& c : cases) EXPECT_EQ(CountryOfLocale(c.locale), c.country) << c.locale;
}

TEST(Locale, RoadsInMilesWhereTheCountryMeasuresThem) {
    for (const char* miles : {"US", "GB", "LR", "MM", "PR"}) EXPECT_TRUE(CountryDrivesInMiles(miles)) << miles;
    for (const char* km : {"DE", "FR", "CA", "AU", "IN", ""}) EXPECT_FALSE(CountryDrivesInMiles(km)) << km;
}

TEST(Locale, TheSystemCountryFollowsTheLocaleVariablesInTheirOrder) {
    // Set but empty, LC_ALL must be passed over: LC_MEASUREMENT then gives US, ahead of the FR in
    // LANG.
    setenv("LC_ALL", "", 1);
    setenv("LC_MEASUREMENT", "en_US.UTF-8", 1);
    setenv("LANG", "fr_FR.UTF-8", 1);
    EXPECT_EQ(SystemCountry(), "US");
    setenv("LC_ALL", "en_GB.UTF-8", 1);
    EXPECT_EQ(SystemCountry(), "GB");
    // With both stronger variables gone, LANG decides; with that gone too, the country is empty.
    unsetenv("LC_ALL");
    unsetenv("LC_MEASUREMENT");
    EXPECT_EQ(SystemCountry(), "FR");
    unsetenv("LANG");
    EXPECT_EQ(SystemCountry(), "");
}

}  // namespace
}  // namespace sl
