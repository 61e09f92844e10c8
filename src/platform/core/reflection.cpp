/*
 * Answers lookups by name on the type tables, walking from a class through its bases until a match
 * or the end of the chain. The nearest class wins, so a derived entry hides a base entry of the
 * same name.
 */
#include "platform/core/reflection.h"

#include "platform/core/log.h"

namespace sl {

bool TypeInfo::IsA(const std::string& className) const {
    for (const TypeInfo* t = this; t; t = t->base_)
        if (t->name_ == className) return true;
    return false;
}

// The pointer refers into the type's own map and stays owned by it; null means no class in the
// chain has the name.
const TypeInfo::FieldInfo* TypeInfo::FindField(const std::string& name) const {
    for (const TypeInfo* t = this; t; t = t->base_)
        if (auto it = t->fields_.find(name); it != t->fields_.end()) return &it->second;
    return nullptr;
}

const TypeInfo::MessageInfo* TypeInfo::FindMessage(const std::string& name) const {
    for (const TypeInfo* t = this; t; t = t->base_)
        if (auto it = t->messages_.find(name); it != t->messages_.end()) return &it->second;
    return nullptr;
}

// Lists the class's own names first, then each base's. A name registered at two levels appears
// twice.
std::vector<std::string> TypeInfo::FieldNames() const {
    std::vector<std::string> out;
    for (const TypeInfo* t = this; t; t = t->base_)
        for (const auto& [k, v] : t->fields_) out.push_back(k);
    return out;
}

std::vector<std::string> TypeInfo::MessageNames() const {
    std::vector<std::string> out;
    for (const TypeInfo* t = this; t; t = t->base_)
        for (const auto& [k, v] : t->messages_) out.push_back(k);
    return out;
}

void ReportBadMessageArgument(const std::string& message, const Value& v) {
    Log::Error("message \"" + message + "\": argument " + v.ToString() + " (" + ValueKindName(v.kind()) +
               ") does not fit its parameter");
}

}  // namespace sl
