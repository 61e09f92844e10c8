// Any bytes as a content table: the loader answers with a table or a reason, never a crash, a hang or a
// runaway allocation.
#include "platform/core/content.h"
#include "platform/core/log.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        sl::Log::SetConsoleLevel(sl::LogLevel::Error);
        return true;
    }();
    (void)quiet;
    sl::Json out;
    std::string error;
    sl::JsonLimits limits;
    limits.maxTextBytes = 64;  // small, so that cutting texts is exercised often
    if (sl::ParseJsonText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json", out, error, limits))
        (void)out.dump(-1, ' ', false, sl::Json::error_handler_t::replace);
    sl::Log::ClearSink();
    return 0;
}
