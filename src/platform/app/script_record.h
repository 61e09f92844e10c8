#pragma once

#include "platform/core/reflection.h"
#include "platform/core/value.h"

#include <functional>
#include <string>
#include <vector>

namespace sl {

// The fields of the race setup record that scripts read and write by name (`record FIELD VALUE`,
// `expect record FIELD VALUE`). The game registers them at start-up; the engine knows nothing of them.
class ScriptRecord {
public:
    using Getter = std::function<Value()>;
    // Returns false when the value does not fit the field; the field is then left as it was.
    using Setter = std::function<bool(const Value&)>;

    static void Register(const std::string& name, Getter getter, Setter setter);
    // Registers a process-wide variable, converted like a reflected field of its type.
    template <class T>
    static void Bind(const std::string& name, T& variable) {
        T* p = &variable;
        Register(
            name, [p] { return ValueConv<T>::To(*p); }, [p](const Value& v) { return ValueConv<T>::From(v, *p); });
    }
    static void Unregister(const std::string& name);

    static bool Has(const std::string& name);
    static bool Get(const std::string& name, Value& out);
    static bool Set(const std::string& name, const Value& value);
    static std::vector<std::string> Names();  // sorted
};

}  // namespace sl
