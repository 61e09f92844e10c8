/*
 * Reads the story table into chapter names and missions, and copies a mission onto its menu
 * button. StoryBook::Parse checks the chapters, then passes each entry to ReadMission, which reads
 * the common fields before ReadRace settles the race type and track and ReadKind reads what that
 * type calls for. One EntryReader serves a whole entry, so a fault found by any of these helpers
 * rejects the mission. Game() loads the book on first use and sends the collected errors to the
 * log.
 */
#include "career/story_book.h"

#include "career/my_mission.h"
#include "core/car_roster.h"
#include "core/entry_reader.h"
#include "core/race_setup.h"
#include "platform/core/log.h"

#include <set>

namespace sl {
namespace {

const std::set<std::string> kDragStrips = {"DragTrack", "Runway", "Tunnel"};
const std::set<std::string> kStreetTracks = {"DayTrack", "NightTrack"};

// Reads a car index and checks that the roster has that car. The value comes back even when the
// check fails, so callers depend on the reader's ok() to reject the entry.
int CarIndex(EntryReader& r, const Json& e, const std::string& field, const CarRoster& roster) {
    int index = r.Int(e, field, field, 0, 1000);
    // ok() covers the whole entry so far: after any earlier fault the roster lookup is skipped.
    if (r.ok() && !roster.Find(index))
        r.Fail(field, "expected a car index of content/cars.json, got " + std::to_string(index));
    return index;
}

// Checks the type and the track together: a Mission may run on any of the five tracks, while
// TimeTrial and Delivery are refused on a drag strip. "Delivery" on "Runway" fails, "Mission" on
// "Runway" passes.
void ReadRace(EntryReader& r, const Json& e, StoryMission& m) {
    m.GameType = r.String(e, "GameType", "GameType");
    m.LevelName = r.String(e, "LevelName", "LevelName");
    const bool street = kStreetTracks.count(m.LevelName) > 0;
    if (!m.LevelName.empty() && !street && !kDragStrips.count(m.LevelName))
        r.Fail("LevelName", "expected DragTrack, Runway, Tunnel, DayTrack or NightTrack, got \"" + m.LevelName + "\"");
    // An empty type has nothing to compare, so the checks below are skipped.
    if (m.GameType.empty()) return;
    if (m.GameType != game_type::kMission && m.GameType != game_type::kTimeTrial && m.GameType != game_type::kDelivery)
        r.Fail("GameType", "expected Mission, TimeTrial or Delivery, got \"" + m.GameType + "\"");
    else if (m.GameType != game_type::kMission && kDragStrips.count(m.LevelName))
        r.Fail("GameType", m.GameType + " races only on DayTrack or NightTrack, not on " + m.LevelName);
}

// Must run after ReadRace, since m.GameType decides which fields are read here. Fields of a kind
// that does not apply keep their defaults.
void ReadKind(EntryReader& r, const Json& e, StoryMission& m, const CarRoster& roster) {
    if (m.GameType == game_type::kTimeTrial) {
        m.MissionTime = r.Int(e, "MissionTime", "MissionTime", 1000, 3600000);
        m.MissionTimeLabel = r.String(e, "MissionTimeLabel", "MissionTimeLabel");
    }
    m.CarDelivery = r.Bool(e, "CarDelivery", "CarDelivery", false);
    // The flag and the type must agree both ways: true on a TimeTrial gives the first message,
    // false on a Delivery the second.
    if (m.CarDelivery != (m.GameType == game_type::kDelivery))
        r.Fail("CarDelivery", m.CarDelivery ? "only a Delivery mission delivers a car" : "a Delivery needs it true");
    if (m.CarDelivery) {
        m.DeliveryIndex = CarIndex(r, e, "DeliveryIndex", roster);
        m.DeliveryHealth = r.Int(e, "DeliveryHealth", "DeliveryHealth", 1, 100);
    }
    m.isGold = r.Bool(e, "isGold", "isGold", false);
    if (m.isGold) m.GoldAmount = r.Int(e, "GoldAmount", "GoldAmount", 1, 100000);
    m.RewardBluePrint = r.Bool(e, "RewardBluePrint", "RewardBluePrint", false);
    // The blueprint car is named, not numbered, so it is looked up by CarName; the display name is
    // free text.
    if (m.RewardBluePrint) {
        m.BPCarName = r.String(e, "BPCarName", "BPCarName");
        if (!m.BPCarName.empty() && !roster.FindByName(m.BPCarName))
            r.Fail("BPCarName", "\"" + m.BPCarName + "\" is not a car of content/cars.json");
        m.BPDisplayName = r.String(e, "BPDisplayName", "BPDisplayName");
    }
}

bool ReadMission(const Json& e, size_t position, const std::string& label, const CarRoster& roster, StoryMission& m,
                 std::vector<std::string>& errors) {
    const std::string where = label + ": missions[" + std::to_string(position) + "]";
    if (!e.is_object()) {
        errors.push_back(where + ": expected an object");
        return false;
    }
    EntryReader r(where, errors);
    // Read first, so that the ok() below speaks for the index alone and a wrong position is
    // reported only for a number that was read properly.
    m.index = r.Int(e, "index", "index", 0, 1000);
    // Positions count from 0: the third entry of the list must carry index 2.
    if (r.ok() && m.index != static_cast<int>(position))
        r.Fail("index", "expected " + std::to_string(position) + " (missions are listed in story order), got " +
                            std::to_string(m.index));
    m.MissionName = r.String(e, "MissionName", "MissionName");
    m.MissionTitle = r.String(e, "MissionTitle", "MissionTitle");
    m.MissinDetails = r.String(e, "MissinDetails", "MissinDetails");
    m.RaceType = r.String(e, "RaceType", "RaceType");
    m.RaceTitle = r.String(e, "RaceTitle", "RaceTitle");
    m.RaceDetail = r.String(e, "RaceDetail", "RaceDetail");
    m.EnemyCarIndex = CarIndex(r, e, "EnemyCarIndex", roster);
    m.EnemyPR = r.Int(e, "EnemyPR", "EnemyPR", 1, 9999);
    m.MissionReward = r.Int(e, "MissionReward", "MissionReward", 0, 10000000);
    ReadRace(r, e, m);
    ReadKind(r, e, m, roster);
    return r.ok();
}

}  // namespace

bool StoryBook::Parse(const Json& table, const std::string& label, const CarRoster& roster, StoryBook& out,
                      std::vector<std::string>& errors) {
    // Clears the book first, so a reused one does not keep missions or chapters of an earlier
    // table.
    out.missions_.clear();
    out.chapters_.clear();
    const size_t before = errors.size();
    if (!table.is_object()) {
        errors.push_back(label + ": expected an object with chapters and missions");
        return false;
    }
    auto chapters = table.find("chapters");
    // A wrong chapter list is reported but does not stop the missions from being read. An entry
    // that is not a string becomes an empty name, which keeps the later chapters on their own
    // pages.
    if (chapters == table.end() || !chapters->is_array() || chapters->size() != kChapterPages)
        errors.push_back(label + ": chapters: expected " + std::to_string(kChapterPages) + " chapter names");
    else
        for (size_t i = 0; i < chapters->size(); ++i)
            out.chapters_.push_back((*chapters)[i].is_string() ? (*chapters)[i].get<std::string>() : "");
    auto it = table.find("missions");
    if (it == table.end() || !it->is_array()) {
        errors.push_back(label + ": missions: expected a list of missions");
        return false;
    }
    std::set<std::string> names;
    for (size_t i = 0; i < it->size(); ++i) {
        StoryMission m;
        // Skipping leaves a gap: if entry 3 is broken, missions_[3] holds the mission with index
        // 4. Code that needs a certain mission must go by its index field, not by its place in the
        // vector.
        if (!ReadMission((*it)[i], i, label, roster, m, errors)) continue;
        // Only missions that passed ReadMission claim a name, so a broken entry does not block a
        // later one with the same name.
        if (!names.insert(m.MissionName).second) {
            errors.push_back(label + ": missions[" + std::to_string(i) + "].MissionName: \"" + m.MissionName +
                             "\" is already the name of another mission");
            continue;
        }
        out.missions_.push_back(std::move(m));
    }
    // False means that something was reported, not that the book is empty: the good missions are
    // still in out.
    return errors.size() == before;
}

bool StoryBook::LoadFile(const std::string& path, const std::string& label, const CarRoster& roster, StoryBook& out,
                         std::vector<std::string>& errors) {
    Json table;
    std::string error;
    if (!LoadJsonFile(path, table, error)) {
        out.missions_.clear();
        errors.push_back(label + ": " + error);
        return false;
    }
    return Parse(table, label, roster, out, errors);
}

const StoryBook& StoryBook::Game() {
    // The static is built on the first call and shared by later ones. A faulty file does not stop
    // the game here: its errors are logged and whatever could be read is used.
    static const StoryBook book = [] {
        StoryBook b;
        std::vector<std::string> errors;
        LoadFile(ContentPath(kStoryFile), std::string("content/") + kStoryFile, CarRoster::Game(), b, errors);
        for (const auto& e : errors) Log::Error(e);
        return b;
    }();
    return book;
}

std::string StoryBook::ChapterName(int page) const {
    // Checks both ends, since a page may be negative or past a chapter list that stayed empty.
    return page >= 0 && page < static_cast<int>(chapters_.size()) ? chapters_[page] : std::string();
}

// Overwrites the button's values with every field of StoryMission, defaults included, so nothing
// from an earlier mission stays behind. A field added to StoryMission must be copied here too.
void AuthorMission(MyMission& b, const StoryMission& m) {
    b.myMissionIndex = m.index;
    b.MissionName = m.MissionName;
    b.MissionReward = m.MissionReward;
    b.EnemyCarIndex = m.EnemyCarIndex;
    b.GameType = m.GameType;
    b.MissionTitle = m.MissionTitle;
    b.MissinDetails = m.MissinDetails;
    b.RaceType = m.RaceType;
    b.RaceTitle = m.RaceTitle;
    b.RaceDetail = m.RaceDetail;
    b.CarDelivery = m.CarDelivery;
    b.DeliveryIndex = m.DeliveryIndex;
    b.DeliveryHealth = m.DeliveryHealth;
    b.RewardBluePrint = m.RewardBluePrint;
    b.BPCarName = m.BPCarName;
    b.BPDisplayName = m.BPDisplayName;
    b.MissionTime = m.MissionTime;
    b.MissionTimeLabel = m.MissionTimeLabel;
    b.LevelName = m.LevelName;
    b.EnemyPR = m.EnemyPR;
    b.isGold = m.isGold;
    b.GoldAmount = m.GoldAmount;
}

}  // namespace sl
