/*
 * Turns the parsed series table into cards of missions and collects each problem as text in the
 * caller's error list. SeriesContent::Parse walks the cards in order and hands their missions to
 * ParseMission, while a running counter numbers the missions straight on from one card to the
 * next. The first card with a fault ends the walk, so the cards that are kept hold an unbroken run
 * of numbers from 0. Car names and car index limits are checked against CarRoster::Game(), so the
 * roster is loaded along the way.
 */
#include "career/series_content.h"

#include "career/content_table.h"
#include "core/car_roster.h"
#include "core/entry_reader.h"
#include "platform/core/log.h"

#include <algorithm>
#include <set>

namespace sl {
namespace {

const char* const kLevels[] = {"DragTrack", "Runway", "Tunnel", "DayTrack", "NightTrack"};
const char* const kTypes[] = {"Race", "Mission", "TimeTrial", "Delivery"};

// The array length is part of the parameter type: this overload takes the four race types and the
// next one the five levels. A list that changes length needs an overload of its new size.
bool OneOf(const std::string& s, const char* const (&list)[4]) {
    return std::find(std::begin(list), std::end(list), s) != std::end(list);
}
bool OneOf(const std::string& s, const char* const (&list)[5]) {
    return std::find(std::begin(list), std::end(list), s) != std::end(list);
}

// Fills one mission and reads on after a bad field, so one pass can report several faults of the
// same entry. On false, m may be half filled and must be dropped.
bool ParseMission(const Json& e, const std::string& where, SeriesMission& m, std::vector<std::string>& errors) {
    if (!e.is_object()) {
        errors.push_back(where + ": expected an object");
        return false;
    }
    EntryReader r(where, errors);
    const int cars = CarRoster::Game().Count();
    m.MissionName = r.String(e, "MissionName", "MissionName");
    m.RaceTitle = r.String(e, "RaceTitle", "RaceTitle");
    m.RaceDetail = r.String(e, "RaceDetail", "RaceDetail");
    m.LevelName = r.String(e, "LevelName", "LevelName");
    if (!m.LevelName.empty() && !OneOf(m.LevelName, kLevels))
        r.Fail("LevelName", "no race scene \"" + m.LevelName + "\"");
    // GameType is optional: without it the mission keeps the default "Race" from SeriesMission.
    if (e.contains("GameType")) {
        m.GameType = r.String(e, "GameType", "GameType");
        if (!m.GameType.empty() && !OneOf(m.GameType, kTypes))
            r.Fail("GameType", "no race type \"" + m.GameType + "\"");
    }
    m.MissionReward = r.Int(e, "MissionReward", "MissionReward", 0, 1000000);
    // Car indices run from 0 to the count less one; the max keeps the range at 0..0, not 0..-1,
    // when the roster is empty.
    m.EnemyCarIndex = r.Int(e, "EnemyCarIndex", "EnemyCarIndex", 0, std::max(0, cars - 1));
    m.EnemyPR = r.Int(e, "EnemyPR", "EnemyPR", 1, 5000);
    // There is no separate gold flag in the table: the presence of GoldAmount is what makes this a
    // gold mission.
    if (e.contains("GoldAmount")) {
        m.GoldAmount = r.Int(e, "GoldAmount", "GoldAmount", 1, 1000);
        m.isGold = true;
    }
    if (m.GameType == "Delivery") {
        m.CarDelivery = true;
        m.DeliveryIndex = r.Int(e, "DeliveryIndex", "DeliveryIndex", 0, std::max(0, cars - 1));
        m.DeliveryHealth = r.Int(e, "DeliveryHealth", "DeliveryHealth", 1, 100);
    }
    if (m.GameType == "TimeTrial") {
        m.MissionTime = r.Int(e, "MissionTime", "MissionTime", 1000, 600000);
        m.MissionTimeLabel = r.String(e, "MissionTimeLabel", "MissionTimeLabel");
    }
    return r.ok();
}

}  // namespace

bool SeriesContent::Parse(const Json& table, const std::string& label, SeriesContent& out,
                          std::vector<std::string>& errors) {
    // The caller's list may already hold errors, so success is judged by whether this call added
    // more.
    size_t before = errors.size();
    out.Cards.clear();
    auto it = table.is_object() ? table.find("Series") : table.end();
    if (!table.is_object() || it == table.end() || !it->is_array()) {
        errors.push_back(label + ": Series: expected a list of series cards");
        return false;
    }
    std::set<std::string> names;
    int next = 0;
    for (size_t c = 0; c < it->size(); ++c) {
        const Json& e = (*it)[c];
        const std::string where = label + ": Series[" + std::to_string(c) + "]";
        if (!e.is_object()) {
            errors.push_back(where + ": expected an object");
            break;
        }
        EntryReader r(where, errors);
        SeriesCard card;
        card.CarName = r.String(e, "CarName", "CarName");
        card.Title = r.String(e, "Title", "Title");
        const RosterCar* car = card.CarName.empty() ? nullptr : CarRoster::Game().FindByName(card.CarName);
        if (!card.CarName.empty() && !car) r.Fail("CarName", "no car \"" + card.CarName + "\" in the roster");
        const Json* missions = r.Get(e, "Missions", "Missions");
        if (missions && (!missions->is_array() || missions->empty())) r.Fail("Missions", "expected a list of missions");
        // Missions are read only when the card's own fields passed, because the code below uses
        // the roster car and the list through their pointers.
        bool ok = r.ok();
        if (ok) {
            card.PlayerIndex = car->index;
            card.DisplayName = car->DisplayName;
            for (size_t i = 0; i < missions->size(); ++i) {
                SeriesMission m;
                const std::string mw = where + ".Missions[" + std::to_string(i) + "]";
                // A bad mission condemns the card, but the loop goes on so that its other missions
                // are checked too.
                if (!ParseMission((*missions)[i], mw, m, errors)) {
                    ok = false;
                    continue;
                }
                // The set spans the whole table, so a name may not come back in a later card
                // either.
                if (!names.insert(m.MissionName).second) {
                    errors.push_back(mw + ".MissionName: \"" + m.MissionName + "\" is used twice");
                    ok = false;
                    continue;
                }
                // With next at 5 and two missions already in this card, the new one gets 5 + 2 =
                // 7.
                m.index = next + static_cast<int>(card.Missions.size());
                card.Missions.push_back(m);
            }
        }
        if (!ok) break;  // the series runs in order: nothing after a broken card can be numbered
        card.myStartIndex = next;
        // MyIndex is the number of the card's last mission: three missions from 5 give 5 + 3 - 1 =
        // 7, and the next card starts at 8.
        card.MyIndex = next + static_cast<int>(card.Missions.size()) - 1;
        next = card.MyIndex + 1;
        out.Cards.push_back(std::move(card));
    }
    return errors.size() == before;
}

bool SeriesContent::LoadFile(const std::string& path, const std::string& label, SeriesContent& out,
                             std::vector<std::string>& errors) {
    return content::LoadTable(path, label, out, errors);
}

const SeriesContent& SeriesContent::Game() {
    static const SeriesContent table = content::LoadGameTable<SeriesContent>("car_series.json");
    return table;
}

}  // namespace sl
