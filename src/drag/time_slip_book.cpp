/*
 * Keeps slips in the profile as one JSON array per car, with the best time for each strip under a
 * key of its own. Keep and SlipsOf both read the array through StoredTexts. Because the best is
 * stored apart, it outlasts the slip that set it.
 */
#include "drag/time_slip_book.h"

#include "core/profile_keys.h"
#include "platform/core/content.h"
#include "platform/prefs/profile_store.h"

namespace sl::slipbook {
namespace {

std::string BestKey(const std::string& car, const std::string& strip) {
    return keys::CarKey(car, std::string(keys::kBestQuarter) + strip);
}

// Returns texts rather than slips, so that an object SlipFromText cannot read still survives when
// Keep rewrites the list. A store that fails to parse counts as empty, and the next Keep starts it
// anew.
std::vector<std::string> StoredTexts(const std::string& car) {
    std::vector<std::string> texts;
    std::string stored = ProfileStore::GetString(keys::CarKey(car, keys::kTimeSlips));
    std::string error;
    if (stored.empty() || !CheckJsonText(stored, kMaxJsonDepth, error)) return texts;
    try {
        Json list = Json::parse(stored);
        if (!list.is_array()) return texts;
        for (const Json& s : list)
            if (s.is_object()) texts.push_back(s.dump());
    } catch (const Json::exception&) {
        texts.clear();
    }
    return texts;
}

}  // namespace

void Keep(const TimeSlip& slip, bool replacesLatest) {
    if (!slip.finished || slip.car.empty()) return;
    std::vector<std::string> texts = StoredTexts(slip.car);
    if (replacesLatest && !texts.empty()) texts.erase(texts.begin());
    texts.insert(texts.begin(), SlipToText(slip));
    // An eleventh slip pushes out the oldest, which is last.
    if (texts.size() > kKept) texts.resize(kKept);
    Json list = Json::array();
    for (const std::string& t : texts) list.push_back(Json::parse(t));
    ProfileStore::SetString(keys::CarKey(slip.car, keys::kTimeSlips), list.dump());
    float best = BestQuarter(slip.car, slip.strip);
    // A quarter of -1 was never reached and must not become the best; a best of -1 means that any
    // real time wins.
    if (slip.quarter > 0 && (best < 0 || slip.quarter < best))
        ProfileStore::SetFloat(BestKey(slip.car, slip.strip), slip.quarter);
}

std::vector<TimeSlip> SlipsOf(const std::string& car) {
    std::vector<TimeSlip> slips;
    for (const std::string& t : StoredTexts(car))
        if (auto s = SlipFromText(t)) slips.push_back(std::move(*s));
    return slips;
}

float BestQuarter(const std::string& car, const std::string& strip) {
    std::string key = BestKey(car, strip);
    return ProfileStore::HasKey(key) ? ProfileStore::GetFloat(key) : -1.0f;
}

}  // namespace sl::slipbook
