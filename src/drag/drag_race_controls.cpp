/*
 * Builds the on-screen pedal, shift and nitro buttons, the component that works them from the
 * keyboard, and the button that skips the cut-scene. The meter must exist before BuildControls, as
 * each control is given a pointer to it. BuildCutSceneSkip comes later: it looks up the key
 * component that BuildControls put on the canvas, and also needs the main camera and the starter.
 * All the buttons start hidden.
 */
#include "drag/drag_key_controls.h"
#include "drag/drag_race_builders.h"
#include "drag/ff_nos_button.h"
#include "drag/ff_shift_gear.h"
#include "drag/gas_pedal.h"
#include "drag/gear_effect.h"
#include "drag/meter_script.h"
#include "drag/starter.h"
#include "fx/race_cards.h"
#include "platform/anim/animation.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/ui/layout.h"

namespace sl::dragrig {
namespace {
namespace style = ui::style;
using racecards::Around;
using racecards::Caption;

// The corner radius follows the height: 96 high gives 28.8. The button comes back inactive, so
// whoever starts the race has to show it.
Button* RoundButton(GameObject* canvas, const std::string& name, const ui::Place& place, const std::string& caption,
                    Color color, int fontSize) {
    Button* b = ui::MakeButton(canvas, name, place, caption, color);
    b->GetComponent<Sprite>()->cornerRadius = place.size.y * 0.3f;
    b->transform()->Find("Label")->gameObject()->GetComponent<Label>()->fontSize = fontSize;
    b->gameObject()->SetActive(false);
    return b;
}

// The key that works a button on a desktop, in small print under it.
void KeyHint(Button* button, const std::string& key) {
    ui::Place under{{0.5f, 1}, {0.5f, 1}, {0.5f, 0}, {0, 30}, {180, 24}};
    Caption(button, "KeyHint", under, key, style::kSmallSize, {1, 1, 1, 0.75f});
}

// The pedal is held rather than clicked, so press and release are wired separately to the same
// method. Both callbacks hold a Ref and test it first, so an event that arrives after the pedal is
// gone does nothing.
void BuildPedal(DragRace& r) {
    Button* pedal =
        RoundButton(r.canvas, "GasPedal", Around({0, 1}, {120, -160}, {170, 180}), "GAS", style::kAccent, 36);
    KeyHint(pedal, "HOLD SPACE");
    r.gasPedal = pedal->gameObject()->AddComponent<GasPedal>();
    r.gasPedal->myMeter = r.meter;
    pedal->AddOnPress([g = Ref<GasPedal>(r.gasPedal)] {
        if (g) g->OnPress(true);
    });
    pedal->AddOnRelease([g = Ref<GasPedal>(r.gasPedal)] {
        if (g) g->OnPress(false);
    });
}

// Shift sits over the dial, clear of the road ahead.
Button* BuildGearButton(DragRace& r) {
    Button* gear =
        RoundButton(r.canvas, "GearButton", Around({1, 1}, {-190, -445}, {220, 96}), "SHIFT", style::kSuccess, 36);
    KeyHint(gear, "UP / ENTER");
    r.gearButton = gear->gameObject()->AddComponent<FF_ShiftGear>();
    r.gearButton->myMeter = r.meter;
    r.gearButton->shiftDelay = 0.35f;
    r.gearButton->MaxGears = 5;
    r.gearEffect = gear->gameObject()->AddComponent<GearEffect>();
    // Names the clip that BuildCamPivot adds to the camera pivot; the two strings must stay the
    // same.
    r.gearEffect->anims = {"CamKick"};
    // The click is delivered by method name to the button's own object, so the components that
    // answer it have to live there.
    gear->AddOnClick(gear->gameObject(), "OnClick");
    r.meter->GearButton = gear->gameObject();
    return gear;
}

// Nitro sits over the pedal, with the bar of what is left of the burn.
Button* BuildNosButton(DragRace& r) {
    Button* nos =
        RoundButton(r.canvas, "NosButton", Around({0, 1}, {120, -365}, {130, 130}), "N2O", style::kAccentAlt, 28);
    // Half of the 130 side, which makes a full circle in place of the 39 that RoundButton set.
    nos->GetComponent<Sprite>()->cornerRadius = 65;
    KeyHint(nos, "N");
    r.nosButton = nos->gameObject()->AddComponent<FF_NosButton>();
    r.nosButton->myMeter = r.meter;
    ui::Place bottom{{0.5f, 1}, {0.5f, 1}, {0.5f, 0}, {0, 14}, {110, 12}};
    Sprite* fill = ui::MakeSprite(nos, "NosBar", bottom, style::kText);
    fill->cornerRadius = 6;
    // The bar starts full.
    fill->fillAmount = 1;
    r.nosButton->Fillbar = fill;
    r.nosButton->NosAudio = AudioClips::Get(AudioClips::kNitroWhoosh);
    auto* anim = nos->gameObject()->AddComponent<Animation>();
    anim->playAutomatically = false;
    anim->AddClip(clips::ScalePop("NosClick", 0.3f, 1.2f));
    nos->gameObject()->AddComponent<AudioSource>();
    nos->AddOnClick(nos->gameObject(), "OnClick");
    return nos;
}

}  // namespace

// The pedal goes first because r.gasPedal is read below. The keys get the pedal's component but
// the Button itself for shift and nitro.
void BuildControls(DragRace& r) {
    BuildPedal(r);
    Button* gear = BuildGearButton(r);
    Button* nos = BuildNosButton(r);
    auto* keys = r.canvas->AddComponent<DragKeyControls>();
    keys->pedal = r.gasPedal;
    keys->gearButton = gear;
    keys->nosButton = nos;
}

void BuildCutSceneSkip(DragRace& r) {
    // The whole screen is the button, see-through but for its hint at the foot.
    Button* skip = ui::MakeButton(r.canvas, "SkipCutScene", ui::Fill(), "", {0, 0, 0, 0});
    // All four colours are clear, so the full-screen button does not tint the scene in any of its
    // states.
    skip->SetColors({0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0});
    Sprite* back = skip->GetComponent<Sprite>();
    back->borderWidth = 0;
    back->shadowSize = 0;
    Sprite* hint = ui::MakePanel(skip, "Hint", ui::At(0, 28, 300, 40).Anchor({0.5f, 1}));
    hint->cornerRadius = 20;
    Caption(hint, "Caption", ui::Fill(), "TAP TO SKIP  (ENTER)", style::kSmallSize, style::kTextDim);
    skip->gameObject()->SetActive(false);
    // The call goes to the main camera by method name, not to the button's own object.
    skip->AddOnClick(r.mainCamera, "SkipCutScene");
    r.skipCutScene = skip;
    r.starter->SkipButton = skip->gameObject();
    // Without the key component the button still works by touch; only the key is left out.
    if (auto* keys = r.canvas->GetComponent<DragKeyControls>()) keys->skipButton = skip;
}

}  // namespace sl::dragrig
