/*
 * Plays a scripted career one race at a time and tallies it by story chapter. RunCareerSim reads
 * the current mission from the profile, has the player tend the garage and race, then files the
 * outcome under the mission's chapter and copies the profile's balances into that report. The loop
 * ends when the story is finished, the race limit is reached, one mission is lost too often, or
 * the player reports a fault. RunCareerSim does not check its options, so ValidateCareerSim
 * belongs before it; FormatCareerSim turns the result into text afterwards.
 */
#include "scenes/career_sim.h"

#include "career/get_chapter_details.h"
#include "career/story_book.h"
#include "core/car_roster.h"
#include "core/profile_keys.h"
#include "platform/core/engine.h"
#include "platform/prefs/profile_store.h"
#include "scenes/career_player.h"

#include <algorithm>
#include <cstdio>

namespace sl {
namespace {

// Overwrites the report's balances instead of adding to them, so the latest call wins. It can
// therefore run after each race of a chapter and once more when the run ends.
void TakeStock(CareerChapterReport& c) {
    c.money = ProfileStore::GetInt(keys::kMoney);
    c.gold = ProfileStore::GetInt(keys::kGold);
    c.tokens = ProfileStore::GetInt(keys::kToken);
    c.modPoints = ProfileStore::GetInt(keys::kModPoints);
    // The same report is filled repeatedly; without the clear, a car would be listed once per
    // race.
    c.carsBuilt.clear();
    for (const RosterCar& car : CarRoster::Game().Cars())
        if (ProfileStore::GetString(keys::CarKey(car.CarName, keys::kBuild)) == keys::kBuilt)
            c.carsBuilt.push_back(car.CarName);
}

// Compares the mission's page with the last report only. With page 0 open, a mission on page 1
// marks page 0 completed and appends a report for page 1. The returned reference points into the
// vector and holds only until the next report is appended.
CareerChapterReport& ChapterOf(CareerSimResult& r, int mission) {
    const int page = GetChapterDetails::ChapterFor(mission);
    if (r.chapters.empty() || r.chapters.back().chapter != page) {
        if (!r.chapters.empty()) r.chapters.back().completed = true;
        CareerChapterReport c;
        c.chapter = page;
        c.name = StoryBook::Game().ChapterName(page);
        r.chapters.push_back(c);
    }
    return r.chapters.back();
}

std::string SoftLock(const CareerPlayer::Race& race, int attempts) {
    const auto& missions = StoryBook::Game().Missions();
    // A mission number past the end of the story gives null, which prints as "?" with PR 0.
    const StoryMission* m = race.mission < static_cast<int>(missions.size()) ? &missions[race.mission] : nullptr;
    const RosterCar* car = CarRoster::Game().Find(race.car);
    char line[320];
    std::snprintf(line, sizeof line,
                  "soft-lock at mission %d \"%s\": lost %d times in a row in the %s (PR %d) against PR %d",
                  race.mission, m ? m->MissionTitle.c_str() : "?", attempts, car ? car->DisplayName.c_str() : "?",
                  race.carPR, m ? m->EnemyPR : 0);
    return line;
}

}  // namespace

// Returns the first problem found, or an empty string when the run can start.
std::string ValidateCareerSim(const CareerSimOptions& o) {
    if (o.skill != "perfect" && o.skill != "good" && o.skill != "sloppy")
        return "--skill must be perfect, good or sloppy";
    if (o.maxRaces < 0) return "--max-races must be 0 (the whole story) or more";
    if (o.maxAttempts < 1) return "a mission needs at least one attempt";
    if (CarRoster::Game().Count() == 0) return "the car roster could not be read";
    if (StoryBook::Game().Missions().empty()) return "the story could not be read";
    for (const char* scene : {"Garage", "Loading", "DragTrack", "DayTrack"})
        if (!SceneRegistry::Has(scene)) return std::string("the scene \"") + scene + "\" is not built into this game";
    return {};
}

CareerSimResult RunCareerSim(const CareerSimOptions& o) {
    CareerSimResult r;
    const int storyLength = static_cast<int>(StoryBook::Game().Missions().size());
    {
        // The profile is read for the result inside this block, while the player still exists.
        CareerPlayer player(o);
        int attempts = 0, lastMission = -1;
        bool ok = player.OpenGarage();
        while (ok) {
            const int mission = ProfileStore::GetInt(keys::kCurrentMission);
            if (mission >= storyLength) {
                r.storyDone = true;
                r.stop = "the story is finished";
                break;
            }
            // Tested after the end of the story, so a story won on the last allowed race is
            // reported as finished, not as cut short.
            if (o.maxRaces > 0 && r.races >= o.maxRaces) {
                r.stop = "stopped after " + std::to_string(r.races) + " races";
                break;
            }
            // A failed step leaves the loop with ok false, which is how the code below tells a
            // stuck player from the other stops.
            if (!(ok = player.ManageGarage())) break;
            CareerPlayer::Race race;
            if (!(ok = player.RaceNextMission(race))) break;
            // Counts races in a row on one mission: two losses and then a win give 1, 2, 3. The
            // win is counted in mostAttempts before the counter is reset.
            attempts = race.mission == lastMission ? attempts + 1 : 1;
            lastMission = race.mission;
            CareerChapterReport& chapter = ChapterOf(r, race.mission);
            ++r.races;
            ++chapter.races;
            chapter.mostAttempts = std::max(chapter.mostAttempts, attempts);
            if (race.won) {
                ++r.wins;
                ++chapter.wins;
                attempts = 0;
                lastMission = -1;
            }
            // Taken before the next garage visit, so a chapter that is left keeps its balances as
            // they were before the spending that follows its last race.
            TakeStock(chapter);
            if (!race.won && attempts >= o.maxAttempts) {
                r.softLock = true;
                r.stop = SoftLock(race, attempts);
                break;
            }
        }
        if (!ok) {
            r.stuck = true;
            r.stop = "the player got stuck: " + player.Fault();
        }
        r.simulatedSeconds = player.Simulated();
        r.missionsWon = ProfileStore::GetInt(keys::kCurrentMission);
        // ChapterOf closes a chapter only when another begins, so the story's last one is closed
        // here.
        if (r.storyDone && !r.chapters.empty()) r.chapters.back().completed = true;
        if (!r.chapters.empty()) TakeStock(r.chapters.back());
        r.seasonPass = ProfileStore::GetString("Season1") == "Purchased";
        r.seasonRank = ProfileStore::GetInt("CurrentRank");
    }
    return r;
}

std::string FormatCareerSim(const CareerSimOptions& o, const CareerSimResult& r) {
    std::string out;
    char line[512];
    std::snprintf(line, sizeof line, "career: a %s player from seed %llu\n", o.skill.c_str(),
                  static_cast<unsigned long long>(o.seed));
    out += line;
    out += "chapter                 races  wins  rate  worst    money  gold  tokens  mod pts  cars built\n";
    for (const CareerChapterReport& c : r.chapters) {
        std::string cars;
        for (const std::string& name : c.carsBuilt) cars += (cars.empty() ? "" : " ") + name;
        // Pages count from 0 and are printed from 1; a star marks a chapter that was not
        // completed.
        const std::string title = std::to_string(c.chapter + 1) + " " + c.name + (c.completed ? "" : " *");
        std::snprintf(line, sizeof line, "%-22s  %5d  %4d  %3.0f%%  %5d  %7d  %4d  %6d  %7d  %s\n", title.c_str(),
                      c.races, c.wins, c.races ? 100.0 * c.wins / c.races : 0.0, c.mostAttempts, c.money, c.gold,
                      c.tokens, c.modPoints, cars.c_str());
        out += line;
    }
    std::snprintf(line, sizeof line,
                  "%d races, %d won (%.0f%%), %d missions of the story won; season pass %s, rank %d; %.0f s of game "
                  "time\n",
                  r.races, r.wins, r.races ? 100.0 * r.wins / r.races : 0.0, r.missionsWon,
                  r.seasonPass ? "bought" : "not bought", r.seasonRank, r.simulatedSeconds);
    out += line;
    out += r.stop + "\n";
    return out;
}

}  // namespace sl
