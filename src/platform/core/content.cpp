#include "platform/core/content.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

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

bool LoadJsonFile(const std::string& path, Json& out, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    try {
        out = Json::parse(ss.str());
    } catch (const Json::parse_error& e) {
        error = path + ": " + e.what();
        return false;
    }
    return true;
}

}  // namespace sl
