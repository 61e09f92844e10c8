#pragma once

#include "platform/core/content.h"

#include <string>
#include <vector>

namespace sl {

// How a car behaves on the drag strip, authored per car model. The drag car copies these onto its
// FF_DragCarController when the race scene builds it.
struct CarDragModel {
    std::vector<int> GearSpeed;         // one speed cap per gear, 5 gears
    std::vector<float> Nos_Multiplier;  // starting nitro factor per nitro level 0..2
    float BrakePower = 0;               // speed units per second after the finish
    int MaxSpeed = 0;                   // needle rise before the launch, degrees per second
    int MeterUp = 30;                   // needle rise after each upshift, degrees per second
};

// How the car's model drives when it is the opponent.
struct CarOpponentModel {
    bool isEasy = false;
    bool isMedium = false;
    bool isBoss = false;
    float BrakePower = 0;
};

// The car's look, for the procedurally built models.
struct CarLook {
    std::string Body;   // "coupe", "hatch", "muscle", "super", "wagon", "pickup"
    std::string Paint;  // stock body colour, "RRGGBB"
    // The car's own proportions over its body kind's ("Length": 4.2, "Rake": 2.0, ...), in the
    // order written; the names are those of kShapeKeys.
    std::vector<std::pair<std::string, float>> Shape;
};

// The proportions a car may set in its "Shape" (metres, or shares of its length or height).
inline constexpr const char* kShapeKeys[] = {
    "Length", "Width", "Height",   "WheelRadius", "WheelBase", "AxleShift",  "NoseHeight", "Hood",
    "Rake",   "Roof",  "RearRake", "DeckHeight",  "Belt",      "Tumblehome", "Flare",      "NoseRound"};

// One car of the game. The index is its position in every per-car list of the garage and the races.
struct RosterCar {
    int index = 0;
    std::string CarName;      // key prefix of all its profile keys
    std::string DisplayName;  // shown to the player
    int StockPR = 0;
    int TopSpeed = 0;
    int Accel = 0;
    int Nitro = 0;
    int CarStars = 0;
    int TotalBluePrints = 0;
    bool SignatureCar = false;  // the season's prize car
    CarDragModel drag;
    CarOpponentModel opponent;
    CarLook look;
};

inline constexpr int kDragGears = 5;
inline constexpr int kNitroLevels = 3;
inline constexpr const char* kCarRosterFile = "cars.json";

// The roster of every car, in index order, read from content/cars.json.
class CarRoster {
public:
    // Reads and checks a roster table. `label` names the file in error messages. Every problem is
    // appended to `errors` ("content/cars.json: cars[3].GearSpeed: expected 5 integers, got 4"); cars
    // with errors are left out, the others kept. Returns whether the table was free of errors.
    static bool Parse(const Json& table, const std::string& label, CarRoster& out, std::vector<std::string>& errors);
    static bool LoadFile(const std::string& path, const std::string& label, CarRoster& out,
                         std::vector<std::string>& errors);

    // The game's roster, loaded from content/cars.json on first use; problems are logged once.
    static const CarRoster& Game();

    // The car at `index`, or null when there is none (out of range, or left out for an error).
    const RosterCar* Find(int index) const;
    const RosterCar* FindByName(const std::string& carName) const;
    int Count() const { return static_cast<int>(cars_.size()); }
    const std::vector<RosterCar>& Cars() const { return cars_; }

private:
    std::vector<RosterCar> cars_;  // sorted by index
};

}  // namespace sl
