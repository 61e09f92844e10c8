#pragma once

#include "platform/core/content.h"

#include <string>
#include <vector>

namespace sl {

// What one kind of supply drop can pay: out of twenty, the odds of the mod points, the blueprint and
// the token faces, and their amounts.
struct SupplyDropRules {
    int Cards = 3;          // face-down cards laid out per purchase
    int ModOdds = 0;        // in 20
    int BluePrintOdds = 0;  // in 20
    int TokenOdds = 0;      // in 20; the three make 20
    int ModPoints = 0;
    int Tokens = 0;
    int TokenCap = 0;                // no tokens once the balance has this many
    std::vector<int> BluePrintCars;  // car indices a blueprint is drawn from
    int MaxBluePrints = 1;           // 1 or 2 per card
};

// The black market's two drops, read from content/black_market.json.
struct BlackMarketContent {
    int CommonPrice = 10500;  // "Money"
    int RarePrice = 20;       // "Gold"
    SupplyDropRules Common, Rare;

    // Reads and checks the table; errors name the file, the entry and the field. A broken drop keeps
    // the game's defaults (the drops as first designed) so the shop still works.
    static bool Parse(const Json& table, const std::string& label, BlackMarketContent& out,
                      std::vector<std::string>& errors);
    static bool LoadFile(const std::string& path, const std::string& label, BlackMarketContent& out,
                         std::vector<std::string>& errors);
    static const BlackMarketContent& Game();
    // The drops as first designed.
    static BlackMarketContent Defaults();
};

}  // namespace sl
