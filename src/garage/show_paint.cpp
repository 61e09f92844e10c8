/*
 * Shows whether one colour and finish of a palette is what the displayed car wears, and previews
 * it on that car when tapped. Start and OnEnable both go through Refresh, which compares the tile
 * with the car's look and sets the label and ribbon. A tap reads that label back, so its text
 * doubles as the tile's applied state.
 */
#include "garage/show_paint.h"

#include "garage/apply_paint.h"
#include "garage/car_customization_data.h"
#include "garage/car_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"

namespace sl {

inline constexpr const char* kApplied = "APPLIED";
inline constexpr const char* kOwned = "OWNED";

CarCustomizationData* CurrentLook(const Ref<CarManager>& carManager) {
    GameObject* model = carManager ? carManager->CurrentCar() : nullptr;
    return model ? model->GetComponent<CarCustomizationData>() : nullptr;
}

void ShowPaint::Start() { Refresh(); }
void ShowPaint::OnEnable() { Refresh(); }

void ShowPaint::SetApplied(bool applied) {
    SetLabelText(myLabel, applied ? kApplied : kOwned);
    if (Ribbon) Ribbon->color = applied ? AppliedColor : OwnedColor;
}

void ShowPaint::Refresh() {
    CarCustomizationData* car = CurrentLook(carManager);
    // Hidden ahead of the car check, so an offer from an earlier tap goes away even when no car is
    // on display.
    if (ApplyButton) ApplyButton->SetActive(false);
    if (!car) return;
    if (Swatch) Swatch->color = car->PaletteColor(myColorIndex);
    const int index = isRim ? car->RimColorIndex : car->BodyColorIndex;
    const bool matte = isRim ? car->isRimMatte : car->isBodyMatte;
    // Index and finish must both match: matte tile 3 reads OWNED while the car wears colour 3
    // without matte.
    SetApplied(index == myColorIndex && matte == isMatte);
}

void ShowPaint::OnClick() {
    const bool applied = myLabel && myLabel->text == kApplied;
    if (ApplyButton) ApplyButton->SetActive(!applied);
    if (Ribbon) Ribbon->color = applied ? AppliedColor : OwnedColor;
    if (ApplyButton)
        if (auto* apply = ApplyButton->GetComponent<ApplyPaint>()) {
            // ApplyPaint receives the same pair that is previewed below, so the button applies
            // what the player sees.
            apply->colorIndex = myColorIndex;
            apply->isMatte = isMatte;
        }
    CarCustomizationData* car = CurrentLook(carManager);
    if (!car) return;
    if (isRim)
        car->ShowRimColor(isMatte, myColorIndex);
    else
        car->ShowBodyColor(isMatte, myColorIndex);
}

SL_REGISTER(ShowPaint)
void ShowPaint::Reflect(ClassInfo<ShowPaint>& c) {
    using T = ShowPaint;
    c.Name("ShowPaint")
        .Field("myColorIndex", &T::myColorIndex)
        .Field("carManager", &T::carManager)
        .Field("isRim", &T::isRim)
        .Field("isMatte", &T::isMatte)
        .Field("ApplyButton", &T::ApplyButton)
        .Field("myLabel", &T::myLabel)
        .Field("Ribbon", &T::Ribbon)
        .Field("AppliedColor", &T::AppliedColor)
        .Field("OwnedColor", &T::OwnedColor)
        .Field("Swatch", &T::Swatch)
        .Message("OnClick", &T::OnClick);
}

}  // namespace sl
