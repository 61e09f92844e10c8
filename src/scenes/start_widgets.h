#pragma once

#include <string>

#include "platform/core/math.h"
#include "platform/core/object.h"

namespace sl {

class Component;
class GameObject;
class Label;
class ProgressBar;

// The look of the start-up, loading and garage hub screens, in one place: colours, type sizes and
// the few widget shapes those screens are built from. Rectangles are in canvas units (1280x720,
// origin top-left).
namespace startui {

struct Box {
    float x, y, w, h;
};

inline const Color kBackdrop{0.055f, 0.063f, 0.086f, 1.0f};
inline const Color kPanel{0.102f, 0.114f, 0.153f, 0.97f};
inline const Color kPanelRaised{0.145f, 0.161f, 0.212f, 1.0f};
inline const Color kAccent{1.0f, 0.478f, 0.102f, 1.0f};   // shift-light orange
inline const Color kAccentDim{0.62f, 0.29f, 0.06f, 1.0f};
inline const Color kGreen{0.25f, 0.85f, 0.35f, 1.0f};
inline const Color kText{0.94f, 0.95f, 0.97f, 1.0f};
inline const Color kMuted{0.62f, 0.65f, 0.72f, 1.0f};
inline const Color kShade{0.0f, 0.0f, 0.0f, 0.72f};

enum class Align { Left, Center, Right };

// A solid rectangle.
GameObject* Panel(const std::string& name, GameObject* parent, Box box, Color color);
// A line or block of text.
Ref<Label> Text(const std::string& name, GameObject* parent, Box box, const std::string& text, int size, Color color,
            Align align = Align::Center);
// A button that calls `message` on `target` when clicked; `primary` buttons carry the accent colour.
GameObject* ActionButton(const std::string& name, GameObject* parent, Box box, const std::string& caption,
                         Component* target, const std::string& message, bool primary = true);
// A horizontal bar from 0 to 1.
Ref<ProgressBar> Bar(const std::string& name, GameObject* parent, Box box);
// A full-canvas object that swallows every touch below it.
GameObject* Blocker(const std::string& name, GameObject* parent);
// The root of a screen's widgets.
GameObject* Canvas(const std::string& name);

}  // namespace startui
}  // namespace sl
