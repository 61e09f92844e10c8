#pragma once

#include "platform/prefs/pref_cache.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sl {

// Hides the profile on disk. Key names become keyed hashes (the row id) and each value is sealed with
// XChaCha20-Poly1305 together with its key name and type, bound to the row id, so that a byte changed
// anywhere, a value moved to another key or a row made up by hand fails to open.
//
// The install's secret is 32 random bytes in a file of its own that only the user may read. It stops
// casual editing and keeps one install's save from being read with another's secret; it is not meant to
// stand up to someone who also holds the secret file.
class ProfileSeal {
public:
    enum class LoadResult { Loaded, Created, Missing, Broken, Failed };

    // Reads the secret file, or creates it when `mayCreate` and it does not exist.
    static LoadResult LoadOrCreate(const std::string& path, bool mayCreate, ProfileSeal& out, std::string& error);
    // A seal with a fresh random secret that is never written (tests, benchmarks).
    static ProfileSeal Ephemeral();

    ProfileSeal();
    ~ProfileSeal();
    ProfileSeal(const ProfileSeal&);
    ProfileSeal& operator=(const ProfileSeal&);

    // The row id of a key name.
    std::string KeyId(std::string_view key) const;
    // The sealed form of one entry written by the commit numbered `counter`, under a fresh random nonce.
    std::string Seal(std::string_view keyId, std::string_view key, const PrefValue& value, uint64_t counter) const;
    // The entry of a row, or nothing when the row does not verify. `counter` receives the number of the
    // commit that wrote it (0 for a row of the first save format, which had none).
    std::optional<PrefEntry> Open(std::string_view keyId, std::string_view box, uint64_t* counter = nullptr) const;

    // The record of the last commit counter reached at a pause or quit, in a small file of its own. It
    // carries a keyed hash, so that it cannot be lowered by hand, and only this install's secret reads it.
    // Missing: no such file. Broken: damaged, edited or written with another secret.
    LoadResult LoadRecord(const std::string& path, uint64_t& counter, std::string& error) const;
    // Written under a temporary name, synced and renamed: after a crash the file holds the old counter or
    // the new one.
    bool SaveRecord(const std::string& path, uint64_t counter, std::string& error) const;

private:
    void Derive(const unsigned char* master);
    std::string RecordMac(uint64_t counter) const;
    std::array<unsigned char, 32> nameKey_{};
    std::array<unsigned char, 32> valueKey_{};
    std::array<unsigned char, 32> recordKey_{};
};

}  // namespace sl
