/*
 * Turns the settings document into an object and keeps one such object for the process. Read works
 * on a copy of what the caller passes in, so fields absent from the document keep the caller's
 * values. Get relies on this: it fills in defaults, loads the file over them and keeps the result
 * whether or not the load succeeded.
 */
#include "core/game_settings.h"

#include "platform/core/log.h"

#include <optional>

namespace sl {
namespace {
// Empty until the first Get or Override. A static inside a function is built on first call, so it
// is ready even for code running during static initialisation.
std::optional<GameSettings>& Current() {
    static std::optional<GameSettings> s;
    return s;
}

// Checks only the start and the absence of blanks, not the host. The comparison is case-sensitive,
// so a scheme in capitals is refused.
bool IsWebAddress(const std::string& url) {
    return (url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0) &&
           url.find_first_of(" \t\r\n") == std::string::npos;
}

// An absent field is a success that leaves `out` alone, so the caller's value serves as the
// default. A null is present and therefore an error.
bool ReadString(const Json& obj, const std::string& where, const char* field, std::string& out, std::string& error) {
    if (!obj.contains(field)) return true;
    if (!obj[field].is_string()) {
        error = where + field + ": expected a string";
        return false;
    }
    out = obj[field].get<std::string>();
    return true;
}

bool ReadUrl(const Json& obj, const std::string& where, const char* field, std::string& out, std::string& error) {
    if (!obj.contains(field)) return true;
    // Read into a local first, so a refused address never reaches `out`. An empty string is
    // refused as well, as it starts with neither scheme.
    std::string url;
    if (!ReadString(obj, where, field, url, error)) return false;
    if (!IsWebAddress(url)) {
        error = where + field + ": \"" + url + "\" is not an http or https address";
        return false;
    }
    out = url;
    return true;
}
}  // namespace

bool GameSettings::Read(const Json& doc, const std::string& file, GameSettings& out, std::string& error) {
    if (!doc.is_object()) {
        error = file + ": expected an object at the top";
        return false;
    }
    GameSettings s = out;
    if (doc.contains("Ads")) {
        const Json& ads = doc["Ads"];
        std::string where = file + ": Ads";
        if (!ads.is_object()) {
            error = where + ": expected an object";
            return false;
        }
        AdUnitSettings& a = s.Ads;
        // The targets point into the copy `s`, so stopping at the first bad field leaves `out`
        // untouched even when earlier ones were already stored.
        for (auto [field, target] : {std::pair{"FullScreenID", &a.FullScreenID},
                                     {"FullScreenTestID", &a.FullScreenTestID},
                                     {"AppOpenID", &a.AppOpenID},
                                     {"AppOpenTestID", &a.AppOpenTestID},
                                     {"RewardedID", &a.RewardedID},
                                     {"RewardedTestID", &a.RewardedTestID}})
            if (!ReadString(ads, where + ".", field, *target, error)) return false;
        if (ads.contains("TestAds")) {
            if (!ads["TestAds"].is_boolean()) {
                error = where + ".TestAds: expected true or false";
                return false;
            }
            a.TestAds = ads["TestAds"].get<bool>();
        }
    }
    if (doc.contains("HouseAds") && !ReadHouseAdsSettings(doc["HouseAds"], file + ": HouseAds", s.HouseAds, error))
        return false;
    if (!ReadUrl(doc, file + ": ", "ConnectivityProbeURL", s.ConnectivityProbeURL, error)) return false;
    if (!ReadUrl(doc, file + ": ", "InformationURL", s.InformationURL, error)) return false;
    // Reached only when every check has passed; this is the one place where the caller's object
    // changes.
    out = std::move(s);
    return true;
}

bool GameSettings::LoadFile(const std::string& path, GameSettings& out, std::string& error) {
    Json doc;
    if (!LoadJsonFile(path, doc, error)) return false;
    return Read(doc, path, out, error);
}

const GameSettings& GameSettings::Get() {
    auto& current = Current();
    if (!current) {
        GameSettings s;
        s.ConnectivityProbeURL = "https://example.com/";
        s.InformationURL = "https://en.wikipedia.org/wiki/Drag_racing";
        std::string error;
        if (!LoadFile(ContentPath("settings.json"), s, error)) Log::Error(error + " (using the built-in settings)");
        current = std::move(s);
    }
    return *current;
}

// Called before the first Get, this keeps the file from being read at all. Called later, it also
// changes what references already returned by Get show.
void GameSettings::Override(const GameSettings& settings) { Current() = settings; }

}  // namespace sl
