#pragma once

#include <string>
#include <string_view>

namespace sl {

// The player's progress: every key the game stores, held in an obscured form on disk so that it cannot
// be read or edited by hand. A key is a case-sensitive string and holds one type for good: an int
// (32-bit signed), a float (32-bit) or a UTF-8 string. An absent key reads as 0, "" or 0.0; callers that
// must tell absence from a stored zero ask HasKey.
//
// Reads come from memory. Writes are seen at once by every later read and reach the disk together at the
// end of the frame (and at once when the game pauses or quits), so all writes of one handler land whole
// or not at all. Writing a key with another type than the one it holds is a programming error: it is
// logged and refused, and the stored value is kept.
//
// Until a profile folder is opened (see profile_storage.h) both stores live in memory only, which is
// what tests use.
class ProfileStore {
public:
    static bool HasKey(std::string_view key);
    static int GetInt(std::string_view key);
    static void SetInt(std::string_view key, int value);
    static std::string GetString(std::string_view key);
    static void SetString(std::string_view key, std::string_view value);
    static float GetFloat(std::string_view key);
    static void SetFloat(std::string_view key, float value);

    // Drops whatever the store held (closing its file, after committing, if one was open) and starts an
    // empty store in memory. For tests and tools.
    static void UseInMemory();
    static bool IsInMemory();
};

// The few settings and ad-rotation counters that need no obscuring ("PhysicsType", "PauseAd",
// "MultiplayerAds"). Same rules as ProfileStore, without floats, in a file of its own: a value stored by
// one store is never seen through the other.
class PlainPrefs {
public:
    static bool HasKey(std::string_view key);
    static int GetInt(std::string_view key);
    static void SetInt(std::string_view key, int value);
    static std::string GetString(std::string_view key);
    static void SetString(std::string_view key, std::string_view value);

    static void UseInMemory();
    static bool IsInMemory();
};

}  // namespace sl
