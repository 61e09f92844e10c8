/*
 * Takes the country from the system's locale name and tells whether it gives road speeds in miles.
 */
#include "platform/app/locale.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <string_view>

namespace sl {

std::string CountryOfLocale(const std::string& locale) {
    size_t sep = locale.find_first_of("_-");
    if (sep == std::string::npos) return {};
    std::string country;
    for (size_t i = sep + 1; i < locale.size() && std::isalpha(static_cast<unsigned char>(locale[i])); ++i)
        country += static_cast<char>(std::toupper(static_cast<unsigned char>(locale[i])));
    // "en_US.UTF-8" collects "US" and stops at the dot. "zh-Hant-TW" collects "HANT", which is not
    // two letters, and gives an empty string.
    return country.size() == 2 ? country : std::string();
}

std::string SystemCountry() {
    for (const char* name : {"LC_ALL", "LC_MEASUREMENT", "LANG"}) {
        const char* value = std::getenv(name);
        // The first variable that is set and not empty decides, even if it names no country: with
        // LC_ALL=C, LANG is not consulted.
        if (value && *value) return CountryOfLocale(value);
    }
    return {};
}

bool CountryDrivesInMiles(const std::string& country) {
    // The United States and its territories, the United Kingdom and the Crown dependencies, Liberia
    // and Myanmar.
    static constexpr std::array<std::string_view, 12> kMiles = {"US", "PR", "GU", "VI", "AS", "MP",
                                                                "GB", "IM", "JE", "GG", "LR", "MM"};
    return std::find(kMiles.begin(), kMiles.end(), country) != kMiles.end();
}

}  // namespace sl
