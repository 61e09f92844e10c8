#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace sl {

// Authored data is JSON. Game code reads it through this alias and these helpers.
using Json = nlohmann::json;

// The folder an installed game keeps its data in: share/shiftlight beside the bin/ folder of the
// executable, when it holds content/ with its ".content" marker; empty for a game run from its build.
std::string InstalledDataDir();
// The folder holding content/ tables: $SL_CONTENT_DIR, else the installed data's content/, else the
// nearest content/ folder holding a ".content" marker file, looking up from the executable, else
// content/ in the source tree.
std::string ContentDir();
std::string ContentPath(const std::string& relative);  // ContentDir() + "/" + relative

// How deep any JSON the game reads may nest: far more than any of its files need.
inline constexpr int kMaxJsonDepth = 64;

// Checks a JSON text without building it, in time linear in its length: well-formed (numbers too
// large to hold are errors), nested at most `maxDepth` deep, no key given twice in one object. On a
// problem returns false with where and why in `error` ("cars[0]: the key \"CarName\" is given twice").
bool CheckJsonText(std::string_view text, int maxDepth, std::string& error);

// What a content file may hold. Texts are names, lines and tips: nothing the game shows needs more.
struct JsonLimits {
    size_t maxTextBytes = 4096;
};

// Reads and parses a JSON file. On failure returns false with "path: reason" in `error`: a syntax
// error, a number too large to hold, a key given twice in one object, nesting deeper than 64 levels or
// a file over 8 MB. A text longer than the limit is cut, with a warning naming the file and the field.
bool LoadJsonFile(const std::string& path, Json& out, std::string& error, const JsonLimits& limits = {});
// The same checks on a text already read; `source` names it in messages.
bool ParseJsonText(std::string_view text, const std::string& source, Json& out, std::string& error,
                   const JsonLimits& limits = {});

}  // namespace sl
