#pragma once

#include "platform/core/game_object.h"
#include "platform/render/image.h"
#include "platform/ui/button.h"
#include "platform/ui/input_blocker.h"
#include "platform/ui/label.h"
#include "platform/ui/progress_bar.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprite.h"
#include "platform/ui/style.h"
#include "platform/ui/text_input.h"

#include <functional>
#include <memory>
#include <string>

// Terse construction of screens in code: one line per widget.
//
//   Sprite* panel = ui::MakePanel(canvas, "FinishMenu", ui::Centered(640, 420));
//   ui::MakeLabel(panel, "Title", ui::At(0, 20, 640, 50).Anchor({0.5f, 0}), "YOU WIN", 40);
//   Button* ok = ui::MakeButton(panel, "Continue", ui::Anchored({0.5f, 1}, {0, -30}, {240, 64}), "CONTINUE");
//   ok->AddOnClick(finishLine, "OnClick");
namespace sl::ui {

// Where a widget goes in its parent; see RectTransform for the meaning of the fields.
struct Place {
    Vector2 anchorMin{0, 0}, anchorMax{0, 0};
    Vector2 pivot{0, 0};
    Vector2 position{0, 0};
    Vector2 size{100, 100};

    // Puts the anchor and the pivot on one point of the parent, the position then being the offset of the
    // widget's matching point from it, inwards from the right and bottom edges:
    // At(0, 20, 300, 40).Anchor({0.5f, 0}) is centred horizontally 20 below the top edge, and
    // At(16, 16, 120, 40).Anchor({1, 1}) sits 16 in from the bottom-right corner.
    Place Anchor(Vector2 anchor) const;
    void ApplyTo(RectTransform& rt) const;
};

// Fixed size with its top-left corner x, y from the parent's top-left.
Place At(float x, float y, float width, float height);
// Fixed size, centred in the parent, moved by dx, dy.
Place Centered(float width, float height, float dx = 0, float dy = 0);
// Fixed size with the pivot on an anchor point of the parent ({1, 1} bottom-right), `offset` from it.
Place Anchored(Vector2 anchor, Vector2 offset, Vector2 size);
// Stretched over the parent with margins.
Place Fill(float margin = 0);
Place Fill(float left, float top, float right, float bottom);
// Full-width strips along the parent's top or bottom edge.
Place TopStrip(float height, float margin = 0);
Place BottomStrip(float height, float margin = 0);

// The parent of a new widget: an object, any component of one, or null for the canvas itself.
struct Parent {
    GameObject* object = nullptr;
    Parent(std::nullptr_t) {}
    Parent(GameObject* o) : object(o) {}
    Parent(const Component* c) : object(c ? c->gameObject() : nullptr) {}
};

// An empty laid-out node that groups widgets.
GameObject* MakeNode(Parent parent, const std::string& name, const Place& place);
// A panel: a rounded translucent card with a border and a soft shadow.
Sprite* MakePanel(Parent parent, const std::string& name, const Place& place, Color color = style::kPanel);
// A plain sprite: solid, or textured with `image`.
Sprite* MakeSprite(Parent parent, const std::string& name, const Place& place, Color color = Color::White(),
                   std::shared_ptr<Image> image = nullptr);
Label* MakeLabel(Parent parent, const std::string& name, const Place& place, const std::string& text,
                 int fontSize = style::kBodySize, Color color = style::kText, TextAlign align = TextAlign::Center);
// A button with a rounded background sprite on its object and a child "Label" with its caption.
Button* MakeButton(Parent parent, const std::string& name, const Place& place, const std::string& caption,
                   Color color = style::kAccent, std::function<void()> onClick = {});
// A bar: its background sprite on the object, a child "Fill" sprite as foreground and, for a slider,
// a child "Thumb".
ProgressBar* MakeProgressBar(Parent parent, const std::string& name, const Place& place, float value,
                             Color fill = style::kAccent, Color track = style::kTrack, bool slider = false);
// A text field: a background sprite and a child "Label".
TextInput* MakeTextInput(Parent parent, const std::string& name, const Place& place, const std::string& placeholder,
                         int fontSize = style::kBodySize);
// A blocker over the whole parent, dimming what is beneath with `dim`.
InputBlocker* MakeInputBlocker(Parent parent, const std::string& name, Color dim = style::kDim);

}  // namespace sl::ui
