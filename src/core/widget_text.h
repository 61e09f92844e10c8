#pragma once

#include <string>

#include "platform/core/math.h"
#include "platform/core/object.h"

namespace sl {

class GameObject;
class Label;
class ProgressBar;
class Sprite;

// Writes a widget's state through its reflected fields ("text", "color", "value"), so that game
// components that only show things need not include the widget toolkit. A null or destroyed widget
// does nothing.
void SetLabelText(const Ref<Label>& label, const std::string& text);
std::string LabelText(const Ref<Label>& label);
// Tints the first widget on the object that has a "color" field.
void SetWidgetColor(GameObject* obj, Color color);
Color WidgetColor(GameObject* obj);
void SetBarValue(const Ref<ProgressBar>& bar, float value);
// The object a widget reference points at, or null.
GameObject* WidgetObject(const std::shared_ptr<LifeToken>& token);

}  // namespace sl
