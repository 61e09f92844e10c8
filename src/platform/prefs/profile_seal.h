#pragma once

#include "platform/prefs/pref_cache.h"

#include <array>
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
    // The sealed form of one entry, under a fresh random nonce.
    std::string Seal(std::string_view keyId, std::string_view key, const PrefValue& value) const;
    // The entry of a row, or nothing when the row does not verify.
    std::optional<PrefEntry> Open(std::string_view keyId, std::string_view box) const;

private:
    void Derive(const unsigned char* master);
    std::array<unsigned char, 32> nameKey_{};
    std::array<unsigned char, 32> valueKey_{};
};

}  // namespace sl
