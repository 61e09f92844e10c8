#pragma once

#include "platform/core/content.h"

#include <string>
#include <vector>

namespace sl {

class CarRoster;
class MyMission;

inline constexpr const char* kStoryFile = "story.json";
// The story's missions fill twelve chapter pages.
inline constexpr int kChapterPages = 12;

// One story mission as the designers wrote it in content/story.json: what its button shows and what
// it puts into the race setup record.
struct StoryMission {
    int index = 0;
    std::string MissionName;
    std::string MissionTitle;
    std::string MissinDetails;
    std::string RaceType;
    std::string GameType;
    std::string LevelName;
    std::string RaceTitle;
    std::string RaceDetail;
    int EnemyCarIndex = 0;
    int EnemyPR = 0;
    int MissionReward = 0;
    bool isGold = false;
    int GoldAmount = 0;
    bool RewardBluePrint = false;
    std::string BPCarName;
    std::string BPDisplayName;
    int MissionTime = 0;
    std::string MissionTimeLabel;
    bool CarDelivery = false;
    int DeliveryIndex = 0;
    int DeliveryHealth = 0;
};

// The story: the chapter names and the missions in story order. A broken entry is left out with an
// error naming the file, the entry and the field; the others are kept.
class StoryBook {
public:
    static bool Parse(const Json& table, const std::string& label, const CarRoster& roster, StoryBook& out,
                      std::vector<std::string>& errors);
    static bool LoadFile(const std::string& path, const std::string& label, const CarRoster& roster, StoryBook& out,
                         std::vector<std::string>& errors);
    // The game's story from content/story.json, read once; errors go to the log.
    static const StoryBook& Game();

    const std::vector<StoryMission>& Missions() const { return missions_; }
    const std::vector<std::string>& Chapters() const { return chapters_; }
    // The chapter name of a page, or "" when there is none.
    std::string ChapterName(int page) const;

private:
    std::vector<StoryMission> missions_;
    std::vector<std::string> chapters_;
};

// Copies a mission's authored values onto its button.
void AuthorMission(MyMission& button, const StoryMission& mission);

}  // namespace sl
