/*
 * Gives components their reflection data and their link to the object and engine that own them.
 * Message and sequence calls are passed on through the owning object, and do nothing while there
 * is no object or engine to reach.
 */
#include "platform/core/component.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"

namespace sl {

const TypeInfo& Component::StaticType() {
    // Built on the first call and never deleted, so references to it stay valid until the program
    // ends.
    static TypeInfo* info = [] {
        auto* t = new TypeInfo();
        ClassInfo<Component> c(*t);
        c.Name("Component").Property("enabled", &Component::Enabled, &Component::SetEnabled);
        return t;
    }();
    return *info;
}

const TypeInfo& Component::Type() const { return StaticType(); }

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Set before the engine is told, so that code it calls already sees the new state; setting the
    // same value again tells it nothing.
    enabled_ = enabled;
    if (gameObject_ && gameObject_->engine_) gameObject_->engine_->OnComponentEnabledChanged(this);
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->ActiveInHierarchy() && !IsDestroying();
}

void Component::SendMessage(const std::string& name, const Value& arg) const {
    if (gameObject_) gameObject_->SendMessage(name, arg);
}

void Component::StartSequence(Sequence seq) { StartSequence(std::string(), std::move(seq)); }

void Component::StartSequence(const std::string& name, Sequence seq) {
    if (gameObject_ && gameObject_->engine_) gameObject_->engine_->StartSequence(this, name, std::move(seq));
}

void Component::StopSequence(const std::string& name) {
    if (gameObject_ && gameObject_->engine_) gameObject_->engine_->StopSequence(this, name);
}

void Component::StopAllSequences() {
    if (gameObject_ && gameObject_->engine_) gameObject_->engine_->StopAllSequences(this);
}

}  // namespace sl
