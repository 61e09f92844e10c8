#include "platform/prefs/profile_store.h"

#include "platform/core/log.h"
#include "platform/prefs/pref_slot.h"

namespace sl {

PrefSlot& ProfileSlot() {
    static PrefSlot slot("profile");
    return slot;
}

PrefSlot& PlainSlot() {
    static PrefSlot slot("plain");
    return slot;
}

bool CommitSlot(PrefSlot& slot) {
    if (!slot.cache.HasPending()) return true;
    if (!slot.backend) {
        slot.cache.MarkCommitted();
        return true;
    }
    std::string error;
    if (slot.backend->Write(slot.cache.Pending(), error)) {
        if (slot.commitFailing)
            Log::Info(slot.cache.StoreName() + " store: saving works again (" + slot.backend->Describe() + ")");
        slot.commitFailing = false;
        slot.cache.MarkCommitted();
        return true;
    }
    if (!slot.commitFailing)
        Log::Error(slot.cache.StoreName() + " store: cannot save to " + slot.backend->Describe() + ": " + error +
                   "; the changes are kept in memory and saving is retried every frame");
    slot.commitFailing = true;
    return false;
}

void ResetSlotToMemory(PrefSlot& slot) {
    if (slot.backend && !CommitSlot(slot))
        Log::Error(slot.cache.StoreName() + " store: " + std::to_string(slot.cache.Pending().size()) +
                   " changes could not be saved to " + slot.backend->Describe() + " before it was closed");
    slot.backend.reset();
    slot.commitFailing = false;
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
void ProfileStore::UseInMemory() { ResetSlotToMemory(ProfileSlot()); }
bool ProfileStore::IsInMemory() { return !ProfileSlot().backend; }

bool PlainPrefs::HasKey(std::string_view key) { return PlainSlot().cache.Find(key) != nullptr; }
int PlainPrefs::GetInt(std::string_view key) { return PlainSlot().cache.GetInt(key); }
void PlainPrefs::SetInt(std::string_view key, int value) { PlainSlot().cache.Set(key, PrefValue::Int(value)); }
std::string PlainPrefs::GetString(std::string_view key) { return PlainSlot().cache.GetString(key); }
void PlainPrefs::SetString(std::string_view key, std::string_view value) {
    PlainSlot().cache.Set(key, PrefValue::String(std::string(value)));
}
void PlainPrefs::UseInMemory() { ResetSlotToMemory(PlainSlot()); }
bool PlainPrefs::IsInMemory() { return !PlainSlot().backend; }

}  // namespace sl
