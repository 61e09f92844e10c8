/*
 * Swaps a paint screen between two palettes: a tap shows the tab's own palette, hides the other,
 * retitles the screen and retints both tabs.
 */
#include "garage/show_palette.h"

#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"

namespace sl {
namespace {

void TintTab(const Ref<Sprite>& tab, Color color) {
    if (!tab) return;
    tab->color = color;
    // A tab that is also a Button gets the tint for its first three state colours, while its
    // disabled colour is passed back unchanged.
    if (auto* button = tab->gameObject()->GetComponent<Button>())
        button->SetColors(color, color, color, button->disabledColor);
}

}  // namespace

void ShowPalette::OnClick() {
    if (otherPalette) otherPalette->SetActive(false);
    if (myPalette) myPalette->SetActive(true);
    SetLabelText(Title, myTitle);
    TintTab(myButton, SelectedColor);
    TintTab(OtherButton, OtherColor);
    // Left showing, the button would still offer a choice made in the palette that has just been
    // hidden.
    if (ApplyButton) ApplyButton->SetActive(false);
}

SL_REGISTER(ShowPalette)
void ShowPalette::Reflect(ClassInfo<ShowPalette>& c) {
    using T = ShowPalette;
    c.Name("ShowPalette")
        .Field("myPalette", &T::myPalette)
        .Field("otherPalette", &T::otherPalette)
        .Field("Title", &T::Title)
        .Field("myTitle", &T::myTitle)
        .Field("myButton", &T::myButton)
        .Field("SelectedColor", &T::SelectedColor)
        .Field("OtherButton", &T::OtherButton)
        .Field("OtherColor", &T::OtherColor)
        .Field("ApplyButton", &T::ApplyButton)
        .Message("OnClick", &T::OnClick);
}

}  // namespace sl
