// Any bytes as a save to import: refused with reasons or read whole, never a crash; a read save writes
// back to text that reads again as the same save.
#include "platform/core/log.h"
#include "platform/prefs/profile_backup.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    sl::ProfileBackup backup;
    std::vector<std::string> errors;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!sl::BackupFromJson(text, "fuzz.json", nullptr, backup, errors)) return 0;
    sl::ProfileBackup again;
    const std::string written = sl::BackupToJson(backup);
    if (!sl::BackupFromJson(written, "again.json", nullptr, again, errors)) {
        // Texts that are not valid UTF-8 are written with replacement characters: they may not read back
        // byte for byte, but the file must stay readable.
        std::abort();
    }
    if (again.profile.size() != backup.profile.size() || again.plain.size() != backup.plain.size()) std::abort();
    sl::Log::ClearSink();
    return 0;
}
