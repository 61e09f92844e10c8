#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace sl {

enum class PrefType : uint8_t { Int = 1, Float = 2, String = 3 };

const char* PrefTypeName(PrefType type);  // "int", "float", "string"
bool ParsePrefTypeName(std::string_view name, PrefType& out);

// The shortest text that reads back as exactly this float ("0.1", not "0.100000001").
std::string ShortestFloatText(float f);
// The double nearest that text, for writers that only take doubles (JSON); it converts back to `f`.
double FloatAsReadableDouble(float f);

struct PrefValue {
    PrefType type = PrefType::Int;
    int32_t i = 0;
    float f = 0.0f;
    std::string s;

    static PrefValue Int(int32_t v) { return {PrefType::Int, v, 0.0f, {}}; }
    static PrefValue Float(float v) { return {PrefType::Float, 0, v, {}}; }
    static PrefValue String(std::string v) { return {PrefType::String, 0, 0.0f, std::move(v)}; }
    // Readable form for logs and the profile tool: 12, 0.5, "text".
    std::string ToString() const;
    bool operator==(const PrefValue& o) const;
};

struct PrefEntry {
    std::string key;
    PrefValue value;
};

// The in-memory image of one store: what every read answers from, and the keys written since the last
// commit. Enforces the one-type-per-key rule.
class PrefCache {
public:
    explicit PrefCache(std::string storeName) : storeName_(std::move(storeName)) {}

    const std::string& StoreName() const { return storeName_; }

    const PrefValue* Find(std::string_view key) const {
        auto it = entries_.find(key);
        return it == entries_.end() ? nullptr : &it->second;
    }
    // Reads with the absence rule; a key of another type reads as absent and is logged once.
    int32_t GetInt(std::string_view key) const;
    float GetFloat(std::string_view key) const;
    std::string GetString(std::string_view key) const;

    // Stores a value written by the game. Refused (logged, returns false) when the key holds another type.
    bool Set(std::string_view key, PrefValue value);
    // Puts a value read from disk; not marked for writing.
    void Load(std::string key, PrefValue value);
    void Clear();

    bool HasPending() const { return !dirty_.empty(); }
    // The keys written since the last MarkCommitted, in first-write order, with their current values.
    std::vector<PrefEntry> Pending() const;
    void MarkCommitted() {
        dirty_.clear();
        dirtyOrder_.clear();
    }

    // Every entry, sorted by key.
    std::vector<PrefEntry> All() const;
    size_t Size() const { return entries_.size(); }

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    void WrongTypeRead(std::string_view key, PrefType held, PrefType asked) const;

    std::string storeName_;
    std::unordered_map<std::string, PrefValue, Hash, std::equal_to<>> entries_;
    std::unordered_set<std::string, Hash, std::equal_to<>> dirty_;
    std::vector<std::string> dirtyOrder_;
    mutable std::unordered_set<std::string> reportedReads_;
};

}  // namespace sl
