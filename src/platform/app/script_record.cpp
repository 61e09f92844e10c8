/*
 * Keeps a process-wide table of named fields, each with a getter and a setter. Registering a name
 * again replaces both, and a lookup that finds no field leaves the caller's value alone.
 */
#include "platform/app/script_record.h"

#include <map>

namespace sl {
namespace {
struct Entry {
    ScriptRecord::Getter get;
    ScriptRecord::Setter set;
};
// Built on first use, so static initialisers in other files may register fields whatever order
// they run in. The table has no lock.
std::map<std::string, Entry>& Entries() {
    static std::map<std::string, Entry> entries;
    return entries;
}
}  // namespace

void ScriptRecord::Register(const std::string& name, Getter getter, Setter setter) {
    Entries()[name] = {std::move(getter), std::move(setter)};
}

void ScriptRecord::Unregister(const std::string& name) { Entries().erase(name); }

bool ScriptRecord::Has(const std::string& name) { return Entries().count(name) > 0; }

bool ScriptRecord::Get(const std::string& name, Value& out) {
    auto it = Entries().find(name);
    if (it == Entries().end() || !it->second.get) return false;
    out = it->second.get();
    return true;
}

bool ScriptRecord::Set(const std::string& name, const Value& value) {
    auto it = Entries().find(name);
    if (it == Entries().end() || !it->second.set) return false;
    return it->second.set(value);
}

std::vector<std::string> ScriptRecord::Names() {
    std::vector<std::string> out;
    for (const auto& [k, v] : Entries()) out.push_back(k);
    return out;
}

}  // namespace sl
