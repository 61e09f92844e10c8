/*
 * Derives three keys from the install's secret: one hashes key names into row ids, one seals
 * values, one authenticates the commit counter record. A seal must get its keys from LoadOrCreate
 * or Ephemeral before its other methods are used. Seal encodes an entry, pads it and encrypts it;
 * Open undoes these steps in reverse and then checks that the key name found inside belongs to the
 * row. The secret and the record are both written through ReplaceFile, so a reader finds an old
 * file or a new one, whole.
 */
#include "platform/prefs/profile_seal.h"

#include <sodium.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sl {
namespace {

constexpr char kSecretMagic[8] = {'S', 'L', 'S', 'E', 'C', 'R', 'T', '1'};
constexpr size_t kSecretSize = sizeof kSecretMagic + crypto_kdf_KEYBYTES;
// Format 1 sealed (type, key, value); format 2 also seals the commit counter of the write.
constexpr unsigned char kBoxFirstVersion = 1;
// Seal writes this version only, while Open still accepts the first. A change to the layout in
// EncodePlain needs a new number here and a branch in DecodePlain.
constexpr unsigned char kBoxVersion = 2;
// The file that records the last commit counter reached at a pause or quit: magic, counter, keyed hash.
constexpr char kRecordMagic[8] = {'S', 'L', 'C', 'O', 'U', 'N', 'T', '1'};
constexpr size_t kRecordMacBytes = 32;
constexpr size_t kRecordSize = sizeof kRecordMagic + 8 + kRecordMacBytes;
constexpr size_t kPadBlock = 32;  // hides the exact length of short strings
constexpr size_t kNonceBytes = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr size_t kTagBytes = crypto_aead_xchacha20poly1305_ietf_ABYTES;

bool EnsureSodium() {
    // sodium_init returns 1 when the library was already started, so only a negative result is a
    // failure. The static runs it once and keeps the answer.
    static const bool ok = sodium_init() >= 0;
    return ok;
}

std::string Errno() { return std::strerror(errno); }

bool WriteAll(int fd, const unsigned char* p, size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

// Reads until `n` bytes or the end of the file; returns how many were read.
size_t ReadUpTo(int fd, unsigned char* p, size_t n) {
    // A read error ends the loop like the end of the file does, so callers notice it as a wrong
    // length.
    size_t got = 0;
    while (got < n) {
        ssize_t r = ::read(fd, p + got, n - got);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        got += static_cast<size_t>(r);
    }
    return got;
}

// Writes the file whole under a temporary name (readable by the user only), syncs it and renames it over
// `path`. On failure errno tells why and nothing is left behind.
bool ReplaceFile(const std::string& path, const unsigned char* p, size_t n) {
    // The temporary file sits in the same folder because rename can replace a file in one step
    // only within one file system. A leftover from a crash is removed first, since O_EXCL refuses
    // an existing name.
    const std::string tmp = path + ".new";
    ::unlink(tmp.c_str());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    // The sync comes before the rename; otherwise a power cut could leave the final name on a file
    // whose bytes never reached the disk.
    bool ok = fd >= 0 && WriteAll(fd, p, n) && ::fsync(fd) == 0;
    if (fd >= 0) ok = (::close(fd) == 0) && ok;
    if (ok) ok = ::rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok) {
        // unlink may overwrite errno, and callers build their message from it.
        const int saved = errno;
        ::unlink(tmp.c_str());
        errno = saved;
    }
    return ok;
}

void SyncFolderOf(const std::string& path) {
    // Without a slash, find_last_of gives npos, and npos + 1 wraps to 0, so the folder is empty
    // and becomes ".". For "save/secret" it is "save/".
    std::string dir = path.substr(0, path.find_last_of('/') + 1);
    if (dir.empty()) dir = ".";
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Lowest byte first whatever the machine, so files can move between platforms: 258 is stored as 02
// 01 and six zeros.
void PutU64(std::string& out, uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

uint64_t ReadU64(const unsigned char* p) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

// Plain text of a sealed value: type, commit counter (8 bytes), key length (4 bytes), key, payload, then
// padding. Format 1 had no counter.
std::string EncodePlain(std::string_view key, const PrefValue& v, uint64_t counter) {
    std::string out;
    out.push_back(static_cast<char>(v.type));
    PutU64(out, counter);
    uint32_t n = static_cast<uint32_t>(key.size());
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((n >> (8 * i)) & 0xff));
    out.append(key);
    switch (v.type) {
        case PrefType::Int: {
            uint32_t u = static_cast<uint32_t>(v.i);
            for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((u >> (8 * i)) & 0xff));
            break;
        }
        case PrefType::Float: {
            uint32_t u;
            std::memcpy(&u, &v.f, 4);
            for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((u >> (8 * i)) & 0xff));
            break;
        }
        case PrefType::String:
            out.append(v.s);
            break;
    }
    return out;
}

uint32_t ReadU32(const unsigned char* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

std::optional<PrefEntry> DecodePlain(const unsigned char* p, size_t n, unsigned char version, uint64_t& counter) {
    counter = 0;
    if (n < 1) return std::nullopt;
    const unsigned char type = p[0];
    if (version >= 2) {
        if (n < 9) return std::nullopt;
        counter = ReadU64(p + 1);
        // Skipping the counter puts the key length at p + 1 in both versions; the type was read
        // before the shift. The 22 bytes of "Money" become 14, and 14 - 5 - 5 leaves the 4 of the
        // int.
        p += 8;
        n -= 8;
    }
    if (n < 5) return std::nullopt;
    const uint32_t keyLen = ReadU32(p + 1);
    // Written as a subtraction, which cannot go below zero after the test above; keyLen + 5 could
    // wrap where size_t has 32 bits.
    if (keyLen > n - 5) return std::nullopt;
    PrefEntry e;
    e.key.assign(reinterpret_cast<const char*>(p + 5), keyLen);
    const unsigned char* payload = p + 5 + keyLen;
    const size_t rest = n - 5 - keyLen;
    switch (type) {
        case static_cast<unsigned char>(PrefType::Int):
            if (rest != 4) return std::nullopt;
            e.value = PrefValue::Int(static_cast<int32_t>(ReadU32(payload)));
            break;
        case static_cast<unsigned char>(PrefType::Float): {
            if (rest != 4) return std::nullopt;
            uint32_t u = ReadU32(payload);
            float f;
            std::memcpy(&f, &u, 4);
            e.value = PrefValue::Float(f);
            break;
        }
        case static_cast<unsigned char>(PrefType::String):
            e.value = PrefValue::String(std::string(reinterpret_cast<const char*>(payload), rest));
            break;
        default:
            return std::nullopt;
    }
    return e;
}

}  // namespace

ProfileSeal::ProfileSeal() = default;
ProfileSeal::~ProfileSeal() {
    // A plain memset on memory about to die may be optimised away; sodium_memzero is not. Each
    // copy of a seal wipes its own keys.
    sodium_memzero(nameKey_.data(), nameKey_.size());
    sodium_memzero(valueKey_.data(), valueKey_.size());
    sodium_memzero(recordKey_.data(), recordKey_.size());
}
ProfileSeal::ProfileSeal(const ProfileSeal&) = default;
ProfileSeal& ProfileSeal::operator=(const ProfileSeal&) = default;

void ProfileSeal::Derive(const unsigned char* master) {
    // The number and the eight-character context set the keys apart. Changing either, or the
    // order, makes existing rows and records fail to verify.
    crypto_kdf_derive_from_key(nameKey_.data(), nameKey_.size(), 1, "SLkeyids", master);
    crypto_kdf_derive_from_key(valueKey_.data(), valueKey_.size(), 2, "SLvalues", master);
    crypto_kdf_derive_from_key(recordKey_.data(), recordKey_.size(), 3, "SLcountr", master);
}

ProfileSeal ProfileSeal::Ephemeral() {
    EnsureSodium();
    unsigned char master[crypto_kdf_KEYBYTES];
    crypto_kdf_keygen(master);
    ProfileSeal s;
    s.Derive(master);
    // Only the derived keys survive, so what this seal wrote cannot be opened once it and its
    // copies are gone.
    sodium_memzero(master, sizeof master);
    return s;
}

ProfileSeal::LoadResult ProfileSeal::LoadOrCreate(const std::string& path, bool mayCreate, ProfileSeal& out,
                                                  std::string& error) {
    if (!EnsureSodium()) {
        error = "the crypto library failed to start";
        return LoadResult::Failed;
    }
    // One byte more than a valid file, so that a longer one shows: a file of 41 bytes or more
    // reads as 41, not 40.
    unsigned char file[kSecretSize + 1];
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd >= 0) {
        struct stat st {};
        if (::fstat(fd, &st) == 0 && (st.st_mode & 077) != 0) ::fchmod(fd, 0600);
        const size_t got = ReadUpTo(fd, file, sizeof file);
        ::close(fd);
        // A damaged file is reported and left in place even when `mayCreate` is set: a new secret
        // could not open the rows sealed with the old one.
        if (got != kSecretSize || std::memcmp(file, kSecretMagic, sizeof kSecretMagic) != 0) {
            sodium_memzero(file, sizeof file);
            error = "the secret file is damaged";
            return LoadResult::Broken;
        }
        out.Derive(file + sizeof kSecretMagic);
        sodium_memzero(file, sizeof file);
        return LoadResult::Loaded;
    }
    // Only a file that does not exist may lead to a new secret. A refused permission, or a
    // symbolic link stopped by O_NOFOLLOW, ends here.
    if (errno != ENOENT) {
        error = "cannot read the secret file: " + Errno();
        return LoadResult::Failed;
    }
    if (!mayCreate) {
        error = "the secret file is missing";
        return LoadResult::Missing;
    }
    // Written under a temporary name and renamed, so a crash never leaves half a secret behind.
    std::memcpy(file, kSecretMagic, sizeof kSecretMagic);
    crypto_kdf_keygen(file + sizeof kSecretMagic);
    if (!ReplaceFile(path, file, kSecretSize)) {
        error = "cannot create the secret file: " + Errno();
        sodium_memzero(file, sizeof file);
        return LoadResult::Failed;
    }
    // Here the rename itself must last: if it were lost in a power cut, rows sealed with this
    // secret could not be opened again.
    SyncFolderOf(path);
    out.Derive(file + sizeof kSecretMagic);
    sodium_memzero(file, sizeof file);
    return LoadResult::Created;
}

std::string ProfileSeal::KeyId(std::string_view key) const {
    // The same name and secret give the same id, so a row can be found without opening it.
    std::string id(32, '\0');
    crypto_generichash(reinterpret_cast<unsigned char*>(id.data()), id.size(),
                       reinterpret_cast<const unsigned char*>(key.data()), key.size(), nameKey_.data(),
                       nameKey_.size());
    return id;
}

std::string ProfileSeal::Seal(std::string_view keyId, std::string_view key, const PrefValue& value,
                              uint64_t counter) const {
    std::string plain = EncodePlain(key, value, counter);
    const size_t unpadded = plain.size();
    // Padding adds at least one byte and at most a whole block, so room for one block is enough:
    // 22 bytes become 32, and 32 become 64.
    plain.resize(unpadded + kPadBlock);
    size_t padded = 0;
    sodium_pad(&padded, reinterpret_cast<unsigned char*>(plain.data()), unpadded, kPadBlock, plain.size());
    plain.resize(padded);

    // Version, nonce, ciphertext and tag: the 22-byte "Money" entry gives 1 + 24 + 32 + 16 = 73
    // bytes.
    std::string box(1 + kNonceBytes + padded + kTagBytes, '\0');
    auto* b = reinterpret_cast<unsigned char*>(box.data());
    b[0] = kBoxVersion;
    // A nonce must not repeat under one key; 24 random bytes make that practically impossible, and
    // equal values still give different boxes.
    randombytes_buf(b + 1, kNonceBytes);
    unsigned long long clen = 0;
    // The row id goes in as additional data: it is covered by the tag but not stored in the box,
    // so Open must be given the same id.
    crypto_aead_xchacha20poly1305_ietf_encrypt(
        b + 1 + kNonceBytes, &clen, reinterpret_cast<const unsigned char*>(plain.data()), padded,
        reinterpret_cast<const unsigned char*>(keyId.data()), keyId.size(), nullptr, b + 1, valueKey_.data());
    sodium_memzero(plain.data(), plain.size());
    box.resize(1 + kNonceBytes + clen);
    return box;
}

std::optional<PrefEntry> ProfileSeal::Open(std::string_view keyId, std::string_view box, uint64_t* counter) const {
    // Also keeps the two subtractions below from wrapping on a short box.
    if (box.size() < 1 + kNonceBytes + kTagBytes) return std::nullopt;
    const unsigned char version = static_cast<unsigned char>(box[0]);
    if (version < kBoxFirstVersion || version > kBoxVersion) return std::nullopt;
    const auto* b = reinterpret_cast<const unsigned char*>(box.data());
    const size_t clen = box.size() - 1 - kNonceBytes;
    std::string plain(clen - kTagBytes, '\0');
    unsigned long long plen = 0;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(
            reinterpret_cast<unsigned char*>(plain.data()), &plen, nullptr, b + 1 + kNonceBytes, clen,
            reinterpret_cast<const unsigned char*>(keyId.data()), keyId.size(), b + 1, valueKey_.data()) != 0)
        return std::nullopt;
    size_t unpadded = 0;
    if (sodium_unpad(&unpadded, reinterpret_cast<const unsigned char*>(plain.data()), plen, kPadBlock) != 0)
        return std::nullopt;
    uint64_t stamp = 0;
    auto entry = DecodePlain(reinterpret_cast<const unsigned char*>(plain.data()), unpadded, version, stamp);
    sodium_memzero(plain.data(), plain.size());
    // The name inside must hash to the row it sits in.
    if (!entry || KeyId(entry->key) != keyId) return std::nullopt;
    // Set only once the row has passed every check; on failure the caller's number stays as it
    // was.
    if (counter) *counter = stamp;
    return entry;
}

// Returns the whole record and not just the hash: 8 bytes of magic, 8 of counter, 32 of hash over
// both.
std::string ProfileSeal::RecordMac(uint64_t counter) const {
    std::string text(kRecordMagic, sizeof kRecordMagic);
    PutU64(text, counter);
    std::string mac(kRecordMacBytes, '\0');
    crypto_generichash(reinterpret_cast<unsigned char*>(mac.data()), mac.size(),
                       reinterpret_cast<const unsigned char*>(text.data()), text.size(), recordKey_.data(),
                       recordKey_.size());
    return text + mac;
}

ProfileSeal::LoadResult ProfileSeal::LoadRecord(const std::string& path, uint64_t& counter, std::string& error) const {
    counter = 0;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        if (errno == ENOENT) return LoadResult::Missing;
        error = "cannot read " + path + ": " + Errno();
        return LoadResult::Failed;
    }
    unsigned char file[kRecordSize + 1];
    const size_t got = ReadUpTo(fd, file, sizeof file);
    ::close(fd);
    if (got != kRecordSize) {
        error = path + " is damaged";
        return LoadResult::Broken;
    }
    const uint64_t found = ReadU64(file + sizeof kRecordMagic);
    // The record is rebuilt from the counter it claims and compared whole, which covers the magic
    // too. `counter` stays 0 unless they match.
    const std::string want = RecordMac(found);
    // Written by this install's secret, or not at all: an edited counter fails here.
    if (sodium_memcmp(want.data(), file, kRecordSize) != 0) {
        error = path + " does not match the secret";
        return LoadResult::Broken;
    }
    counter = found;
    return LoadResult::Loaded;
}

bool ProfileSeal::SaveRecord(const std::string& path, uint64_t counter, std::string& error) const {
    const std::string text = RecordMac(counter);
    // The rename is the moment the new counter counts: the file holds the old counter or the new one,
    // whole. The folder is not synced: a rename lost to a power cut leaves the record behind the file,
    // which flags nothing.
    if (ReplaceFile(path, reinterpret_cast<const unsigned char*>(text.data()), text.size())) return true;
    // ReplaceFile restores errno after its cleanup, so the reason can still be read here.
    error = "cannot write " + path + ": " + Errno();
    return false;
}

}  // namespace sl
