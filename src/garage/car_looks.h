#pragma once

#include "platform/core/content.h"
#include "platform/core/math.h"

#include <string>
#include <vector>

namespace sl {

// How a car can look: its paint palette and its stock colours, which part kinds it has, and the
// designs of each kind in their shop order (entry 0 is the one it leaves the factory with).
struct CarLookEntry {
    std::string CarName;
    std::vector<Color> Colors;
    int StockColorIndex = 20;
    int RimColorIndex = 0;
    int SelectedRim = 0;
    bool HaveHood = true;
    bool HaveHeadlight = true;
    bool HaveRoofScoop = false;
    bool HaveSpoiler = true;
    bool HasRSpoiler = false;
    std::vector<std::string> Rims, Hoods, Headlights, Scoops, Spoilers, RSpoilers, BodyKits;
};

inline constexpr int kMinPaletteColors = 21;
inline constexpr int kMinPartDesigns = 3;
inline constexpr const char* kCarLooksFile = "car_looks.json";

// Every car's look, read from content/car_looks.json.
class CarLooks {
public:
    // Reads and checks the table; every problem is appended to `errors` with the file, the entry and
    // the field ("content/car_looks.json: cars[2].Hoods[1]: unknown design \"Scooped\""). Entries
    // with errors are left out.
    static bool Parse(const Json& table, const std::string& label, CarLooks& out, std::vector<std::string>& errors);
    static const CarLooks& Game();

    const CarLookEntry* Find(const std::string& carName) const;
    const std::vector<CarLookEntry>& Cars() const { return cars_; }

private:
    std::vector<CarLookEntry> cars_;
};

}  // namespace sl
