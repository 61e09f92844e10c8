/*
 * Keeps two key-value stores, each a process-wide slot pairing an in-memory cache with an optional
 * writer. Reads and sets touch only the cache; CommitSlot later passes the pending changes to the
 * writer. A slot without a writer works the same way but lives in memory alone.
 */
#include "platform/prefs/profile_store.h"

#include "platform/core/log.h"
#include "platform/prefs/pref_slot.h"
#include "platform/prefs/pref_writer.h"

namespace sl {

PrefSlot& ProfileSlot() {
    static PrefSlot slot("profile");
    return slot;
}

PrefSlot& PlainSlot() {
    static PrefSlot slot("plain");
    return slot;
}

PrefSlot::PrefSlot(std::string name) : cache(std::move(name)) {}
PrefSlot::~PrefSlot() = default;

// Leaves the cache as it is, so stored entries have to be loaded into it separately.
void PrefSlot::Attach(std::unique_ptr<PrefBackend> backend) {
    writer = std::make_unique<PrefWriter>(std::move(backend), cache.StoreName());
}

bool CommitSlot(PrefSlot& slot, bool wait) {
    if (!slot.writer) {
        // With no writer there is nowhere to send the changes, so they count as committed and do
        // not stay pending.
        slot.cache.MarkCommitted();
        return true;
    }
    if (slot.cache.HasPending()) {
        // Submit has to come before MarkCommitted, which ends the cache's record of what is
        // pending; from then on the writer answers for these changes.
        slot.writer->Submit(slot.cache.Pending());
        slot.cache.MarkCommitted();
    }
    // Reached even with nothing pending, so the result also covers changes submitted by earlier
    // calls.
    return wait ? slot.writer->Flush() : !slot.writer->Failing();
}

bool SlotFailing(const PrefSlot& slot) { return slot.writer && slot.writer->Failing(); }

// The order matters: the commit and the error text both need the writer, and clearing the cache
// first would lose pending changes.
void ResetSlotToMemory(PrefSlot& slot) {
    if (slot.writer && !CommitSlot(slot))
        Log::Error(slot.cache.StoreName() + " store: " + std::to_string(slot.writer->Unwritten()) +
                   " changes could not be saved to " + slot.writer->Describe() + " before it was closed");
    slot.writer.reset();
    slot.cache.Clear();
}

bool ProfileStore::HasKey(std::string_view key) { return ProfileSlot().cache.Find(key) != nullptr; }
int ProfileStore::GetInt(std::string_view key) { return ProfileSlot().cache.GetInt(key); }
void ProfileStore::SetInt(std::string_view key, int value) { ProfileSlot().cache.Set(key, PrefValue::Int(value)); }
std::string ProfileStore::GetString(std::string_view key) { return ProfileSlot().cache.GetString(key); }
void ProfileStore::SetString(std::string_view key, std::string_view value) {
    ProfileSlot().cache.Set(key, PrefValue::String(std::string(value)));
}
float ProfileStore::GetFloat(std::string_view key) { return ProfileSlot().cache.GetFloat(key); }
void ProfileStore::SetFloat(std::string_view key, float value) {
    ProfileSlot().cache.Set(key, PrefValue::Float(value));
}
// Existing values are committed, not carried over: the store continues empty.
void ProfileStore::UseInMemory() { ResetSlotToMemory(ProfileSlot()); }
bool ProfileStore::IsInMemory() { return !ProfileSlot().writer; }

bool PlainPrefs::HasKey(std::string_view key) { return PlainSlot().cache.Find(key) != nullptr; }
int PlainPrefs::GetInt(std::string_view key) { return PlainSlot().cache.GetInt(key); }
void PlainPrefs::SetInt(std::string_view key, int value) { PlainSlot().cache.Set(key, PrefValue::Int(value)); }
std::string PlainPrefs::GetString(std::string_view key) { return PlainSlot().cache.GetString(key); }
void PlainPrefs::SetString(std::string_view key, std::string_view value) {
    PlainSlot().cache.Set(key, PrefValue::String(std::string(value)));
}
void PlainPrefs::UseInMemory() { ResetSlotToMemory(PlainSlot()); }
bool PlainPrefs::IsInMemory() { return !PlainSlot().writer; }

}  // namespace sl
