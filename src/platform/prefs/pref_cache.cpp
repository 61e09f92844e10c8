/*
 * Answers typed reads from a map in memory and tracks which keys changed since the last commit.
 * Set compares the new value's type with the held one, stores the value and notes the key as
 * dirty; Pending then copies the dirty keys with their current values, and MarkCommitted empties
 * that list. Load fills the map without touching the dirty list. Nothing here takes a lock, so
 * calls on one cache must not overlap between threads.
 */
#include "platform/prefs/pref_cache.h"

#include "platform/core/log.h"

#include <algorithm>
#include <charconv>

namespace sl {

// WritePlain stores these words in the type column and ParsePrefTypeName reads them back, so a
// changed spelling would make ReadPlain skip existing rows.
const char* PrefTypeName(PrefType type) {
    switch (type) {
        case PrefType::Int:
            return "int";
        case PrefType::Float:
            return "float";
        case PrefType::String:
            return "string";
    }
    return "?";
}

bool ParsePrefTypeName(std::string_view name, PrefType& out) {
    if (name == "int")
        out = PrefType::Int;
    else if (name == "float")
        out = PrefType::Float;
    else if (name == "string")
        out = PrefType::String;
    else
        return false;
    return true;
}

std::string PrefValue::ToString() const {
    switch (type) {
        case PrefType::Int:
            return std::to_string(i);
        case PrefType::Float:
            return ShortestFloatText(f);
        case PrefType::String:
            return "\"" + s + "\"";
    }
    return {};
}

std::string ShortestFloatText(float f) {
    char buf[48];
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    return std::string(buf, r.ptr);
}

double FloatAsReadableDouble(float f) {
    const std::string text = ShortestFloatText(f);
    double d = 0;
    std::from_chars(text.data(), text.data() + text.size(), d);
    // For 0.1f the text is "0.1" and the result 0.1, where a plain cast gives 0.10000000149011612.
    // NaN fails the comparison and takes the plain cast.
    return static_cast<float>(d) == f ? d : static_cast<double>(f);
}

bool PrefValue::operator==(const PrefValue& o) const {
    if (type != o.type) return false;
    switch (type) {
        case PrefType::Int:
            return i == o.i;
        case PrefType::Float:
            // NaN counts as equal to NaN here; otherwise Set would mark such a key dirty on each
            // repeated write.
            return f == o.f || (f != f && o.f != o.f);
        case PrefType::String:
            return s == o.s;
    }
    return false;
}

void PrefCache::WrongTypeRead(std::string_view key, PrefType held, PrefType asked) const {
    // The id joins the key and the asked type, so a string key read as int and then as float is
    // logged twice, and further reads of either kind stay silent.
    std::string id = std::string(key) + '\x1f' + PrefTypeName(asked);
    if (!reportedReads_.insert(id).second) return;
    Log::Error(storeName_ + " key \"" + std::string(key) + "\" holds " + PrefTypeName(held) + ", read as " +
               PrefTypeName(asked) + ": answering as absent");
}

int32_t PrefCache::GetInt(std::string_view key) const {
    const PrefValue* v = Find(key);
    if (!v) return 0;
    if (v->type != PrefType::Int) {
        WrongTypeRead(key, v->type, PrefType::Int);
        return 0;
    }
    return v->i;
}

float PrefCache::GetFloat(std::string_view key) const {
    const PrefValue* v = Find(key);
    if (!v) return 0.0f;
    if (v->type != PrefType::Float) {
        WrongTypeRead(key, v->type, PrefType::Float);
        return 0.0f;
    }
    return v->f;
}

std::string PrefCache::GetString(std::string_view key) const {
    const PrefValue* v = Find(key);
    if (!v) return {};
    if (v->type != PrefType::String) {
        WrongTypeRead(key, v->type, PrefType::String);
        return {};
    }
    return v->s;
}

bool PrefCache::Set(std::string_view key, PrefValue value) {
    auto it = entries_.find(key);
    if (it != entries_.end()) {
        if (it->second.type != value.type) {
            Log::Error(storeName_ + " key \"" + std::string(key) + "\" holds " + PrefTypeName(it->second.type) +
                       ": refusing to store " + PrefTypeName(value.type) + " " + value.ToString() + " (kept " +
                       it->second.ToString() + ")");
            return false;
        }
        // Storing an equal value succeeds but adds nothing to the dirty list, so it causes no
        // commit.
        if (it->second == value) return true;
        it->second = std::move(value);
    } else {
        it = entries_.emplace(std::string(key), std::move(value)).first;
    }
    // Writing a, b, a leaves the order a, b; values are looked up later, so a goes out with its
    // second value.
    if (dirty_.insert(it->first).second) dirtyOrder_.push_back(it->first);
    return true;
}

void PrefCache::Load(std::string key, PrefValue value) { entries_[std::move(key)] = std::move(value); }

void PrefCache::Clear() {
    entries_.clear();
    MarkCommitted();
    reportedReads_.clear();
}

std::vector<PrefEntry> PrefCache::Pending() const {
    std::vector<PrefEntry> out;
    out.reserve(dirtyOrder_.size());
    // The lookup is used unchecked: a dirty key is in entries_, because Set puts it there first
    // and Clear empties both.
    for (const auto& k : dirtyOrder_) out.push_back({k, entries_.find(k)->second});
    return out;
}

std::vector<PrefEntry> PrefCache::All() const {
    std::vector<PrefEntry> out;
    out.reserve(entries_.size());
    for (const auto& [k, v] : entries_) out.push_back({k, v});
    std::sort(out.begin(), out.end(), [](const PrefEntry& a, const PrefEntry& b) { return a.key < b.key; });
    return out;
}

}  // namespace sl
