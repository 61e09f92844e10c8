/*
 * Reads the lobby's settings from a JSON file, checks them and copies them into a
 * SetupMultiplayer. Read takes the fields one by one and stops at the first bad one with a message
 * naming the file and field. Game loads the content once and falls back to built-in values, and
 * ApplyLobbyContent joins the result with the car roster.
 */
#include "lobby/lobby_content.h"

#include "core/car_roster.h"
#include "lobby/setup_multiplayer.h"
#include "platform/core/log.h"

#include <optional>

namespace sl {
namespace {

// Returns false so that a reader can set the message and give up in one return statement.
bool Fail(std::string& error, const std::string& where, const std::string& why) {
    error = where + ": " + why;
    return false;
}

bool ReadNames(const Json& doc, const std::string& file, LobbyContent& c, std::string& error) {
    if (!doc.contains("EnemyNames")) return true;
    const Json& names = doc["EnemyNames"];
    if (!names.is_array() || names.empty()) return Fail(error, file + ": EnemyNames", "expected a list of names");
    // The file's list replaces the names already held instead of adding to them. An empty list was
    // refused above, so this can't end with no names.
    c.EnemyNames.clear();
    for (size_t i = 0; i < names.size(); ++i) {
        if (!names[i].is_string() || names[i].get<std::string>().empty())
            return Fail(error, file + ": EnemyNames[" + std::to_string(i) + "]", "expected a name");
        c.EnemyNames.push_back(names[i].get<std::string>());
    }
    return true;
}

bool ReadRatings(const Json& doc, const std::string& file, LobbyContent& c, std::string& error) {
    if (!doc.contains("EnemyPR")) return true;
    const Json& table = doc["EnemyPR"];
    if (!table.is_object()) return Fail(error, file + ": EnemyPR", "expected an object of car names");
    c.EnemyPR.clear();
    for (auto it = table.begin(); it != table.end(); ++it) {
        const Json& range = it.value();
        std::string where = file + ": EnemyPR." + it.key();
        if (!range.is_array() || range.size() != 2 || !range[0].is_number_integer() || !range[1].is_number_integer())
            return Fail(error, where, "expected two whole numbers");
        int lo = range[0].get<int>(), hi = range[1].get<int>();
        // The bounds must differ: 120 and 121 pass, while 120 and 120 are refused, as is a
        // negative first number.
        if (lo < 0 || hi <= lo) return Fail(error, where, "the second number must be above the first");
        c.EnemyPR[it.key()] = {lo, hi};
    }
    return true;
}

}  // namespace

bool LobbyContent::Read(const Json& doc, const std::string& file, LobbyContent& out, std::string& error) {
    if (!doc.is_object()) return Fail(error, file, "expected an object at the top");
    // Works on a copy, so a mistake in a late field such as EnemyPR leaves out wholly unchanged,
    // even if GameType was already read.
    LobbyContent c = out;
    for (auto [field, target] : {std::pair{"GameType", &c.GameType},
                                 {"RaceTitle", &c.RaceTitle},
                                 {"RaceDetail", &c.RaceDetail},
                                 {"LevelName", &c.LevelName}}) {
        // An absent field isn't an error; it keeps the value that out came in with.
        if (!doc.contains(field)) continue;
        if (!doc[field].is_string()) return Fail(error, file + ": " + field, "expected a string");
        *target = doc[field].get<std::string>();
    }
    if (doc.contains("myBonus")) {
        if (!doc["myBonus"].is_number_integer() || doc["myBonus"].get<int>() < 0)
            return Fail(error, file + ": myBonus", "expected a whole number, 0 or more");
        c.myBonus = doc["myBonus"].get<int>();
    }
    if (doc.contains("isSeries")) {
        if (!doc["isSeries"].is_boolean()) return Fail(error, file + ": isSeries", "expected true or false");
        c.isSeries = doc["isSeries"].get<bool>();
    }
    if (!ReadNames(doc, file, c, error) || !ReadRatings(doc, file, c, error)) return false;
    out = std::move(c);
    return true;
}

// The static is built on the first call and shared afterwards, so later edits to the file don't
// show while the program runs.
const LobbyContent& LobbyContent::Game() {
    static const LobbyContent content = [] {
        LobbyContent c;
        // Set before reading, so there is a name to use when the file fails or has no EnemyNames.
        c.EnemyNames = {"QuayRunner"};
        Json doc;
        std::string error, path = ContentPath("lobby.json");
        // Read runs only if the file loaded, and a failure of either step ends in the same log
        // line.
        if (!LoadJsonFile(path, doc, error) || !Read(doc, path, c, error))
            Log::Error(error + " (using the built-in lobby)");
        return c;
    }();
    return content;
}

void ApplyLobbyContent(SetupMultiplayer& lobby, const LobbyContent& content, const CarRoster& roster) {
    lobby.GameType = content.GameType;
    lobby.RaceTitle = content.RaceTitle;
    lobby.RaceDetail = content.RaceDetail;
    lobby.myBonus = content.myBonus;
    lobby.isSeries = content.isSeries;
    lobby.LevelName = content.LevelName;
    lobby.EnemyNames = content.EnemyNames;
    // The five per-car lists are cleared and refilled together, so one index means the same car in
    // each and applying content twice doesn't double them.
    lobby.CarNames.clear();
    lobby.CarDisplayNames.clear();
    lobby.CarSpriteNames.clear();
    lobby.EnemyStockPR.clear();
    lobby.EnemyLeastPR.clear();
    for (int i = 0; i < roster.Count(); ++i) {
        const RosterCar& car = *roster.Find(i);
        lobby.CarNames.push_back(car.CarName);
        lobby.CarDisplayNames.push_back(car.DisplayName);
        lobby.CarSpriteNames.push_back("Car_" + car.CarName);
        // Looked up by CarName, not DisplayName. An EnemyPR entry that matches no roster car has
        // no effect.
        auto it = content.EnemyPR.find(car.CarName);
        std::pair<int, int> range =
            it != content.EnemyPR.end() ? it->second : std::pair{car.StockPR - 15, car.StockPR + 20};
        // A car without an entry gets a range around its stock rating: a StockPR of 200 puts 185
        // in EnemyStockPR and 220 in EnemyLeastPR.
        lobby.EnemyStockPR.push_back(range.first);
        lobby.EnemyLeastPR.push_back(range.second);
    }
}

}  // namespace sl
