/*
 * Reads the car table into a list of RosterCar records and answers lookups by index and by name.
 * CarRoster::Parse gives each entry to ReadCar, which checks the fields and the Drag, Opponent and
 * Look groups through one EntryReader, so a fault in any group drops the car while the others are
 * kept. Game() loads the list once and logs the errors. Story and series loading both look cars up
 * here.
 */
#include "core/car_roster.h"

#include "core/entry_reader.h"
#include "platform/core/log.h"
#include "platform/core/math.h"

#include <algorithm>
#include <set>

namespace sl {
namespace {

const std::set<std::string> kBodies = {"coupe", "hatch", "muscle", "super", "wagon", "pickup"};

// The optional "Shape": known names with numbers from -1 to 6 (an axle shift may be negative).
void ReadShape(const Json& look, EntryReader& r, CarLook& out) {
    // No Shape is no fault: the body then has an empty list of proportions.
    auto it = look.find("Shape");
    if (it == look.end()) return;
    if (!it->is_object()) {
        r.Fail("Look.Shape", "expected an object of proportions");
        return;
    }
    for (auto field = it->begin(); field != it->end(); ++field) {
        const std::string& key = field.key();
        bool known = std::any_of(std::begin(kShapeKeys), std::end(kShapeKeys), [&](const char* k) { return key == k; });
        // Reports an unknown key and goes on, so a misspelt proportion does not hide faults in the
        // keys after it.
        if (!known) {
            r.Fail("Look.Shape." + key, "not a proportion a body has");
            continue;
        }
        float v = r.Float(*it, "Look.Shape." + key, key, -1.0f, 6.0f);
        // ok() covers the whole car, so after any earlier fault nothing more is stored; the car is
        // rejected in that case anyway.
        if (r.ok()) out.Shape.emplace_back(key, v);
    }
}

// Reads one car and goes on after a bad field to gather more faults. On false the record may be
// half filled and must not be kept.
bool ReadCar(const Json& e, size_t position, const std::string& label, RosterCar& car,
             std::vector<std::string>& errors) {
    std::string where = label + ": cars[" + std::to_string(position) + "]";
    if (!e.is_object()) {
        errors.push_back(where + ": expected an object");
        return false;
    }
    EntryReader r(where, errors);
    car.index = r.Int(e, "index", "index", 0, 1000);
    // The index has to match the place in the file, counted from 0: the fourth car must say 3. The
    // check sits right after the first read, so ok() speaks for the index alone here.
    if (r.ok() && car.index != static_cast<int>(position))
        r.Fail("index", "expected " + std::to_string(position) + " (cars are listed in index order), got " +
                            std::to_string(car.index));
    car.CarName = r.String(e, "CarName", "CarName");
    car.DisplayName = r.String(e, "DisplayName", "DisplayName");
    car.StockPR = r.Int(e, "StockPR", "StockPR", 1, 9999);
    car.TopSpeed = r.Int(e, "TopSpeed", "TopSpeed", 0, 9999);
    car.Accel = r.Int(e, "Accel", "Accel", 0, 9999);
    car.Nitro = r.Int(e, "Nitro", "Nitro", 0, 9999);
    car.CarStars = r.Int(e, "CarStars", "CarStars", 0, 5);
    car.TotalBluePrints = r.Int(e, "TotalBluePrints", "TotalBluePrints", 1, 999);
    car.SignatureCar = r.Bool(e, "SignatureCar", "SignatureCar", false);

    if (const Json* d = r.Object(e, "Drag")) {
        car.drag.GearSpeed = r.Ints(*d, "Drag.GearSpeed", "GearSpeed", kDragGears, 1, 200);
        // Caps must rise strictly: 60, 90, 90 fails at the third gear because equal counts as no
        // rise. Starting at 1 gives each gear one before it and skips an empty list, and the break
        // keeps it to one message per car.
        for (size_t i = 1; i < car.drag.GearSpeed.size(); ++i)
            if (car.drag.GearSpeed[i] <= car.drag.GearSpeed[i - 1]) {
                r.Fail("Drag.GearSpeed", "expected each gear's cap above the one before");
                break;
            }
        car.drag.Nos_Multiplier = r.Floats(*d, "Drag.Nos_Multiplier", "Nos_Multiplier", kNitroLevels, 1.0f, 20.0f);
        car.drag.BrakePower = r.Float(*d, "Drag.BrakePower", "BrakePower", 0.1f, 1000.0f);
        car.drag.MaxSpeed = r.Int(*d, "Drag.MaxSpeed", "MaxSpeed", 1, 1000);
        car.drag.MeterUp = r.Int(*d, "Drag.MeterUp", "MeterUp", 1, 1000);
    }
    if (const Json* o = r.Object(e, "Opponent")) {
        car.opponent.isEasy = r.Bool(*o, "Opponent.isEasy", "isEasy", false);
        car.opponent.isMedium = r.Bool(*o, "Opponent.isMedium", "isMedium", false);
        car.opponent.isBoss = r.Bool(*o, "Opponent.isBoss", "isBoss", false);
        car.opponent.BrakePower = r.Float(*o, "Opponent.BrakePower", "BrakePower", 0.1f, 1000.0f);
    }
    if (const Json* l = r.Object(e, "Look")) {
        car.look.Body = r.String(*l, "Look.Body", "Body");
        // An empty body name is not compared with the list, so it does not draw this message as
        // well.
        if (!car.look.Body.empty() && !kBodies.count(car.look.Body))
            r.Fail("Look.Body",
                   "expected one of coupe, hatch, muscle, super, wagon, pickup, got \"" + car.look.Body + "\"");
        car.look.Paint = r.String(*l, "Look.Paint", "Paint");
        Color c;
        // The length is tested before the conversion: "FF8800" has six characters and goes on to
        // FromHex, "#FF8800" has seven and is refused. The colour c only serves the test; the car
        // keeps the text.
        if (!car.look.Paint.empty() && (car.look.Paint.size() != 6 || !Color::FromHex(car.look.Paint, c)))
            r.Fail("Look.Paint", "expected a colour \"RRGGBB\", got \"" + car.look.Paint + "\"");
        ReadShape(*l, r, car.look);
    }
    return r.ok();
}

}  // namespace

bool CarRoster::Parse(const Json& table, const std::string& label, CarRoster& out, std::vector<std::string>& errors) {
    out.cars_.clear();
    // Errors already in the list belong to the caller; only ones added after this point make the
    // result false.
    size_t before = errors.size();
    auto it = table.is_object() ? table.find("cars") : table.end();
    if (!table.is_object() || it == table.end() || !it->is_array()) {
        errors.push_back(label + ": cars: expected a list of cars");
        return false;
    }
    std::set<std::string> names;
    for (size_t i = 0; i < it->size(); ++i) {
        RosterCar car;
        // A dropped car leaves a gap: if entry 2 is broken, the car with index 3 sits at position
        // 2. The indices of the remaining cars stay as written in the file.
        if (!ReadCar((*it)[i], i, label, car, errors)) continue;
        // Names must be unique because FindByName returns the first match; the earlier car keeps
        // the name.
        if (!names.insert(car.CarName).second) {
            errors.push_back(label + ": cars[" + std::to_string(i) + "].CarName: \"" + car.CarName +
                             "\" is already the name of another car");
            continue;
        }
        out.cars_.push_back(std::move(car));
    }
    // This also catches an empty list, which would otherwise pass without an error.
    if (out.cars_.empty()) errors.push_back(label + ": cars: no car could be read; the game needs at least one");
    return errors.size() == before;
}

bool CarRoster::LoadFile(const std::string& path, const std::string& label, CarRoster& out,
                         std::vector<std::string>& errors) {
    Json table;
    std::string error;
    if (!LoadJsonFile(path, table, error)) {
        out.cars_.clear();
        // Cuts the message after its first ": " because the label already names the file:
        // "cars.json: bad token" becomes "bad token". A message without that mark is kept whole.
        errors.push_back(label + ": " + error.substr(error.find(": ") == std::string::npos ? 0 : error.find(": ") + 2));
        return false;
    }
    return Parse(table, label, out, errors);
}

const CarRoster& CarRoster::Game() {
    // Built on the first call and then shared, so pointers returned by its Find methods stay valid
    // while the program runs.
    static const CarRoster roster = [] {
        CarRoster r;
        std::vector<std::string> errors;
        LoadFile(ContentPath(kCarRosterFile), std::string("content/") + kCarRosterFile, r, errors);
        for (const auto& e : errors) Log::Error(e);
        return r;
    }();
    return roster;
}

// Searches by the index field instead of using it as a position, since dropped cars leave gaps.
// Returns null when no car has the index.
const RosterCar* CarRoster::Find(int index) const {
    for (const auto& c : cars_)
        if (c.index == index) return &c;
    return nullptr;
}

// Matches CarName exactly, including case, and not the DisplayName; returns null when there is
// none.
const RosterCar* CarRoster::FindByName(const std::string& carName) const {
    for (const auto& c : cars_)
        if (c.CarName == carName) return &c;
    return nullptr;
}

}  // namespace sl
