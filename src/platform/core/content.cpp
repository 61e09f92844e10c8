#include "platform/core/content.h"

#include "platform/core/log.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>
#include <unordered_set>
#include <vector>

namespace sl {
namespace {
// The file that marks a folder named content/ as the game's content, whatever tables it holds.
constexpr const char* kContentMarker = ".content";
}  // namespace

std::string ContentDir() {
    if (const char* env = std::getenv("SL_CONTENT_DIR"); env && *env) return env;
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        for (fs::path p = exe.parent_path(); !p.empty() && p != p.root_path(); p = p.parent_path())
            if (fs::exists(p / "content" / kContentMarker, ec)) return (p / "content").string();
    }
    return std::string(SL_SOURCE_DIR) + "/content";
}

std::string ContentPath(const std::string& relative) { return ContentDir() + "/" + relative; }

namespace {

constexpr std::streamoff kMaxFileBytes = 8 << 20;
constexpr int kMaxDepth = 64;

// Where the parser is in the document, for messages: "cars[3].CarName".
struct ParseTrail {
    struct Level {
        bool array = false;
        size_t index = 0;
        std::string key;
        std::unordered_set<std::string> keys;
    };
    std::vector<Level> levels;

    std::string Path() const {
        std::string p;
        for (const Level& l : levels) {
            if (l.array) {
                p += "[" + std::to_string(l.index) + "]";
            } else if (!l.key.empty()) {
                p += (p.empty() ? "" : ".") + l.key;
            }
        }
        return p.empty() ? "(top)" : p;
    }
    // A value ended inside the innermost container: an array moves on to its next index.
    void ValueDone() {
        if (!levels.empty() && levels.back().array) ++levels.back().index;
    }
};

struct ContentError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Cuts a text to at most `limit` bytes without splitting a UTF-8 character.
void CutText(std::string& s, size_t limit) {
    size_t n = limit;
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
    s.resize(n);
}

}  // namespace

bool LoadJsonFile(const std::string& path, Json& out, std::string& error, const JsonLimits& limits) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size < 0 || size > kMaxFileBytes) {
        error = path + ": the file is larger than " + std::to_string(kMaxFileBytes >> 20) + " MB";
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    ParseTrail trail;
    std::vector<std::string> cut;
    // Checks as the parser goes: nesting depth, keys given twice in one object, and texts too long.
    Json::parser_callback_t check = [&](int depth, Json::parse_event_t event, Json& parsed) {
        using E = Json::parse_event_t;
        if (depth > kMaxDepth) throw ContentError("nested deeper than " + std::to_string(kMaxDepth) + " levels");
        switch (event) {
            case E::object_start:
            case E::array_start:
                trail.levels.push_back({event == E::array_start, 0, {}, {}});
                break;
            case E::key: {
                ParseTrail::Level& l = trail.levels.back();
                std::string key = parsed.get<std::string>();
                if (!l.keys.insert(key).second) {
                    l.key.clear();
                    const std::string at = trail.levels.size() > 1 ? trail.Path() + ": " : "";
                    throw ContentError(at + "the key \"" + key + "\" is given twice");
                }
                l.key = std::move(key);
                break;
            }
            case E::object_end:
            case E::array_end:
                trail.levels.pop_back();
                trail.ValueDone();
                break;
            case E::value:
                if (parsed.is_string() && parsed.get_ref<const std::string&>().size() > limits.maxTextBytes) {
                    CutText(parsed.get_ref<std::string&>(), limits.maxTextBytes);
                    cut.push_back(trail.Path());
                }
                trail.ValueDone();
                break;
        }
        return true;
    };
    try {
        out = Json::parse(ss.str(), check);
    } catch (const ContentError& e) {
        error = path + ": " + e.what();
        return false;
    } catch (const Json::exception& e) {
        // Syntax errors, numbers too large to hold (1e999) and every other complaint of the parser.
        error = path + ": " + e.what();
        return false;
    }
    for (const std::string& where : cut)
        Log::Warning(path + ": " + where + ": the text is longer than " + std::to_string(limits.maxTextBytes) +
                     " bytes and was cut");
    return true;
}

}  // namespace sl
