/*
 * Locates the game's content folder and reads JSON under limits. ContentDir tries an environment
 * variable, the installed data, the folders above the executable and at last the source tree.
 * LoadJsonFile bounds the file's size and passes the text to ParseJsonText, which has JsonChecker
 * walk it, then builds the document and cuts long texts. The check must come first, because
 * CutTexts recurses as deep as the document is nested.
 */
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

std::string InstalledDataDir() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    // An executable in /opt/game/bin looks under /opt/game/share. The result is empty when the
    // link cannot be read or the marker file is not there, which sends ContentDir on to its next
    // choice.
    const fs::path data = (exe.parent_path().parent_path() / "share" / "shiftlight").lexically_normal();
    return fs::exists(data / "content" / kContentMarker, ec) ? data.string() : std::string();
}

std::string ContentDir() {
    // An empty variable counts as unset; any other value is taken as it is, without looking for
    // the marker.
    if (const char* env = std::getenv("SL_CONTENT_DIR"); env && *env) return env;
    if (std::string installed = InstalledDataDir(); !installed.empty()) return installed + "/content";
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // Climbs from the executable's own folder and stops before the root: /work/game/build/bin
        // tries bin, build, game and work, and the nearest marked content folder wins.
        for (fs::path p = exe.parent_path(); !p.empty() && p != p.root_path(); p = p.parent_path())
            if (fs::exists(p / "content" / kContentMarker, ec)) return (p / "content").string();
    }
    return std::string(SL_SOURCE_DIR) + "/content";
}

std::string ContentPath(const std::string& relative) { return ContentDir() + "/" + relative; }

namespace {

// 8 × 1048576 = 8388608 bytes; a file of exactly this size is still accepted.
constexpr std::streamoff kMaxFileBytes = 8 << 20;

// Reads a JSON text once without building it: nesting depth, keys given twice in one object, and every
// complaint of the lexer (numbers too large to hold among them). Linear in the text, so a hostile file
// costs no more than its size.
class JsonChecker final : public nlohmann::json_sax<Json> {
public:
    explicit JsonChecker(int maxDepth) : maxDepth_(maxDepth) {}
    std::string error;

    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool string(string_t&) override { return Value(); }
    bool binary(binary_t&) override { return Value(); }
    bool start_object(std::size_t) override { return Open(false); }
    bool start_array(std::size_t) override { return Open(true); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }
    bool key(string_t& k) override {
        Level& l = levels_.back();
        // The current key is cleared so that Path names the object around the repeated key:
        // {"a":{"b":1,"b":2}} gives a: the key "b" is given twice. At the top level there is no
        // path to name.
        if (!l.keys.insert(k).second) {
            l.key.clear();
            error =
                (levels_.size() > 1 ? Path() + ": " : std::string()) + "the key " + Json(k).dump() + " is given twice";
            return false;
        }
        l.key = k;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        error = e.what();
        return false;
    }

private:
    // One object or array still open. For an array, index counts the elements already finished,
    // which makes it the position of the current one.
    struct Level {
        bool array = false;
        size_t index = 0;
        std::string key;
        std::unordered_set<std::string> keys;
    };

    std::string Path() const {
        std::string p;
        for (const Level& l : levels_) {
            if (l.array)
                p += "[" + std::to_string(l.index) + "]";
            else if (!l.key.empty())
                p += (p.empty() ? "" : ".") + l.key;
        }
        return p;
    }
    bool Value() {
        if (!levels_.empty() && levels_.back().array) ++levels_.back().index;
        return true;
    }
    bool Open(bool array) {
        // Tested before the level is added: with a maximum of 2, [[1]] passes and [[[1]]] is
        // refused at its third bracket.
        if (static_cast<int>(levels_.size()) >= maxDepth_) {
            error = "nested deeper than " + std::to_string(maxDepth_) + " levels";
            return false;
        }
        levels_.push_back({array, 0, {}, {}});
        return true;
    }
    bool Close() {
        levels_.pop_back();
        // A closed object or array is itself a value of the level around it, so it is counted
        // there after the pop: once the inner array of [[1],2] closes, the outer index is 1.
        return Value();
    }

    int maxDepth_;
    std::vector<Level> levels_;
};

// Cuts a text to at most `limit` bytes without splitting a UTF-8 character.
void CutText(std::string& s, size_t limit) {
    // The text must be longer than the limit, as s[n] is the first byte to be dropped. While that
    // is a continuation byte the cut moves back to the start of its character: "aé" is 61 C3 A9,
    // and a limit of 2 steps back from A9 to C3 and keeps "a".
    size_t n = limit;
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
    s.resize(n);
}

// Cuts every text over the limit, naming where; the depth was checked before, so this stays shallow.
void CutTexts(Json& j, const std::string& where, size_t limit, std::vector<std::string>& cut) {
    if (j.is_string()) {
        if (j.get_ref<const std::string&>().size() > limit) {
            CutText(j.get_ref<std::string&>(), limit);
            cut.push_back(where.empty() ? "(top)" : where);
        }
    } else if (j.is_array()) {
        for (size_t i = 0; i < j.size(); ++i) CutTexts(j[i], where + "[" + std::to_string(i) + "]", limit, cut);
    } else if (j.is_object()) {
        // Only values are cut, not keys. The path grows on the way down, so a text may be reported
        // as a.b[0].
        for (auto& [k, v] : j.items()) CutTexts(v, where.empty() ? k : where + "." + k, limit, cut);
    }
}

}  // namespace

bool CheckJsonText(std::string_view text, int maxDepth, std::string& error) {
    JsonChecker checker(maxDepth);
    if (Json::sax_parse(text.begin(), text.end(), &checker)) return true;
    error = checker.error.empty() ? "not readable JSON" : checker.error;
    return false;
}

bool LoadJsonFile(const std::string& path, Json& out, std::string& error, const JsonLimits& limits) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    in.seekg(0, std::ios::end);
    // A failed seek or tell gives -1, which the test below refuses along with files that are too
    // large.
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size < 0 || size > kMaxFileBytes) {
        error = path + ": the file is larger than " + std::to_string(kMaxFileBytes >> 20) + " MB";
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return ParseJsonText(ss.str(), path, out, error, limits);
}

bool ParseJsonText(std::string_view text, const std::string& source, Json& out, std::string& error,
                   const JsonLimits& limits) {
    std::string why;
    // Json::parse would accept a key given twice without complaint, so this pass is what rejects
    // it, along with nesting that is too deep.
    if (!CheckJsonText(text, kMaxJsonDepth, why)) {
        error = source + ": " + why;
        return false;
    }
    try {
        // Assigned only when parsing succeeds; on either failure the caller's document keeps its
        // former content.
        out = Json::parse(text);
    } catch (const Json::exception& e) {
        error = source + ": " + e.what();
        return false;
    }
    std::vector<std::string> cut;
    // Long texts do not fail the load: they are shortened in place, and each one is logged with
    // its path.
    CutTexts(out, "", limits.maxTextBytes, cut);
    for (const std::string& where : cut)
        Log::Warning(source + ": " + where + ": the text is longer than " + std::to_string(limits.maxTextBytes) +
                     " bytes and was cut");
    return true;
}

}  // namespace sl
