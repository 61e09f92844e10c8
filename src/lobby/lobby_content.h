#pragma once

#include "platform/core/content.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace sl {

class CarRoster;
class SetupMultiplayer;

// The online lobby's authored values, content/lobby.json: the race it sets up, the other drivers'
// names and, per car name, the range of the opponent's rating (from the first number up to but not
// including the second).
struct LobbyContent {
    std::string GameType = "Multiplayer";
    std::string RaceTitle = "ONLINE MATCH";
    std::string RaceDetail = "Beat The Other Driver";
    int myBonus = 0;
    bool isSeries = false;
    std::string LevelName = "NightTrack";  // the created game's track until one is chosen
    std::vector<std::string> EnemyNames;
    std::map<std::string, std::pair<int, int>> EnemyPR;

    // On an error nothing of `out` changes and `error` names the file and the field.
    static bool Read(const Json& doc, const std::string& file, LobbyContent& out, std::string& error);
    // content/lobby.json, read once; a broken file is logged and the built-in values are used.
    static const LobbyContent& Game();
};

// Fills the lobby's lists by car index from the roster and the content. A car the table leaves out
// meets opponents from 15 under to 20 over its stock rating.
void ApplyLobbyContent(SetupMultiplayer& lobby, const LobbyContent& content, const CarRoster& roster);

}  // namespace sl
