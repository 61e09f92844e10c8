/*
 * Reads and checks a list of tips from JSON, and puts one random entry of the component's own list
 * on a label at start.
 */
#include "core/tips_loader.h"

#include "platform/core/content.h"
#include "platform/core/random.h"
#include "platform/core/reflection.h"

namespace sl {

SL_REGISTER(TipsLoader)
void TipsLoader::Reflect(ClassInfo<TipsLoader>& c) {
    c.Name("TipsLoader").Field("myLabel", &TipsLoader::myLabel).Field("Tips", &TipsLoader::Tips);
}

void TipsLoader::Start() {
    // An empty list has no index to draw, so the label keeps the text it had.
    if (Tips.empty() || !myLabel) return;
    myLabel->text = Tips[Random::Range(0, static_cast<int>(Tips.size()))];
}

bool TipsLoader::LoadTips(const std::string& path, std::vector<std::string>& out, std::string& error) {
    Json doc;
    if (!LoadJsonFile(path, doc, error)) return false;
    if (!doc.is_object() || !doc.contains("Tips") || !doc["Tips"].is_array()) {
        error = path + ": Tips: expected a list of texts";
        return false;
    }
    // Tips gather in a local list, so a bad entry halfway through leaves the caller's list
    // untouched.
    std::vector<std::string> tips;
    const Json& list = doc["Tips"];
    for (size_t i = 0; i < list.size(); ++i) {
        if (!list[i].is_string() || list[i].get<std::string>().empty()) {
            error = path + ": Tips[" + std::to_string(i) + "]: expected a text";
            return false;
        }
        tips.push_back(list[i].get<std::string>());
    }
    // An empty array passes the loop above without an error, so it needs its own check.
    if (tips.empty()) {
        error = path + ": Tips: the list is empty";
        return false;
    }
    out = std::move(tips);
    return true;
}

}  // namespace sl
