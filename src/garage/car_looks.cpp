/*
 * Turns the JSON table of car looks into checked entries that can be looked up by car name. Game()
 * loads the table once, on first use, and passes it to Parse, which runs ReadLook on each array
 * item. ReadLook pulls the fields through an EntryReader that shares the caller's error list, and
 * checks colour and rim indices against the lists read just before them. An entry with a problem
 * is dropped while the others stay, so one call can give both errors and usable cars.
 */
#include "garage/car_looks.h"

#include "core/entry_reader.h"
#include "garage/car_parts.h"
#include "platform/core/log.h"

#include <algorithm>
#include <set>

namespace sl {
namespace {

// The palette is all or nothing: one bad colour returns an empty list. Other fields point at
// colours by position, so skipping a single entry would shift every colour after it.
std::vector<Color> ReadColors(const Json& e, EntryReader& r) {
    const Json* v = r.Get(e, "Colors", "Colors");
    std::vector<Color> out;
    if (!v) return out;
    if (!v->is_array() || v->size() < kMinPaletteColors) {
        r.Fail("Colors", "expected at least " + std::to_string(kMinPaletteColors) + " colours, got " +
                             (v->is_array() ? std::to_string(v->size()) : std::string(v->type_name())));
        return out;
    }
    for (size_t i = 0; i < v->size(); ++i) {
        Color c;
        const Json& item = (*v)[i];
        // The length test comes before FromHex, so "#FFAA00", with seven characters, is refused
        // here.
        if (!item.is_string() || item.get<std::string>().size() != 6 || !Color::FromHex(item.get<std::string>(), c)) {
            r.Fail("Colors[" + std::to_string(i) + "]", "expected a colour \"RRGGBB\"");
            return {};
        }
        out.push_back(c);
    }
    return out;
}

std::vector<std::string> ReadDesigns(const Json& e, carparts::Kind kind, EntryReader& r) {
    const char* field = carparts::KindName(kind);
    const Json* v = r.Get(e, field, field);
    std::vector<std::string> out;
    if (!v) return out;
    if (!v->is_array() || v->size() < kMinPartDesigns) {
        r.Fail(field, "expected at least " + std::to_string(kMinPartDesigns) + " designs");
        return out;
    }
    const std::vector<std::string>& known = carparts::Styles(kind);
    for (size_t i = 0; i < v->size(); ++i) {
        const Json& item = (*v)[i];
        // An item that is not a string becomes an empty name, which is in no style list, so it
        // takes the same error branch as a misspelt design; only the message differs.
        std::string name = item.is_string() ? item.get<std::string>() : "";
        if (std::find(known.begin(), known.end(), name) == known.end()) {
            std::string list;
            for (const std::string& k : known) list += (list.empty() ? "" : ", ") + k;
            r.Fail(std::string(field) + "[" + std::to_string(i) + "]",
                   (item.is_string() ? "unknown design \"" + name + "\"" : std::string("expected a design name")) +
                       " (one of " + list + ")");
            return {};
        }
        out.push_back(name);
    }
    return out;
}

// Reading goes on after a bad field, so one run can report several problems in the same entry. The
// result is false if the item is no object or the reader is not ok at the end.
bool ReadLook(const Json& e, size_t position, const std::string& label, CarLookEntry& look,
              std::vector<std::string>& errors) {
    std::string where = label + ": cars[" + std::to_string(position) + "]";
    if (!e.is_object()) {
        errors.push_back(where + ": expected an object");
        return false;
    }
    EntryReader r(where, errors);
    look.CarName = r.String(e, "CarName", "CarName");
    look.Colors = ReadColors(e, r);
    // Highest valid colour index: 24 colours give 23. An empty palette would give -1, so it is
    // raised to 0 to keep the range below well formed.
    const int last = std::max(0, static_cast<int>(look.Colors.size()) - 1);
    // The default of 20 skips the range check; it fits because ReadColors demands at least 21
    // colours.
    look.StockColorIndex = e.contains("StockColorIndex") ? r.Int(e, "StockColorIndex", "StockColorIndex", 0, last) : 20;
    look.RimColorIndex = r.Int(e, "RimColorIndex", "RimColorIndex", 0, last);
    look.HaveHood = r.Bool(e, "HaveHood", "HaveHood", true);
    look.HaveHeadlight = r.Bool(e, "HaveHeadlight", "HaveHeadlight", true);
    look.HaveRoofScoop = r.Bool(e, "HaveRoofScoop", "HaveRoofScoop", false);
    look.HaveSpoiler = r.Bool(e, "HaveSpoiler", "HaveSpoiler", true);
    look.HasRSpoiler = r.Bool(e, "HasRSpoiler", "HasRSpoiler", false);
    look.Rims = ReadDesigns(e, carparts::Kind::Rim, r);
    look.Hoods = ReadDesigns(e, carparts::Kind::Hood, r);
    look.Headlights = ReadDesigns(e, carparts::Kind::Headlight, r);
    look.Scoops = ReadDesigns(e, carparts::Kind::Scoop, r);
    look.Spoilers = ReadDesigns(e, carparts::Kind::Spoiler, r);
    look.RSpoilers = ReadDesigns(e, carparts::Kind::RSpoiler, r);
    look.BodyKits = ReadDesigns(e, carparts::Kind::BodyKit, r);
    look.SelectedRim = e.contains("SelectedRim") ? r.Int(e, "SelectedRim", "SelectedRim", 0,
                                                         std::max(0, static_cast<int>(look.Rims.size()) - 1))
                                                 : 0;
    return r.ok();
}

}  // namespace

// Whatever `out` held is cleared first, even when the table is then refused. True means that this
// call added no errors; the list may already hold some from earlier.
bool CarLooks::Parse(const Json& table, const std::string& label, CarLooks& out, std::vector<std::string>& errors) {
    out.cars_.clear();
    size_t before = errors.size();
    auto it = table.is_object() ? table.find("cars") : table.end();
    if (!table.is_object() || it == table.end() || !it->is_array()) {
        errors.push_back(label + ": cars: expected a list of cars");
        return false;
    }
    std::set<std::string> names;
    for (size_t i = 0; i < it->size(); ++i) {
        CarLookEntry look;
        if (!ReadLook((*it)[i], i, label, look, errors)) continue;
        // A name is claimed only after its entry has passed ReadLook, so a rejected entry does not
        // block a later good one. Among good entries with the same name, the first wins.
        if (!names.insert(look.CarName).second) {
            errors.push_back(label + ": cars[" + std::to_string(i) + "].CarName: \"" + look.CarName +
                             "\" already has a look");
            continue;
        }
        out.cars_.push_back(std::move(look));
    }
    return errors.size() == before;
}

const CarLooks& CarLooks::Game() {
    static const CarLooks looks = [] {
        CarLooks l;
        std::vector<std::string> errors;
        const std::string label = std::string("content/") + kCarLooksFile;
        Json table;
        std::string error;
        if (LoadJsonFile(ContentPath(kCarLooksFile), table, error))
            Parse(table, label, l, errors);
        else
            errors.push_back(label + ": " + error);
        // Errors are logged and the cars that passed are kept. The table can therefore be partial
        // or empty, and Find can return null for a car.
        for (const auto& e : errors) Log::Error(e);
        return l;
    }();
    return looks;
}

// The pointer leads into cars_, so it lasts only until Parse refills this object or the object
// goes away.
const CarLookEntry* CarLooks::Find(const std::string& carName) const {
    for (const CarLookEntry& l : cars_)
        if (l.CarName == carName) return &l;
    return nullptr;
}

}  // namespace sl
