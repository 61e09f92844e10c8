/*
 * Turns a season's JSON table into a checked SeasonContent, collecting problems as text instead of
 * stopping at the first. The season-wide fields are read first and must all hold; after that each
 * tier is parsed on its own, so a bad one costs only itself. LoadFile and Game leave the file
 * access to the shared content helpers.
 */
#include "career/season_content.h"

#include "career/content_table.h"
#include "core/car_roster.h"
#include "core/entry_reader.h"
#include "platform/core/log.h"

namespace sl {
namespace {

constexpr int kMaxAmount = 1000000;

// The tier is built in a local and copied to out at the very end, so a failed entry leaves out as
// it was.
bool ParseTier(const Json& entry, const std::string& where, int expectedTier, SeasonTierReward& out,
               std::vector<std::string>& errors) {
    EntryReader r(where, errors);
    if (!entry.is_object()) {
        errors.push_back(where + ": expected an object");
        return false;
    }
    SeasonTierReward t;
    t.MyTier = r.Int(entry, "Tier", "Tier", 1, SeasonContent::kTierCount);
    if (r.ok() && t.MyTier != expectedTier)
        r.Fail("Tier",
               "expected " + std::to_string(expectedTier) + " (tiers run in order), got " + std::to_string(t.MyTier));
    // A missing amount stays 0, which means the tier does not pay that kind; one that is present
    // must lie between 1 and kMaxAmount.
    auto amount = [&](const char* field, int& into) {
        if (entry.contains(field)) into = r.Int(entry, field, field, 1, kMaxAmount);
    };
    amount("ModPoints", t.myModPoints);
    amount("Token", t.myToken);
    amount("Money", t.myMoney);
    amount("Gold", t.myGold);
    if (entry.contains("BluePrints")) {
        const Json* bp = r.Object(entry, "BluePrints");
        if (bp) {
            t.CarName = r.String(*bp, "BluePrints.CarName", "CarName");
            if (!t.CarName.empty() && !CarRoster::Game().FindByName(t.CarName))
                r.Fail("BluePrints.CarName", "no car \"" + t.CarName + "\" in the roster");
            t.TotalBluePrints = r.Int(*bp, "BluePrints.TotalBluePrints", "TotalBluePrints", 1, 1000);
            t.RewardBluePrints = r.Int(*bp, "BluePrints.RewardBluePrints", "RewardBluePrints", 1, 1000);
        }
    }
    // Tested only while the reader is ok, so a tier whose single amount was malformed is not also
    // reported as paying nothing.
    if (r.ok() && !t.myModPoints && !t.myToken && !t.myMoney && !t.myGold && !t.RewardBluePrints) {
        errors.push_back(where + ": pays nothing: give it ModPoints, Token, Money, Gold or BluePrints");
        return false;
    }
    t.isLast = t.MyTier == SeasonContent::kTierCount;
    if (!r.ok()) return false;
    out = t;
    return true;
}

}  // namespace

bool SeasonContent::Parse(const Json& table, const std::string& label, SeasonContent& out,
                          std::vector<std::string>& errors) {
    size_t before = errors.size();
    EntryReader top(label + ": season", errors);
    if (!table.is_object()) {
        errors.push_back(label + ": expected an object");
        return false;
    }
    SeasonContent s;
    s.Season = top.Int(table, "Season", "Season", 1, 99);
    s.SeasonCost = top.Int(table, "SeasonCost", "SeasonCost", 0, kMaxAmount);
    s.PointsToNextRank = top.Int(table, "PointsToNextRank", "PointsToNextRank", 1, kMaxAmount);
    s.myDelay = top.Float(table, "Delay", "Delay", 0, 10);
    const Json* tiers = top.Get(table, "Tiers", "Tiers");
    if (tiers && (!tiers->is_array() || tiers->size() != kTierCount))
        top.Fail("Tiers", "expected a list of " + std::to_string(kTierCount) + " tiers");
    if (!top.ok()) return false;
    for (size_t i = 0; i < tiers->size(); ++i) {
        SeasonTierReward t;
        if (ParseTier((*tiers)[i], label + ": Tiers[" + std::to_string(i) + "]", static_cast<int>(i) + 1, t, errors))
            s.Tiers.push_back(t);
    }
    // A table with broken tiers is still handed over. If tier 12 fails, Tiers holds 29 entries and
    // index 11 is tier 13, so go by MyTier and not by position.
    out = std::move(s);
    // Compared with the count on entry, because errors may already hold problems from other
    // tables.
    return errors.size() == before;
}

bool SeasonContent::LoadFile(const std::string& path, const std::string& label, SeasonContent& out,
                             std::vector<std::string>& errors) {
    return content::LoadTable(path, label, out, errors);
}

const SeasonContent& SeasonContent::Game() {
    static const SeasonContent table = content::LoadGameTable<SeasonContent>("season1.json");
    return table;
}

}  // namespace sl
