#pragma once

#include "platform/core/engine.h"
#include "platform/core/value.h"

#include <string>

namespace sl {

// `CLASS.FIELD`, `CLASS#N.FIELD` (the N-th component of that class, from 1) and `...FIELD[I]` (an entry
// of a list field).
struct FieldPath {
    std::string className;
    int ordinal = 1;
    std::string field;
    int listIndex = -1;
    std::string ToString() const;
};
bool ParseFieldPath(const std::string& text, FieldPath& out, std::string& error);

enum class TargetStatus { Found, Unmatched, Malformed };
// Whether name:, tag: and type: targets see inactive objects too (active ones are still preferred).
enum class TargetScope { Active, Any };

struct TargetLookup {
    TargetStatus status = TargetStatus::Unmatched;
    GameObject* object = nullptr;
    std::string reason;  // why nothing was found, or what is malformed
};

// Resolves `name:NAME`, `path:A/B/C`, `tag:TAG`, `type:CLASS[#N]` or `field:CLASS[#N].FIELD[[I]]`.
TargetLookup ResolveScriptTarget(const Engine& engine, const std::string& target,
                                 TargetScope scope = TargetScope::Active);

// Reads or writes a reflected field of the component named by `path` on `object`; false with a reason.
// A read that fails may still succeed later (the component is added, the list grows) unless `*fixed`
// is set: the component is there and has no such field, or it is not a list.
bool ReadScriptField(GameObject* object, const FieldPath& path, Value& out, std::string& why, bool* fixed = nullptr);
bool WriteScriptField(GameObject* object, const FieldPath& path, const Value& value, std::string& why);

}  // namespace sl
