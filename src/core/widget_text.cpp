/*
 * Reads and writes widgets by field name through reflection instead of through their concrete
 * types. A reference's life token is first resolved to a live component, and the field is then
 * looked up in that component's type info. The label and bar functions start from a token, while
 * the colour functions search an object's components.
 */
#include "core/widget_text.h"

#include "platform/core/game_object.h"
#include "platform/core/reflection.h"

namespace sl {
namespace {
Component* AsComponent(const std::shared_ptr<LifeToken>& token) {
    return token && token->target ? dynamic_cast<Component*>(token->target) : nullptr;
}

// False means no component, no such field or a refused value; SetWidgetColor relies on this to try
// the next component.
bool SetField(Component* c, const char* field, const Value& v) {
    if (!c) return false;
    const TypeInfo::FieldInfo* f = c->Type().FindField(field);
    return f && f->set(*c, v);
}

Value GetField(const Component* c, const char* field) {
    if (!c) return {};
    const TypeInfo::FieldInfo* f = c->Type().FindField(field);
    return f ? f->get(*c) : Value{};
}
}  // namespace

void SetLabelText(const Ref<Label>& label, const std::string& text) { SetField(AsComponent(label.TokenPtr()), "text", text); }

std::string LabelText(const Ref<Label>& label) { return GetField(AsComponent(label.TokenPtr()), "text").AsString(); }

void SetWidgetColor(GameObject* obj, Color color) {
    if (!obj) return;
    for (const auto& c : obj->Components())
        if (SetField(c.get(), "color", color)) return;
}

Color WidgetColor(GameObject* obj) {
    if (obj)
        for (const auto& c : obj->Components()) {
            Value v = GetField(c.get(), "color");
            // A component without the field yields an empty value, so the kind check skips it.
            if (v.kind() == Value::Kind::Color) return v.AsColor();
        }
    return {};
}

void SetBarValue(const Ref<ProgressBar>& bar, float value) { SetField(AsComponent(bar.TokenPtr()), "value", value); }

GameObject* WidgetObject(const std::shared_ptr<LifeToken>& token) {
    Component* c = AsComponent(token);
    return c ? c->gameObject() : nullptr;
}

}  // namespace sl
