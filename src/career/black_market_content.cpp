/*
 * Turns the black market's JSON table into prices and drop rules, with built-in values to fall
 * back on. Game loads the table once, and Parse starts from Defaults and replaces the prices and
 * each drop separately as they pass their checks. Errors are collected in a list, so one call can
 * report problems in several sections.
 */
#include "career/black_market_content.h"

#include "career/content_table.h"
#include "core/car_roster.h"
#include "core/entry_reader.h"
#include "platform/core/log.h"

namespace sl {
namespace {

// Builds the rules in a local copy and assigns out only when every check has passed, so a faulty
// drop leaves the caller's defaults whole instead of mixing old and new fields.
bool ParseDrop(const Json& table, const std::string& label, const char* name, SupplyDropRules& out,
               std::vector<std::string>& errors) {
    const std::string where = label + ": " + name;
    auto it = table.find(name);
    if (it == table.end() || !it->is_object()) {
        errors.push_back(where + ": expected an object");
        return false;
    }
    const Json& d = *it;
    EntryReader r(where, errors);
    SupplyDropRules rules;
    rules.Cards = r.Int(d, "Cards", "Cards", 1, 6);
    rules.ModOdds = r.Int(d, "ModOdds", "ModOdds", 1, 20);
    rules.BluePrintOdds = r.Int(d, "BluePrintOdds", "BluePrintOdds", 0, 20);
    rules.TokenOdds = r.Int(d, "TokenOdds", "TokenOdds", 0, 20);
    // Checked only if the earlier reads succeeded, so that a missing or bad field doesn't cause a
    // second, misleading error about the sum.
    if (r.ok() && rules.ModOdds + rules.BluePrintOdds + rules.TokenOdds != 20)
        r.Fail("TokenOdds", "the three odds make " +
                                std::to_string(rules.ModOdds + rules.BluePrintOdds + rules.TokenOdds) +
                                " in 20, expected 20");
    rules.ModPoints = r.Int(d, "ModPoints", "ModPoints", 1, 1000000);
    rules.Tokens = r.Int(d, "Tokens", "Tokens", 1, 1000);
    rules.TokenCap = r.Int(d, "TokenCap", "TokenCap", 1, 100000);
    rules.MaxBluePrints = r.Int(d, "MaxBluePrints", "MaxBluePrints", 1, 2);
    const Json* cars = r.Get(d, "BluePrintCars", "BluePrintCars");
    if (cars && (!cars->is_array() || cars->empty())) r.Fail("BluePrintCars", "expected a list of car indices");
    if (r.ok()) {
        for (size_t i = 0; i < cars->size(); ++i) {
            const Json& c = (*cars)[i];
            // The type is tested first because get<int>() throws on a string or a list. The index
            // must also exist in the car roster.
            if (!c.is_number_integer() || !CarRoster::Game().Find(c.get<int>())) {
                r.Fail("BluePrintCars[" + std::to_string(i) + "]", "no car at " + c.dump() + " in the roster");
                break;
            }
            rules.BluePrintCars.push_back(c.get<int>());
        }
    }
    if (!r.ok()) return false;
    out = rules;
    return true;
}

}  // namespace

BlackMarketContent BlackMarketContent::Defaults() {
    BlackMarketContent c;
    // The values follow the field order of SupplyDropRules. Here 8 + 7 + 5 makes 20, and for the
    // rare drop 4 + 12 + 4 does; ParseDrop doesn't check these, so an edit must keep the sum.
    c.Common = {3, 8, 7, 5, 1000, 3, 12, {6, 7, 8}, 1};
    c.Rare = {3, 4, 12, 4, 8000, 3, 20, {1, 2, 3, 4}, 2};
    return c;
}

bool BlackMarketContent::Parse(const Json& table, const std::string& label, BlackMarketContent& out,
                               std::vector<std::string>& errors) {
    // The list may already hold errors from elsewhere, so success is judged by whether it grew.
    size_t before = errors.size();
    BlackMarketContent c = Defaults();
    if (!table.is_object()) {
        errors.push_back(label + ": expected an object");
        out = c;
        return false;
    }
    EntryReader r(label + ": market", errors);
    int common = r.Int(table, "CommonPrice", "CommonPrice", 0, 100000000);
    int rare = r.Int(table, "RarePrice", "RarePrice", 0, 100000000);
    // The two prices are taken together or not at all.
    if (r.ok()) {
        c.CommonPrice = common;
        c.RarePrice = rare;
    }
    // The results are ignored on purpose: a failed drop has added to errors, which the last line
    // notices, and the other drop is still read.
    ParseDrop(table, label, "Common", c.Common, errors);
    ParseDrop(table, label, "Rare", c.Rare, errors);
    out = std::move(c);
    return errors.size() == before;
}

bool BlackMarketContent::LoadFile(const std::string& path, const std::string& label, BlackMarketContent& out,
                                  std::vector<std::string>& errors) {
    out = Defaults();
    return content::LoadTable(path, label, out, errors);
}

const BlackMarketContent& BlackMarketContent::Game() {
    // Loaded on the first call and kept for the life of the process, so later changes to the file
    // have no effect until a restart.
    static const BlackMarketContent table = content::LoadGameTable<BlackMarketContent>("black_market.json");
    return table;
}

}  // namespace sl
