/*
 * Turns the target and field texts of a scenario script into live objects, and reads or writes
 * reflected fields on them. A target is split at its first colon and its kind picks the search; a
 * field: target parses a FieldPath, finds a component across the objects and follows the reference
 * held in its field. The script read and write functions start from an object already in hand and
 * look for the component on that object alone. An object being destroyed never counts as found,
 * and a failure comes back with a reason that can be shown to the script's writer.
 */
#include "platform/app/script_target.h"

#include "platform/app/script_lexer.h"
#include "platform/core/reflection.h"

namespace sl {
namespace {

bool Live(const GameObject* o) { return o && !o->IsDestroying(); }

// The N-th component (from 1) whose class is `className` among `object`'s components.
Component* NthComponentOn(const GameObject* object, const std::string& className, int ordinal) {
    int seen = 0;
    // The ordinal is compared last, so only components that are alive and of the class are
    // counted. The object itself must not be null.
    for (const auto& c : object->Components())
        if (!c->IsDestroying() && c->Type().IsA(className) && ++seen == ordinal) return c.get();
    return nullptr;
}

// The N-th object in creation order that passes `accept`, trying active objects first when the scope
// allows inactive ones too.
template <class Accept>
GameObject* NthObject(const Engine& engine, TargetScope scope, int ordinal, Accept&& accept) {
    for (int pass = 0; pass < (scope == TargetScope::Any ? 2 : 1); ++pass) {
        // The count starts again in each pass, and the second pass numbers active and inactive
        // objects together. With inactive B created before active A, both matching, ordinal 1
        // gives A in the first pass; ordinal 2 fails there, then counts B as 1 and A as 2 and
        // gives A again.
        int seen = 0;
        for (GameObject* o : engine.Objects()) {
            if (!Live(o)) continue;
            if (pass == 0 && !o->ActiveInHierarchy()) continue;
            if (accept(o) && ++seen == ordinal) return o;
        }
    }
    return nullptr;
}

bool ParseOrdinal(const std::string& text, int& out) {
    long long n = 0;
    // The upper bound keeps the cast to int below in range. On failure `out` keeps its old value.
    if (!ParseScriptInt(text, n) || n < 1 || n > 1000000) return false;
    out = static_cast<int>(n);
    return true;
}

// "CLASS" or "CLASS#N".
bool SplitClassOrdinal(const std::string& text, std::string& cls, int& ordinal, std::string& error) {
    size_t hash = text.find('#');
    // Without a # the position is npos and substr takes the whole text, so "Car" gives class Car
    // with ordinal 1, while "Car#2" gives Car and 2.
    cls = text.substr(0, hash);
    ordinal = 1;
    if (cls.empty()) {
        error = "a class name is missing";
        return false;
    }
    if (hash != std::string::npos && !ParseOrdinal(text.substr(hash + 1), ordinal)) {
        error = "\"" + text.substr(hash + 1) + "\" after # is not a number from 1";
        return false;
    }
    return true;
}

// Reads `path.field` (and its list entry) of one component. `shortList` tells a list without that entry
// (which may grow later) from a field that is not there at all.
bool ReadComponentField(const Component* c, const FieldPath& path, Value& out, std::string& why,
                        bool* shortList = nullptr) {
    const TypeInfo::FieldInfo* f = c->Type().FindField(path.field);
    if (!f) {
        why = path.className + " has no field " + path.field;
        return false;
    }
    // `out` is filled before the index is checked, so after a failed list read it may hold the
    // whole field value.
    out = f->get(*c);
    if (path.listIndex < 0) return true;
    if (out.kind() != Value::Kind::List) {
        why = path.className + "." + path.field + " is not a list";
        return false;
    }
    const size_t size = out.AsList().size();
    if (static_cast<size_t>(path.listIndex) >= size) {
        // Only ever set to true, so the caller must start it at false.
        if (shortList) *shortList = true;
        why = path.ToString() + ": the list has " + std::to_string(size) + " entries";
        return false;
    }
    // The entry is copied out first because it lives inside the list that `out` holds; assigning
    // it directly would overwrite the list while reading from it.
    Value item = out.AsList()[static_cast<size_t>(path.listIndex)];
    out = std::move(item);
    return true;
}

TargetLookup Fail(TargetStatus status, std::string reason) { return {status, nullptr, std::move(reason)}; }

TargetLookup FieldTarget(const Engine& engine, const std::string& target, const std::string& rest) {
    FieldPath path;
    std::string error;
    if (!ParseFieldPath(rest, path, error)) return Fail(TargetStatus::Malformed, target + ": " + error);
    // The N-th component of the class over every object, active or not, in creation order.
    Component* comp = nullptr;
    // The count runs on across objects: if the first holds two such components and the second
    // holds one, ordinal 3 is the one on the second object.
    int seen = 0;
    for (GameObject* o : engine.Objects()) {
        if (!Live(o)) continue;
        for (const auto& c : o->Components())
            if (!c->IsDestroying() && c->Type().IsA(path.className) && ++seen == path.ordinal) {
                comp = c.get();
                break;
            }
        // The inner break leaves only the component loop; this one ends the search over objects.
        if (comp) break;
    }
    if (!comp)
        return Fail(TargetStatus::Unmatched, "no component " + path.className + "#" + std::to_string(path.ordinal));
    Value v;
    std::string why;
    bool shortList = false;
    // A list that is too short may still grow, so it is Unmatched; a missing field or a field that
    // is not a list is a mistake in the script.
    if (!ReadComponentField(comp, path, v, why, &shortList))
        return Fail(shortList ? TargetStatus::Unmatched : TargetStatus::Malformed, why);
    // None is let through, so a reference that is not set yet is not taken for a field of the
    // wrong type.
    if (v.kind() != Value::Kind::Object && !v.IsNone())
        return Fail(TargetStatus::Malformed,
                    path.ToString() + " is a " + ValueKindName(v.kind()) + ", not an object reference");
    GameObject* o = v.AsObject();
    if (!Live(o)) return Fail(TargetStatus::Unmatched, path.ToString() + " refers to no object");
    return {TargetStatus::Found, o, {}};
}

}  // namespace

std::string FieldPath::ToString() const {
    std::string s = className;
    // The default ordinal and the absent index are left out, so the text has the same form that
    // ParseFieldPath reads, such as Car#2.wheels[3] or plain Car.speed.
    if (ordinal != 1) s += "#" + std::to_string(ordinal);
    s += "." + field;
    if (listIndex >= 0) s += "[" + std::to_string(listIndex) + "]";
    return s;
}

bool ParseFieldPath(const std::string& text, FieldPath& out, std::string& error) {
    // The first dot ends the class part. "Car#2.wheels[3]" splits into "Car#2" and "wheels[3]",
    // giving class Car, ordinal 2, field wheels and index 3.
    size_t dot = text.find('.');
    if (dot == std::string::npos) {
        error = "expected CLASS.FIELD, got \"" + text + "\"";
        return false;
    }
    // Resets a reused path, so an ordinal or index the text omits falls back to 1 and -1.
    out = {};
    if (!SplitClassOrdinal(text.substr(0, dot), out.className, out.ordinal, error)) return false;
    std::string field = text.substr(dot + 1);
    if (size_t open = field.find('['); open != std::string::npos) {
        long long idx = 0;
        // The closing bracket is tested first: once it is known to come last, after the opening
        // one, the length size - open - 2 cannot drop below zero. For "wheels[3]" it is 9 - 6 - 2
        // = 1, the digit alone.
        if (field.back() != ']' || !ParseScriptInt(field.substr(open + 1, field.size() - open - 2), idx) || idx < 0) {
            error = "\"" + field.substr(open) + "\" is not a list index like [0]";
            return false;
        }
        out.listIndex = static_cast<int>(idx);
        field = field.substr(0, open);
    }
    // Checked after the index is cut off, so "Car.[0]" is refused as well as "Car.".
    if (field.empty()) {
        error = "a field name is missing in \"" + text + "\"";
        return false;
    }
    out.field = field;
    return true;
}

TargetLookup ResolveScriptTarget(const Engine& engine, const std::string& target, TargetScope scope) {
    // Only the first colon separates, so "name:A:B" looks for an object named A:B. An empty
    // remainder is malformed.
    size_t colon = target.find(':');
    if (colon == std::string::npos || colon + 1 >= target.size())
        return Fail(TargetStatus::Malformed,
                    "\"" + target + "\" is not a target (name:, path:, tag:, type: or field:)");
    const std::string kind = target.substr(0, colon);
    const std::string rest = target.substr(colon + 1);
    GameObject* found = nullptr;
    if (kind == "name") {
        found = NthObject(engine, scope, 1, [&](GameObject* o) { return o->Name() == rest; });
    } else if (kind == "tag") {
        found = NthObject(engine, scope, 1, [&](GameObject* o) { return o->Tag() == rest; });
    } else if (kind == "path") {
        size_t slash = rest.find('/');
        // For A/B/C this finds root A, then hands "B/C" to its transform. The scope plays no part
        // for path: or field: targets.
        GameObject* root = engine.FindRoot(rest.substr(0, slash));
        if (root && slash != std::string::npos) {
            Transform* t = root->transform()->Find(rest.substr(slash + 1));
            root = t ? t->gameObject() : nullptr;
        }
        found = root;
    } else if (kind == "type") {
        std::string cls, error;
        int ordinal = 1;
        if (!SplitClassOrdinal(rest, cls, ordinal, error)) return Fail(TargetStatus::Malformed, target + ": " + error);
        // The ordinal counts objects here, so one object with two such components counts once;
        // field: targets count the components themselves.
        found = NthObject(engine, scope, ordinal, [&](GameObject* o) { return o->GetComponentByName(cls) != nullptr; });
    } else if (kind == "field") {
        return FieldTarget(engine, target, rest);
    } else {
        return Fail(TargetStatus::Malformed,
                    "\"" + kind + ":\" is not a kind of target (name:, path:, tag:, type: or field:)");
    }
    // Covers the path: result too, which has not been checked for destruction before this point.
    if (!Live(found)) return Fail(TargetStatus::Unmatched, "no object matches " + target);
    return {TargetStatus::Found, found, {}};
}

bool ReadScriptField(GameObject* object, const FieldPath& path, Value& out, std::string& why, bool* fixed) {
    Component* c = NthComponentOn(object, path.className, path.ordinal);
    if (!c) {
        why = object->Name() + " has no component " + path.className +
              (path.ordinal > 1 ? "#" + std::to_string(path.ordinal) : "");
        return false;
    }
    bool shortList = false;
    if (ReadComponentField(c, path, out, why, &shortList)) return true;
    // Written only when the component exists and the read failed. A missing component leaves it
    // untouched, so the caller should pass it in as false.
    if (fixed) *fixed = !shortList;
    return false;
}

bool WriteScriptField(GameObject* object, const FieldPath& path, const Value& value, std::string& why) {
    Component* c = NthComponentOn(object, path.className, path.ordinal);
    if (!c) {
        why = object->Name() + " has no component " + path.className;
        return false;
    }
    const TypeInfo::FieldInfo* f = c->Type().FindField(path.field);
    if (!f) {
        why = path.className + " has no field " + path.field;
        return false;
    }
    if (path.listIndex >= 0) {
        // A list entry is written by copying the list, replacing one item and setting the whole
        // field: index 1 with value 9 turns 5, 6, 7 into 5, 9, 7. The index must already exist; a
        // write never lengthens the list.
        Value list = f->get(*c);
        if (list.kind() != Value::Kind::List || static_cast<size_t>(path.listIndex) >= list.AsList().size()) {
            why = path.ToString() + " is not an entry of a list";
            return false;
        }
        std::vector<Value> items = list.AsList();
        items[static_cast<size_t>(path.listIndex)] = value;
        if (f->set(*c, Value::List(std::move(items)))) return true;
    } else if (f->set(*c, value)) {
        return true;
    }
    // Reached from both branches when the field's setter returns false.
    why = value.ToString() + " does not fit " + path.ToString() + " (or it cannot be written)";
    return false;
}

}  // namespace sl
