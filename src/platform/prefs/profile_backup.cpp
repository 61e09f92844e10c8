/*
 * Turns the two stores of a save into JSON text and back. Writing keys each entry by its name,
 * with its type beside the value. Reading passes a row of gates: the size, the raw text, the parse
 * and the header each stop at the first problem, while the entries of both sections are checked to
 * the end so that their problems are reported together. One shared list of errors carries the
 * outcome, and the result is handed over only if that list is still empty.
 */
#include "platform/prefs/profile_backup.h"

#include "platform/core/content.h"

#include <cfloat>
#include <cmath>
#include <limits>
#include <set>

namespace sl {
namespace {

constexpr const char* kFormat = "shiftlight-profile";
constexpr int kVersion = 1;
// 33554432 bytes; the error message shifts it back by 20 to print 32.
constexpr size_t kMaxBackupBytes = 32 << 20;

Json EntriesToJson(const std::vector<PrefEntry>& entries) {
    // Starts as an object and not as null, so that an empty store is written as {};
    // SectionFromJson refuses a section that is not an object.
    Json out = Json::object();
    for (const auto& e : entries) {
        Json v;
        switch (e.value.type) {
            case PrefType::Int:
                v = e.value.i;
                break;
            case PrefType::Float:
                v = FloatAsReadableDouble(e.value.f);
                break;
            case PrefType::String:
                v = e.value.s;
                break;
        }
        out[e.key] = Json{{"type", PrefTypeName(e.value.type)}, {"value", std::move(v)}};
    }
    return out;
}

// Keeps a quoted value short enough for an error line: 40 bytes pass whole, 41 or more become the
// first 37 and three dots.
std::string Shown(const Json& j) {
    std::string s = j.dump(-1, ' ', false, Json::error_handler_t::replace);
    return s.size() > 40 ? s.substr(0, 37) + "..." : s;
}

// A refusal of bad input adds one message and returns false. `out` may already hold the key by
// then, so it counts only after true.
bool EntryFromJson(const std::string& where, const std::string& key, const Json& j, PrefEntry& out,
                   std::vector<std::string>& errors) {
    if (!j.is_object()) {
        errors.push_back(where + ": expected { \"type\": ..., \"value\": ... }, got " + Shown(j));
        return false;
    }
    for (const auto& [name, unused] : j.items()) {
        if (name != "type" && name != "value") {
            errors.push_back(where + ": unknown field \"" + name + "\"");
            return false;
        }
    }
    auto type = j.find("type");
    auto value = j.find("value");
    PrefType t;
    if (type == j.end() || !type->is_string() || !ParsePrefTypeName(type->get<std::string>(), t)) {
        errors.push_back(where + ".type: expected \"int\", \"float\" or \"string\", got " +
                         (type == j.end() ? std::string("nothing") : Shown(*type)));
        return false;
    }
    if (value == j.end()) {
        errors.push_back(where + ".value: missing");
        return false;
    }
    out.key = key;
    switch (t) {
        case PrefType::Int:
            if (value->is_number_integer()) {
                // The parser keeps non-negative whole numbers as unsigned, so each kind is
                // compared in its own type. Read as int64_t, 18446744073709551615 would wrap to -1
                // and pass the range test; as unsigned it is above 2147483647 and refused. 15.0 is
                // no integer to the parser and never gets here.
                const bool isUnsigned = value->is_number_unsigned();
                const auto u = isUnsigned ? value->get<uint64_t>() : 0;
                const auto n = isUnsigned ? 0 : value->get<int64_t>();
                if (isUnsigned ? u <= uint64_t(INT32_MAX) : (n >= INT32_MIN && n <= INT32_MAX)) {
                    out.value = PrefValue::Int(static_cast<int32_t>(isUnsigned ? static_cast<int64_t>(u) : n));
                    return true;
                }
            }
            errors.push_back(where + ".value: expected a whole number from -2147483648 to 2147483647, got " +
                             Shown(*value));
            return false;
        case PrefType::Float:
            // Whole numbers are taken too, so a 3 is read as 3.0f.
            if (value->is_number()) {
                const double d = value->get<double>();
                // Anything below the midpoint between the largest float and infinity rounds to a float.
                if (std::isfinite(d) && std::fabs(d) < 0x1.ffffffp+127) {
                    out.value = PrefValue::Float(static_cast<float>(d));
                    return true;
                }
            }
            errors.push_back(where + ".value: expected a finite number, got " + Shown(*value));
            return false;
        case PrefType::String:
            if (value->is_string()) {
                out.value = PrefValue::String(value->get<std::string>());
                return true;
            }
            errors.push_back(where + ".value: expected a string, got " + Shown(*value));
            return false;
    }
    return false;
}

void SectionFromJson(const std::string& source, const char* name, const Json& root, bool plain,
                     const BackupEntryCheck& check, std::vector<PrefEntry>& out, std::vector<std::string>& errors) {
    auto section = root.find(name);
    if (section == root.end() || !section->is_object()) {
        errors.push_back(source + ": " + name + ": expected an object of entries");
        return;
    }
    for (const auto& [key, j] : section->items()) {
        // Dumping the key quotes and escapes it, so a line break or quote inside a name cannot
        // garble the message.
        const std::string where = source + ": " + name + "." + Json(key).dump();
        PrefEntry e;
        // A bad entry is skipped but the loop goes on, so one run names the problems of all
        // entries.
        if (!EntryFromJson(where, key, j, e, errors)) continue;
        // An empty function is allowed and leaves out the game rules.
        if (check) {
            std::string why = check(plain, e);
            if (!why.empty()) {
                errors.push_back(where + ": " + why);
                continue;
            }
        }
        out.push_back(std::move(e));
    }
}

}  // namespace

std::string BackupToJson(const ProfileBackup& backup) {
    Json root = Json::object();
    root["format"] = kFormat;
    root["version"] = kVersion;
    root["profile"] = EntriesToJson(backup.profile);
    root["plain"] = EntriesToJson(backup.plain);
    // Text that is not valid UTF-8 cannot be written as JSON; it is shown with replacement characters.
    return root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

bool BackupFromJson(std::string_view text, const std::string& source, const BackupEntryCheck& check, ProfileBackup& out,
                    std::vector<std::string>& errors) {
    // Cleared first, so every early return leaves `out` empty, and errors from an earlier call
    // cannot fail this one.
    out = {};
    errors.clear();
    if (text.size() > kMaxBackupBytes) {
        errors.push_back(source + ": larger than " + std::to_string(kMaxBackupBytes >> 20) + " MB, no save is");
        return false;
    }
    // Checked whole before anything is built: a key given twice would silently lose one of its values,
    // and a hostile file (deep nesting, huge numbers) must cost no more than its length.
    std::string why;
    if (!CheckJsonText(text, kMaxJsonDepth, why)) {
        errors.push_back(source + ": not readable JSON: " + why);
        return false;
    }
    Json root;
    try {
        root = Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        errors.push_back(source + ": not readable JSON: " + e.what());
        return false;
    }
    if (!root.is_object()) {
        errors.push_back(source + ": expected a JSON object");
        return false;
    }
    auto format = root.find("format");
    auto version = root.find("version");
    if (format == root.end() || *format != kFormat) {
        errors.push_back(source + ": format: expected \"" + std::string(kFormat) + "\"");
        return false;
    }
    // The number must be an integer in the text as well: 1.0 equals 1 but is refused.
    if (version == root.end() || !version->is_number_integer() || *version != kVersion) {
        errors.push_back(source + ": version: expected " + std::to_string(kVersion) + ", got " +
                         (version == root.end() ? std::string("nothing") : Shown(*version)));
        return false;
    }
    // Unknown fields do not return at once; they join the errors of the sections below.
    for (const auto& [name, unused] : root.items())
        if (name != "format" && name != "version" && name != "profile" && name != "plain")
            errors.push_back(source + ": unknown field \"" + name + "\"");
    ProfileBackup parsed;
    SectionFromJson(source, "profile", root, false, check, parsed.profile, errors);
    SectionFromJson(source, "plain", root, true, check, parsed.plain, errors);
    // One bad entry refuses the whole backup, so a caller never gets half a save.
    if (!errors.empty()) return false;
    out = std::move(parsed);
    return true;
}

}  // namespace sl
