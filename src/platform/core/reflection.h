/*
 * Gives component classes tables of fields and messages that can be used by name at run time. A
 * class's Reflect() receives a ClassInfo, which stores type-erased lambdas in a TypeInfo, and
 * ValueConv converts between C++ types and Value as they run. SL_REGISTER defines StaticType(),
 * whose first call builds the table and links it to its base's, so lookups can climb the
 * inheritance chain. The lambdas cast the Component to the registered class unchecked, so an entry
 * may be used only on an object of that class.
 */
#pragma once

#include "platform/core/game_object.h"
#include "platform/core/sequence.h"
#include "platform/core/value.h"

#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

namespace sl {

// What one component class exposes by name: its fields and its messages (operations).
class TypeInfo {
public:
    // Accessors with the field's C++ type erased; the component is passed in at each call, so one
    // entry serves all instances.
    struct FieldInfo {
        std::function<Value(const Component&)> get;
        std::function<bool(Component&, const Value&)> set;  // false: the value does not fit
    };
    struct MessageInfo {
        std::function<void(Component&, const Value&)> call;
        // Lets a caller find out whether the operation has a parameter before calling it.
        bool takesArgument = false;
    };

    const std::string& Name() const { return name_; }
    const TypeInfo* Base() const { return base_; }
    bool IsA(const std::string& className) const;

    const FieldInfo* FindField(const std::string& name) const;
    const MessageInfo* FindMessage(const std::string& name) const;
    std::vector<std::string> FieldNames() const;  // own and inherited
    std::vector<std::string> MessageNames() const;

private:
    template <class T>
    friend class ClassInfo;
    std::string name_;
    // Null ends the chain; BuildTypeInfo() leaves it so only for Component.
    const TypeInfo* base_ = nullptr;
    // Map nodes do not move, so pointers returned by FindField() survive later insertions.
    std::map<std::string, FieldInfo, std::less<>> fields_;
    std::map<std::string, MessageInfo, std::less<>> messages_;
};

// Conversions between reflected C++ field types and Value.
template <class F, class = void>
struct ValueConv;

template <>
struct ValueConv<bool> {
    static Value To(bool v) { return v; }
    // Accepts Int as well as Bool. As in the other scalar conversions, false means out was left
    // alone.
    static bool From(const Value& v, bool& out) {
        if (v.kind() == Value::Kind::Bool || v.kind() == Value::Kind::Int) {
            out = v.AsBool();
            return true;
        }
        return false;
    }
};
template <>
struct ValueConv<int> {
    static Value To(int v) { return v; }
    // Strict on purpose of type: a float value is refused rather than truncated.
    static bool From(const Value& v, int& out) {
        if (v.kind() == Value::Kind::Int) {
            out = v.AsInt();
            return true;
        }
        return false;
    }
};
template <>
struct ValueConv<float> {
    static Value To(float v) { return v; }
    // Any number fits, so an integer value can set a float field.
    static bool From(const Value& v, float& out) {
        if (v.IsNumber()) {
            out = v.AsFloat();
            return true;
        }
        return false;
    }
};
template <>
struct ValueConv<std::string> {
    static Value To(const std::string& v) { return v; }
    static bool From(const Value& v, std::string& out) {
        if (v.kind() == Value::Kind::String) {
            out = v.AsString();
            return true;
        }
        return false;
    }
};
template <>
struct ValueConv<Color> {
    static Value To(Color v) { return v; }
    static bool From(const Value& v, Color& out) {
        if (v.kind() == Value::Kind::Color) {
            out = v.AsColor();
            return true;
        }
        // A string is read as hexadecimal, so "FF0000" can set a colour; malformed text is
        // refused.
        if (v.kind() == Value::Kind::String) return Color::FromHex(v.AsString(), out);
        return false;
    }
};
template <>
struct ValueConv<Vector2> {
    static Value To(Vector2 v) { return v; }
    static bool From(const Value& v, Vector2& out) {
        // Either vector kind is accepted, here and for Vector3.
        if (v.kind() == Value::Kind::Vector2 || v.kind() == Value::Kind::Vector3) {
            out = v.AsVector2();
            return true;
        }
        return false;
    }
};
template <>
struct ValueConv<Vector3> {
    static Value To(Vector3 v) { return v; }
    static bool From(const Value& v, Vector3& out) {
        if (v.kind() == Value::Kind::Vector3 || v.kind() == Value::Kind::Vector2) {
            out = v.AsVector3();
            return true;
        }
        return false;
    }
};
template <class E>
struct ValueConv<E, std::enable_if_t<std::is_enum_v<E>>> {
    // Enums travel as their integer number, so renumbering the enumerators changes the meaning of
    // any value kept outside the program.
    static Value To(E v) { return static_cast<int>(v); }
    static bool From(const Value& v, E& out) {
        if (v.kind() != Value::Kind::Int) return false;
        out = static_cast<E>(v.AsInt());
        return true;
    }
};
template <>
struct ValueConv<GameObject*> {
    static Value To(GameObject* v) { return Value(v); }
    static bool From(const Value& v, GameObject*& out) {
        // None is accepted beside Object, which allows a reference to be cleared.
        if (v.kind() != Value::Kind::Object && !v.IsNone()) return false;
        out = v.AsObject();
        return true;
    }
};
template <class T>
struct ValueConv<Ref<T>> {
    static Value To(const Ref<T>& r) {
        if constexpr (std::is_base_of_v<GameObject, T>) {
            return Value::ObjectRef(r);
        } else {
            // A component reference is carried as its owning GameObject; which component it was is
            // not recorded, and From() looks it up again by type.
            return Value(r ? r->gameObject() : static_cast<GameObject*>(nullptr));
        }
    }
    static bool From(const Value& v, Ref<T>& out) {
        if (v.IsNone()) {
            out = nullptr;
            return true;
        }
        if (v.kind() != Value::Kind::Object) return false;
        GameObject* go = v.AsObject();
        if constexpr (std::is_base_of_v<GameObject, T>) {
            out = go;
        } else {
            // An object is accepted even if the lookup finds no T on it: the call still returns
            // true.
            out = go ? go->GetComponent<T>() : nullptr;
        }
        return true;
    }
};
template <class T>
struct ValueConv<std::vector<T>> {
    static Value To(const std::vector<T>& v) {
        std::vector<Value> items;
        items.reserve(v.size());
        for (const auto& e : v) items.push_back(ValueConv<T>::To(e));
        return Value::List(std::move(items));
    }
    static bool From(const Value& v, std::vector<T>& out) {
        if (v.kind() != Value::Kind::List) return false;
        // Converts into a temporary list, so one unsuitable element refuses the whole list and
        // leaves out as it was.
        std::vector<T> tmp(v.AsList().size());
        for (size_t i = 0; i < tmp.size(); ++i) {
            // A separate element is needed because vector<bool> has no real bool& to pass to
            // From().
            T e{};
            if (!ValueConv<T>::From(v.AsList()[i], e)) return false;
            tmp[i] = std::move(e);
        }
        out = std::move(tmp);
        return true;
    }
};

// Defined in reflection.cpp, which keeps the logging header out of this widely instantiated
// template code.
void ReportBadMessageArgument(const std::string& message, const Value& v);

// Fluent builder passed to each component class's Reflect().
template <class T>
class ClassInfo {
public:
    explicit ClassInfo(TypeInfo& info) : info_(info) {}

    ClassInfo& Name(std::string name) {
        info_.name_ = std::move(name);
        return *this;
    }
    template <class B>
    ClassInfo& Base() {
        static_assert(std::is_base_of_v<B, T>);
        // Calling StaticType() builds the base's table first if it does not exist yet. A second
        // call to Base() replaces the link.
        info_.base_ = &B::StaticType();
        return *this;
    }

    template <class F>
    ClassInfo& Field(const std::string& name, F T::*member) {
        // Captures only the pointer to member, not an object. Registering a name again in the same
        // class overwrites the earlier entry.
        info_.fields_[name] = {
            [member](const Component& c) { return ValueConv<F>::To(static_cast<const T&>(c).*member); },
            [member](Component& c, const Value& v) { return ValueConv<F>::From(v, static_cast<T&>(c).*member); }};
        return *this;
    }

    // A field read and written through accessors; a null setter makes it read-only.
    template <class G, class S>
    ClassInfo& Property(const std::string& name, G getter, S setter) {
        using F = std::decay_t<std::invoke_result_t<G, const T&>>;
        TypeInfo::FieldInfo fi;
        fi.get = [getter](const Component& c) {
            return ValueConv<F>::To(std::invoke(getter, static_cast<const T&>(c)));
        };
        if constexpr (!std::is_same_v<S, std::nullptr_t>) {
            fi.set = [setter](Component& c, const Value& v) {
                // Converts into a temporary first, so the setter runs only with a value that fits.
                F tmp{};
                if (!ValueConv<F>::From(v, tmp)) return false;
                std::invoke(setter, static_cast<T&>(c), tmp);
                return true;
            };
        } else {
            // A real function that refuses, because calling an empty std::function would throw.
            fi.set = [](Component&, const Value&) { return false; };
        }
        info_.fields_[name] = std::move(fi);
        return *this;
    }
    template <class G>
    ClassInfo& ReadOnly(const std::string& name, G getter) {
        return Property(name, getter, nullptr);
    }

    // An operation reachable by name: SendMessage, buttons, scripts. One optional argument.
    // An operation returning a Sequence starts it on the receiving component.
    template <class R, class... A>
    ClassInfo& Message(const std::string& name, R (T::*fn)(A...)) {
        static_assert(sizeof...(A) <= 1, "a message takes at most one argument");
        TypeInfo::MessageInfo mi;
        mi.takesArgument = sizeof...(A) == 1;
        mi.call = [fn, name](Component& c, const Value& v) {
            T& self = static_cast<T&>(c);
            // Without a parameter, whatever value was sent is ignored.
            if constexpr (sizeof...(A) == 0) {
                Invoke(self, [&] { return (self.*fn)(); });
            } else {
                using Arg = std::decay_t<std::tuple_element_t<0, std::tuple<A...>>>;
                Arg arg{};
                // None that does not convert still makes the call, with the default argument: a
                // message taking an int receives 0. Other values that do not fit are reported and
                // the operation is not run.
                if (!ValueConv<Arg>::From(v, arg) && !v.IsNone()) {
                    ReportBadMessageArgument(name, v);
                    return;
                }
                Invoke(self, [&] { return (self.*fn)(arg); });
            }
        };
        info_.messages_[name] = std::move(mi);
        return *this;
    }

private:
    // Chooses by return type at compile time; a result other than a Sequence is dropped.
    template <class Call>
    static void Invoke(T& self, Call&& call) {
        using R = std::invoke_result_t<Call>;
        if constexpr (std::is_void_v<R>) {
            call();
        } else if constexpr (std::is_same_v<R, Sequence>) {
            self.StartSequence(call());
        } else {
            (void)call();
        }
    }

    TypeInfo& info_;
};

// Builds a class's TypeInfo once, from its Reflect().
template <class T>
const TypeInfo& BuildTypeInfo() {
    // The function-local static makes construction happen once, even with several threads. The
    // table is never freed, so pointers to it from derived types and callers stay valid until the
    // program ends.
    static TypeInfo* info = [] {
        auto* t = new TypeInfo();
        ClassInfo<T> c(*t);
        // Set before Reflect() runs, so a class that names no base inherits from Component, while
        // one that calls Base() overrides this link.
        if constexpr (!std::is_same_v<T, Component>) c.template Base<Component>();
        T::Reflect(c);
        return t;
    }();
    return *info;
}

// Used once per class, in a source file where T is in scope. The class must declare StaticType(),
// Type() and a static Reflect() that accepts its ClassInfo.
#define SL_REGISTER(T)                                                         \
    const ::sl::TypeInfo& T::StaticType() { return ::sl::BuildTypeInfo<T>(); } \
    const ::sl::TypeInfo& T::Type() const { return StaticType(); }

}  // namespace sl
