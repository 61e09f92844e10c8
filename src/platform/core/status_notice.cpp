/*
 * Keeps a single process-wide list of key and text pairs, searched linearly, in which setting a
 * known key changes its text in place.
 */
#include "platform/core/status_notice.h"

#include <algorithm>
#include <utility>

namespace sl {
namespace {

std::vector<std::pair<std::string, std::string>>& Notices() {
    static std::vector<std::pair<std::string, std::string>> notices;
    return notices;
}

}  // namespace

void StatusNotices::Set(std::string_view key, std::string text) {
    auto& all = Notices();
    auto it = std::find_if(all.begin(), all.end(), [&](const auto& n) { return n.first == key; });
    // A replaced notice keeps its position on screen; one that was cleared and set again goes to
    // the end.
    if (it != all.end())
        it->second = std::move(text);
    else
        all.emplace_back(std::string(key), std::move(text));
}

void StatusNotices::Clear(std::string_view key) {
    auto& all = Notices();
    all.erase(std::remove_if(all.begin(), all.end(), [&](const auto& n) { return n.first == key; }), all.end());
}

std::vector<std::string> StatusNotices::Lines() {
    // Returns copies, so later changes to the notices do not reach the caller.
    std::vector<std::string> lines;
    for (const auto& n : Notices()) lines.push_back(n.second);
    return lines;
}

}  // namespace sl
