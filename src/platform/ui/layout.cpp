/*
 * Builds widgets from code by turning a compact Place into a laid-out object with its components
 * attached. A Place carries the same five values as a RectTransform; the placement helpers fill it
 * and MakeNode copies it onto a new object. The sprite, label, button, bar, input and blocker
 * makers go through MakeNode and then add components to that object or to children of it.
 * Composite widgets connect their child parts first and call BeforeDraw last, where they call it.
 */
#include "platform/ui/layout.h"

namespace sl::ui {

Place Place::Anchor(Vector2 anchor) const {
    Place p = *this;
    // Existing anchors and pivot are overwritten, while the size is kept. A coordinate flips sign
    // only when its anchor is 1 or more, so At(16, 20, 120, 40).Anchor({1, 0.5f}) gives position
    // {-16, 20}: inwards in x, still downwards in y.
    p.anchorMin = p.anchorMax = p.pivot = anchor;
    // Offsets point inwards from the anchored edge.
    if (anchor.x >= 1) p.position.x = -position.x;
    if (anchor.y >= 1) p.position.y = -position.y;
    return p;
}

void Place::ApplyTo(RectTransform& rt) const {
    rt.anchorMin = anchorMin;
    rt.anchorMax = anchorMax;
    rt.pivot = pivot;
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
}

Place At(float x, float y, float width, float height) { return {{0, 0}, {0, 0}, {0, 0}, {x, y}, {width, height}}; }

Place Centered(float width, float height, float dx, float dy) {
    return {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {dx, dy}, {width, height}};
}

Place Anchored(Vector2 anchor, Vector2 offset, Vector2 size) { return {anchor, anchor, anchor, offset, size}; }

Place Fill(float margin) { return Fill(margin, margin, margin, margin); }

Place Fill(float left, float top, float right, float bottom) {
    // With the pivot at the centre, unequal margins have to shift the middle as well as shrink the
    // span. For left 10 and right 30 in a parent 200 wide, the width is 200 - 40 = 160 and the
    // centre 100 - 10 = 90, so the widget runs from 10 to 170.
    return {{0, 0},
            {1, 1},
            {0.5f, 0.5f},
            {(left - right) * 0.5f, (top - bottom) * 0.5f},
            {-(left + right), -(top + bottom)}};
}

// The one margin serves as the gap at both sides and as the distance from the top. Both y anchors
// are 0, so the height stays fixed while the width follows the parent.
Place TopStrip(float height, float margin) { return {{0, 0}, {1, 0}, {0.5f, 0}, {0, margin}, {-2 * margin, height}}; }

Place BottomStrip(float height, float margin) {
    return {{0, 1}, {1, 1}, {0.5f, 1}, {0, -margin}, {-2 * margin, height}};
}

GameObject* MakeNode(Parent parent, const std::string& name, const Place& place) {
    GameObject* o = GameObject::Create(name, parent.object);
    // The RectTransform gets its values before the node is returned, so callers can add further
    // components to an object that is already laid out.
    place.ApplyTo(*o->AddComponent<RectTransform>());
    return o;
}

Sprite* MakeSprite(Parent parent, const std::string& name, const Place& place, Color color,
                   std::shared_ptr<Image> image) {
    Sprite* s = MakeNode(parent, name, place)->AddComponent<Sprite>();
    s->color = color;
    s->image = std::move(image);
    return s;
}

Sprite* MakePanel(Parent parent, const std::string& name, const Place& place, Color color) {
    Sprite* s = MakeSprite(parent, name, place, color);
    s->cornerRadius = style::kCornerRadius;
    s->borderWidth = style::kBorderWidth;
    s->borderColor = style::kBorder;
    s->shadowSize = style::kShadowSize;
    s->shadowColor = style::kShadow;
    s->gradient = 0.25f;
    return s;
}

Label* MakeLabel(Parent parent, const std::string& name, const Place& place, const std::string& text, int fontSize,
                 Color color, TextAlign align) {
    Label* l = MakeNode(parent, name, place)->AddComponent<Label>();
    l->text = text;
    l->fontSize = fontSize;
    l->color = color;
    l->alignment = align;
    return l;
}

Button* MakeButton(Parent parent, const std::string& name, const Place& place, const std::string& caption, Color color,
                   std::function<void()> onClick) {
    Sprite* bg = MakeSprite(parent, name, place, color);
    bg->cornerRadius = style::kButtonRadius;
    bg->borderWidth = style::kBorderWidth;
    bg->borderColor = {1, 1, 1, 0.25f};
    bg->shadowSize = 6;
    bg->gradient = 0.3f;
    Label* l = MakeLabel(bg, "Label", Fill(8, 4, 8, 4), caption, style::kBodySize, style::kText, TextAlign::Center);
    l->bold = true;
    l->shrinkToFit = true;
    // The Button shares the object of its background sprite, and the caption is a child, so all of
    // them move and fade with one RectTransform.
    Button* b = bg->gameObject()->AddComponent<Button>();
    b->DeriveColors(color);
    // An empty function is not registered; callers can still add handlers to the returned button.
    if (onClick) b->AddOnClick(std::move(onClick));
    return b;
}

ProgressBar* MakeProgressBar(Parent parent, const std::string& name, const Place& place, float value, Color fill,
                             Color track, bool slider) {
    Sprite* bg = MakeSprite(parent, name, place, track);
    // A stretched place can have a zero or negative size.y, which is no real height, so 12 stands
    // in for it. The radius is half the height but at most 6: a height of 8 gives 4, a height of
    // 40 gives 6.
    float radius = 0.5f * std::min(place.size.y > 0 ? place.size.y : 12.0f, 12.0f);
    bg->cornerRadius = radius;
    Sprite* fg = MakeSprite(bg, "Fill", Fill(), fill);
    fg->cornerRadius = radius;
    fg->gradient = 0.2f;
    ProgressBar* bar = bg->gameObject()->AddComponent<ProgressBar>();
    bar->foreground = fg;
    // Assigning the field directly skips SetValue, so the starting value is neither snapped nor
    // reported to handlers.
    bar->value = value;
    bar->isSlider = slider;
    if (slider) {
        // The thumb is a square 1.6 times the bar's height, so a bar 20 high gets a 32 by 32
        // thumb. A place without a positive height counts as 24 here.
        float h = place.size.y > 0 ? place.size.y : 24.0f;
        Sprite* thumb = MakeSprite(bg, "Thumb", Centered(h * 1.6f, h * 1.6f), Color::White());
        thumb->cornerRadius = h;
        thumb->shadowSize = 4;
        bar->thumb = thumb->gameObject()->GetComponent<RectTransform>();
    }
    // This must follow the assignments of foreground, thumb and value: it sets the fill amount and
    // the thumb's anchors from them, so the bar is right as soon as it is returned.
    bar->BeforeDraw();
    return bar;
}

TextInput* MakeTextInput(Parent parent, const std::string& name, const Place& place, const std::string& placeholder,
                         int fontSize) {
    Sprite* bg = MakeSprite(parent, name, place, {0, 0, 0, 0.45f});
    bg->cornerRadius = 8;
    bg->borderWidth = style::kBorderWidth;
    bg->borderColor = {1, 1, 1, 0.3f};
    Label* l = MakeLabel(bg, "Label", Fill(14, 4, 14, 4), "", fontSize, style::kText, TextAlign::Left);
    l->wrap = false;
    TextInput* in = bg->gameObject()->AddComponent<TextInput>();
    in->placeholder = placeholder;
    in->label = l;
    in->BeforeDraw();
    return in;
}

InputBlocker* MakeInputBlocker(Parent parent, const std::string& name, Color dim) {
    Sprite* s = MakeSprite(parent, name, Fill(), dim);
    return s->gameObject()->AddComponent<InputBlocker>();
}

}  // namespace sl::ui
