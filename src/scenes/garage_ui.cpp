/*
 * Assembles the garage's reusable pieces: an animated panel, a titled card, a menu tile and a
 * modal pop-up that wraps a card. The two animated pieces each pair an Animation, which holds the
 * opening clip, with an AnimSpeed that refers to that clip by name. Both are returned inactive, so
 * the caller can fill them before they are shown.
 */
#include "scenes/garage_ui.h"

#include "fx/anim_speed.h"
#include "platform/anim/animation.h"

namespace sl::garageui {
namespace style = ui::style;

GameObject* AnimatedPanel(ui::Parent parent, const std::string& name, const ui::Place& place) {
    GameObject* panel = ui::MakeNode(parent, name, place);
    auto* anim = panel->AddComponent<Animation>();
    anim->playAutomatically = false;
    AnimationClip in("PanelIn", 0.3f);
    in.Track("", "RectTransform.alpha", Interpolation::Smooth).Key(0, 0.0f).Key(0.3f, 1.0f);
    // The panel comes in from 36 units to the side while the alpha track above fades it in over
    // the same 0.3 seconds.
    in.Track("", "Transform.localPosition", Interpolation::Smooth)
        .Key(0, Vector3{-36, 0, 0})
        .Key(0.3f, Vector3{0, 0, 0});
    anim->AddClip(std::move(in));
    auto* entry = panel->AddComponent<AnimSpeed>();
    // This must match the clip's name exactly, since the name is the only link between the two
    // components.
    entry->Anim = "PanelIn";
    entry->Speed = 1;
    entry->RevSpeed = 4;
    panel->SetActive(false);
    return panel;
}

Sprite* Card(ui::Parent parent, const std::string& name, const ui::Place& place, const std::string& title,
             const std::string& subtitle) {
    Sprite* card = ui::MakePanel(parent, name, place);
    ui::MakeSprite(card, "Accent", ui::At(0, 22, 5, 34), style::kAccent)->cornerRadius = 2;
    // The name "Title" is relied on by callers that look the heading up to change its text, such
    // as BuildDetails for the mission pop-up.
    Label* heading = ui::MakeLabel(card, "Title", ui::At(24, 16, 600, 44), title, style::kHeadingSize, style::kText,
                                   TextAlign::Left);
    heading->bold = true;
    // An empty subtitle creates no label at all, so "Subtitle" cannot be found on such a card.
    if (!subtitle.empty())
        ui::MakeLabel(card, "Subtitle", ui::At(24, 58, 600, 24), subtitle, style::kSmallSize, style::kTextDim,
                      TextAlign::Left);
    return card;
}

Button* MenuTile(ui::Parent parent, const std::string& name, const ui::Place& place, const std::string& caption,
                 const std::string& line, Color accent) {
    Button* b = ui::MakeButton(parent, name, place, "", style::kPanelRaised);
    // The bar and the labels are sized from place.size, so the tile needs an explicit size. The
    // texts keep 24 units free on each side: a tile 300 wide gives them 252.
    ui::MakeSprite(b, "Accent", ui::At(0, 0, 6, place.size.y), accent)->cornerRadius = 3;
    Label* title = ui::MakeLabel(b, "Caption", ui::At(24, 8, place.size.x - 48, 30), caption, style::kBodySize,
                                 style::kText, TextAlign::Left);
    title->bold = true;
    ui::MakeLabel(b, "Line", ui::At(24, 36, place.size.x - 48, 22), line, style::kSmallSize - 1, style::kTextDim,
                  TextAlign::Left);
    ui::MakeLabel(b, "Go", ui::At(18, 0, 30, place.size.y).Anchor({1, 0}), ">", style::kBodySize, accent,
                  TextAlign::Right);
    return b;
}

GameObject* PopUp(ui::Parent parent, const std::string& name, float width, float height, const std::string& title,
                  Sprite** card) {
    InputBlocker* blocker = ui::MakeInputBlocker(parent, name);
    GameObject* root = blocker->gameObject();
    auto* anim = root->AddComponent<Animation>();
    anim->playAutomatically = false;
    AnimationClip in("PopIn", 0.25f);
    in.Track("", "RectTransform.alpha", Interpolation::Smooth).Key(0, 0.0f).Key(0.25f, 1.0f);
    // The fade acts on the whole pop-up, but only the child at the path "Card" grows, so the
    // blocker keeps its full size. The path must match the name given to the card below.
    in.Track("Card", "Transform.localScale", Interpolation::Smooth)
        .Key(0, Vector3{0.9f, 0.9f, 1})
        .Key(0.25f, Vector3{1, 1, 1});
    anim->AddClip(std::move(in));
    auto* entry = root->AddComponent<AnimSpeed>();
    entry->Anim = "PopIn";
    entry->RevSpeed = 4;
    Sprite* c = Card(root, "Card", ui::Centered(width, height), title);
    c->color = style::kPanelRaised;
    // Callers that don't need the card may pass null.
    if (card) *card = c;
    root->SetActive(false);
    return root;
}

}  // namespace sl::garageui
