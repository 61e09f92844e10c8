/*
 * Builds, prints and compares values whose type is known only at run time. The kind tag tells
 * which of the separate storage fields is meaningful; colours and vectors share one array of four
 * floats. Objects are held through their life token rather than a pointer, so a value may outlive
 * its object and then reads as none. Printing and comparing both recurse into lists.
 */
#include "platform/core/value.h"

#include "platform/core/game_object.h"

#include <cmath>
#include <cstdio>

namespace sl {

Value::Value(GameObject* obj) : kind_(Kind::Object), obj_(obj ? obj->Token() : nullptr) {}

// A component is stored as its game object's token. Anything else, including null, leaves the
// token empty, and the value then prints as none.
Value::Value(const Object* o) : kind_(Kind::Object) {
    if (auto* go = dynamic_cast<const GameObject*>(o))
        obj_ = go->Token();
    else if (auto* c = dynamic_cast<const Component*>(o); c && c->gameObject())
        obj_ = c->gameObject()->Token();
}

Value Value::ObjectRef(const Ref<GameObject>& obj) { return Value(obj.Get()); }

Value Value::List(std::vector<Value> items) {
    Value v;
    v.kind_ = Kind::List;
    v.list_ = std::move(items);
    return v;
}

GameObject* Value::AsObject() const {
    // The token outlives the object, so its target must be checked each time before use.
    if (kind_ != Kind::Object || !obj_ || !obj_->target) return nullptr;
    return static_cast<GameObject*>(obj_->target);
}

static std::string FormatFloat(float f) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.6g", static_cast<double>(f));
    std::string s = buf;
    // Keeps a float distinguishable from an int: 3 prints as "3.0", while 0.5 and 1e+20 stay as
    // they are. The "n" in the set also leaves "inf" and "nan" without a suffix.
    if (s.find_first_of(".eEn") == std::string::npos) s += ".0";
    return s;
}

std::string Value::ToString() const {
    switch (kind_) {
        case Kind::None:
            return "none";
        case Kind::Bool:
            return b_ ? "true" : "false";
        case Kind::Int:
            return std::to_string(i_);
        case Kind::Float:
            return FormatFloat(f_);
        case Kind::String:
            return "\"" + s_ + "\"";
        case Kind::Color:
            return AsColor().ToHex();
        case Kind::Vector2:
            return "(" + FormatFloat(v_[0]) + ", " + FormatFloat(v_[1]) + ")";
        case Kind::Vector3:
            return "(" + FormatFloat(v_[0]) + ", " + FormatFloat(v_[1]) + ", " + FormatFloat(v_[2]) + ")";
        case Kind::Object: {
            GameObject* o = AsObject();
            return o ? "object:" + o->Name() : "none";
        }
        case Kind::List: {
            std::string s = "[";
            for (size_t i = 0; i < list_.size(); ++i) s += (i ? ", " : "") + list_[i].ToString();
            return s + "]";
        }
    }
    return "?";
}

bool Value::Equals(const Value& o, float tol) const {
    if (IsNumber() && o.IsNumber()) {
        // Two ints compare exactly. Once a float is involved the tolerance applies, so 3 equals
        // 3.00005 at the default.
        if (kind_ == Kind::Int && o.kind_ == Kind::Int) return i_ == o.i_;
        return std::fabs(AsFloat() - o.AsFloat()) <= tol;
    }
    // A reference to a destroyed object equals none, whichever side it is on.
    if (kind_ == Kind::Object && o.IsNone()) return AsObject() == nullptr;
    if (IsNone() && o.kind_ == Kind::Object) return o.AsObject() == nullptr;
    if (kind_ == Kind::Color && o.kind_ == Kind::String) {
        Color c;
        // Text that does not parse as a colour is simply unequal. The opposite order swaps its
        // operands and ends up here too.
        return Color::FromHex(o.s_, c) && Value(c).Equals(*this, tol);
    }
    if (kind_ == Kind::String && o.kind_ == Kind::Color) return o.Equals(*this, tol);
    if (kind_ != o.kind_) return false;
    switch (kind_) {
        case Kind::None:
            return true;
        case Kind::Bool:
            return b_ == o.b_;
        case Kind::String:
            return s_ == o.s_;
        case Kind::Color:
        case Kind::Vector2:
        case Kind::Vector3:
            // The tolerance is at least half of one 8-bit step, so a channel of 0.25 matches
            // 64/255 (about 0.251) read back from hex. Vectors share this minimum, and their
            // unused components are 0 on both sides.
            for (int i = 0; i < 4; ++i)
                if (std::fabs(v_[i] - o.v_[i]) > std::max(tol, 1.0f / 510.0f)) return false;
            return true;
        case Kind::Object:
            return AsObject() == o.AsObject();
        case Kind::List:
            // Lists must match in length and order; the tolerance is passed down to the elements.
            if (list_.size() != o.list_.size()) return false;
            for (size_t i = 0; i < list_.size(); ++i)
                if (!list_[i].Equals(o.list_[i], tol)) return false;
            return true;
        default:
            return false;
    }
}

const char* ValueKindName(Value::Kind kind) {
    switch (kind) {
        case Value::Kind::None:
            return "none";
        case Value::Kind::Bool:
            return "bool";
        case Value::Kind::Int:
            return "int";
        case Value::Kind::Float:
            return "float";
        case Value::Kind::String:
            return "string";
        case Value::Kind::Color:
            return "colour";
        case Value::Kind::Vector2:
            return "vector2";
        case Value::Kind::Vector3:
            return "vector3";
        case Value::Kind::Object:
            return "object";
        case Value::Kind::List:
            return "list";
    }
    return "?";
}

}  // namespace sl
