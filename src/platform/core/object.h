#pragma once

#include <memory>
#include <string>

namespace sl {

class Object;

// Shared by an object and every reference to it; cleared when the object is destroyed.
struct LifeToken {
    Object* target = nullptr;
};

// Base of GameObject and Component: a name and a life token that references watch.
class Object {
public:
    Object() : token_(std::make_shared<LifeToken>(LifeToken{this})) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { token_->target = nullptr; }

    const std::shared_ptr<LifeToken>& Token() const { return token_; }
    // True from Destroy() on (the object itself goes at the end of the frame).
    bool IsDestroying() const { return destroying_; }

protected:
    friend class Engine;
    friend class GameObject;
    bool destroying_ = false;
    bool dead_ = false;  // its destroy handlers have run; freed at the end of the frame

private:
    std::shared_ptr<LifeToken> token_;
};

// A reference to an object or component that reads as null once its target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : token_(p ? p->Token() : nullptr) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : token_(o.TokenPtr()) {}

    T* Get() const { return token_ && token_->target ? static_cast<T*>(token_->target) : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() { token_.reset(); }
    const std::shared_ptr<LifeToken>& TokenPtr() const { return token_; }

private:
    std::shared_ptr<LifeToken> token_;
};

}  // namespace sl
