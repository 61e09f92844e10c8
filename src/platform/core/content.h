#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace sl {

// Authored data is JSON. Game code reads it through this alias and these helpers.
using Json = nlohmann::json;

// The folder holding content/ tables: $SL_CONTENT_DIR, else the nearest content/ folder holding a
// ".content" marker file, looking up from the executable, else content/ in the source tree.
std::string ContentDir();
std::string ContentPath(const std::string& relative);  // ContentDir() + "/" + relative

// Reads and parses a JSON file. On failure returns false with "path: reason" in `error`.
bool LoadJsonFile(const std::string& path, Json& out, std::string& error);

}  // namespace sl
