#pragma once

#include "platform/core/math.h"
#include "platform/core/object.h"

#include <string>
#include <vector>

namespace sl {

class GameObject;

// A dynamically typed value: a reflected field, a message argument or a script literal.
class Value {
public:
    enum class Kind { None, Bool, Int, Float, String, Color, Vector2, Vector3, Object, List };

    Value() = default;
    Value(bool b) : kind_(Kind::Bool), b_(b) {}
    Value(int i) : kind_(Kind::Int), i_(i) {}
    Value(float f) : kind_(Kind::Float), f_(f) {}
    Value(double f) : kind_(Kind::Float), f_(static_cast<float>(f)) {}
    Value(const char* s) : kind_(Kind::String), s_(s) {}
    Value(std::string s) : kind_(Kind::String), s_(std::move(s)) {}
    Value(Color c) : kind_(Kind::Color), v_{c.r, c.g, c.b, c.a} {}
    Value(Vector2 v) : kind_(Kind::Vector2), v_{v.x, v.y, 0, 0} {}
    Value(Vector3 v) : kind_(Kind::Vector3), v_{v.x, v.y, v.z, 0} {}
    Value(GameObject* obj);
    // A component stands for its object (without this a pointer would silently become a bool).
    Value(const Object* objectOrComponent);
    static Value ObjectRef(const Ref<GameObject>& obj);
    static Value List(std::vector<Value> items);

    Kind kind() const { return kind_; }
    bool IsNone() const { return kind_ == Kind::None; }
    bool IsNumber() const { return kind_ == Kind::Int || kind_ == Kind::Float; }

    bool AsBool() const { return kind_ == Kind::Bool ? b_ : (kind_ == Kind::Int ? i_ != 0 : false); }
    int AsInt() const {
        return kind_ == Kind::Int ? i_ : (kind_ == Kind::Float ? static_cast<int>(f_) : (kind_ == Kind::Bool ? b_ : 0));
    }
    float AsFloat() const { return kind_ == Kind::Float ? f_ : (kind_ == Kind::Int ? static_cast<float>(i_) : 0.0f); }
    const std::string& AsString() const { return s_; }
    Color AsColor() const { return {v_[0], v_[1], v_[2], v_[3]}; }
    Vector2 AsVector2() const { return {v_[0], v_[1]}; }
    Vector3 AsVector3() const { return {v_[0], v_[1], v_[2]}; }
    GameObject* AsObject() const;  // null for a destroyed object or a non-object value
    const std::vector<Value>& AsList() const { return list_; }

    // Readable form, as scripts print it: 3, 0.5, true, "text", none, RRGGBBAA, (x, y, z), [a, b].
    std::string ToString() const;
    // Equality as scripts compare: numbers across int and float within tolerance, others exactly.
    bool Equals(const Value& other, float tolerance = 1e-4f) const;

private:
    Kind kind_ = Kind::None;
    bool b_ = false;
    int i_ = 0;
    float f_ = 0.0f;
    std::string s_;
    float v_[4] = {0, 0, 0, 0};
    std::shared_ptr<LifeToken> obj_;
    std::vector<Value> list_;
};

const char* ValueKindName(Value::Kind kind);

}  // namespace sl
