#pragma once

#include <string>

namespace sl {

// The country of the system's locale as two capital letters ("US", "DE"), or empty when the locale
// names none ("C", "POSIX"). On a desktop it is read from LC_ALL, LC_MEASUREMENT or LANG, in that
// order, as the C library does.
std::string SystemCountry();

// The country part of a locale name such as "en_US.UTF-8" or "pt-BR"; empty when there is none.
std::string CountryOfLocale(const std::string& locale);

// Whether road speeds in `country` are given in miles per hour.
bool CountryDrivesInMiles(const std::string& country);

}  // namespace sl
