/*
 * Applying paint hands the chosen finish and palette index to the current car's rim or body, which
 * stores them, then moves the applied mark on the swatch tiles and hides the button's own object.
 */
#include "garage/apply_paint.h"

#include "garage/car_customization_data.h"
#include "garage/car_manager.h"
#include "garage/show_paint.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"

namespace sl {
namespace {

void MarkTile(const Ref<GameObject>& tile, bool applied) {
    if (!tile) return;
    if (auto* paint = tile->GetComponent<ShowPaint>()) paint->SetApplied(applied);
}

}  // namespace

void ApplyPaint::OnClick() {
    if (CarCustomizationData* car = CurrentLook(carManager)) {
        if (isRim)
            car->ApplyRimColor(isMatte, colorIndex);
        else
            car->ApplyBodyColor(isMatte, colorIndex);
    }
    // The marks follow this component's own finish and index, not the profile, so both must be set
    // before the tap.
    RecalculataApplication();
    gameObject()->SetActive(false);
}

void ApplyPaint::RecalculataApplication() {
    const std::vector<Ref<GameObject>>& applied = isMatte ? MattePallets : MettalicPallets;
    for (size_t i = 0; i < applied.size(); ++i) {
        if (i < MettalicPallets.size()) MarkTile(MettalicPallets[i], false);
        if (i < MattePallets.size()) MarkTile(MattePallets[i], false);
    }
    // The new mark comes after the loop, which would otherwise clear it again. An index outside
    // the chosen finish's list, such as 12 with 12 tiles, marks nothing.
    if (colorIndex >= 0 && colorIndex < static_cast<int>(applied.size()))
        MarkTile(applied[static_cast<size_t>(colorIndex)], true);
}

SL_REGISTER(ApplyPaint)
void ApplyPaint::Reflect(ClassInfo<ApplyPaint>& c) {
    using T = ApplyPaint;
    c.Name("ApplyPaint")
        .Field("isRim", &T::isRim)
        .Field("isMatte", &T::isMatte)
        .Field("carManager", &T::carManager)
        .Field("colorIndex", &T::colorIndex)
        .Field("MettalicPallets", &T::MettalicPallets)
        .Field("MattePallets", &T::MattePallets)
        .Message("OnClick", &T::OnClick)
        .Message("RecalculataApplication", &T::RecalculataApplication);
}

}  // namespace sl
