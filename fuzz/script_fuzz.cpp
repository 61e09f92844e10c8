// Any bytes as lines of a scenario script: each line splits into words or gives a reason, and every word
// reads as a value or not, never a crash.
#include "platform/app/script_lexer.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::vector<sl::ScriptToken> words;
        std::string error;
        if (sl::TokenizeScriptLine(text.substr(start, end - start), words, error)) {
            for (const sl::ScriptToken& w : words) {
                sl::Value v;
                sl::ParseScriptValue(w, v);
                long long n;
                double d;
                sl::ParseScriptInt(w.text, n);
                sl::ParseScriptFloat(w.text, d);
            }
        }
        start = end + 1;
    }
    return 0;
}
