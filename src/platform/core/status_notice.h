#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sl {

// Short lines the engine keeps on screen above everything while a condition lasts (a save the disk
// refuses). Each has a key so that its owner can take it down again.
class StatusNotices {
public:
    static void Set(std::string_view key, std::string text);
    static void Clear(std::string_view key);
    static std::vector<std::string> Lines();  // in the order they were first set
};

}  // namespace sl
