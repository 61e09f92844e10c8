#include "track/street_hud.h"

#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/vehicle/car_controller.h"

#include <string>

namespace sl {

void StreetHud::LateUpdate() {
    if (!player) return;
    if (auto* car = player->GetComponent<CarController>())
        SetLabelText(speedLabel, std::to_string(static_cast<int>(car->currentSpeed + 0.5f)));
}

SL_REGISTER(StreetHud)
void StreetHud::Reflect(ClassInfo<StreetHud>& c) {
    c.Name("StreetHud").Field("speedLabel", &StreetHud::speedLabel).Field("player", &StreetHud::player);
}

namespace {
bool Usable(const Ref<Button>& b) {
    return b && b->gameObject()->ActiveInHierarchy() && b->touchEnabled && b->isEnabled;
}
}  // namespace

void StreetKeyControls::Update() {
    if ((Input::GetKeyDown(Key::N) || Input::GetPadButtonDown(PadButton::Y) ||
         Input::GetPadButtonDown(PadButton::RightShoulder)) &&
        Usable(nosButton))
        nosButton->Click();
    if ((Input::GetKeyDown(Key::R) || Input::GetPadButtonDown(PadButton::LeftShoulder)) && Usable(resetButton))
        resetButton->Click();
    if (Input::GetKeyDown(Key::Enter) || Input::GetPadButtonDown(PadButton::A)) {
        for (const auto& b : confirmButtons) {
            if (!Usable(b)) continue;
            b->Click();
            break;
        }
    }
}

SL_REGISTER(StreetKeyControls)
void StreetKeyControls::Reflect(ClassInfo<StreetKeyControls>& c) {
    c.Name("StreetKeyControls")
        .Field("nosButton", &StreetKeyControls::nosButton)
        .Field("resetButton", &StreetKeyControls::resetButton)
        .Field("confirmButtons", &StreetKeyControls::confirmButtons);
}

}  // namespace sl
