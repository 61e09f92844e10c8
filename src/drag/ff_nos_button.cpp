/*
 * Runs one nitro burn from the click until the bar is drained. OnClick raises StartNos for this
 * button and NosStarted for the car, and FixedUpdate then drains the bar and speeds up the meter.
 * The car drains its own factor separately, so its boost may end before the bar does.
 */
#include "drag/ff_nos_button.h"

#include "drag/ff_drag_car_controller.h"
#include "drag/meter_script.h"
#include "fx/clip_control.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/reflection.h"
#include "platform/core/time.h"
#include "platform/ui/sprite.h"

namespace sl {

void FF_NosButton::Awake() {
    if (GameObject* p = FindWithTag("Player")) Player = p->GetComponent<FF_DragCarController>();
    if (Player) nosLevel = static_cast<float>(Player->NosLevel);
}

void FF_NosButton::OnClick() {
    // A click counts only while the car is in motion. Clicked is not cleared here afterwards,
    // which limits the button to one burn.
    if (!Player || !Player->move || Clicked) return;
    StartNos = true;
    fx::SetActive(NosEffect, true);
    fx::PlayClip(gameObject(), "NosClick", 1.5f);
    if (auto* audio = GetComponent<AudioSource>(); audio && NosAudio) audio->PlayOneShot(NosAudio);
    Clicked = true;
    Player->NosStarted = true;
    Log::Diagnostic("Clicked");
}

// During the burn the needle's speed compounds by 1% a step, so every climb gets quicker until the
// next gear change resets it.
void FF_NosButton::FixedUpdate() {
    if (!StartNos || !Fillbar) return;
    if (Fillbar->fillAmount > 0.148f) {
        if (myMeter) {
            myMeter->NosMultiplier = 1.01f;
            // Without a reset, 50 steps multiply the speed by about 1.64.
            myMeter->MeterSpeed *= 1.01f;
        }
        fx::SetFill(Fillbar, Fillbar->fillAmount - FillSpeed * Time::deltaTime);
    }
    // The fill is read again after the drain, so the burn ends in the same step that crosses the
    // mark. The two limits overlap: a fill of 0.1485 still drains and also ends the burn, so the
    // bar cannot stall between them.
    if (Fillbar->fillAmount < 0.149f) {
        StartNos = false;
        fx::SetActive(NosEffect, false);
        if (Player) Player->NosStarted = false;
        if (auto* audio = GetComponent<AudioSource>()) audio->mute = true;
        if (myMeter) myMeter->NosMultiplier = 1;
        gameObject()->SetActive(false);
    }
}

SL_REGISTER(FF_NosButton)
void FF_NosButton::Reflect(ClassInfo<FF_NosButton>& c) {
    using T = FF_NosButton;
    c.Name("FF_NosButton")
        .Field("Clicked", &T::Clicked)
        .Field("Player", &T::Player)
        .Field("nosLevel", &T::nosLevel)
        .Field("Fillbar", &T::Fillbar)
        .Field("FillSpeed", &T::FillSpeed)
        .Field("StartNos", &T::StartNos)
        .Field("myMeter", &T::myMeter)
        .Field("NosAudio", &T::NosAudio)
        .Field("NosEffect", &T::NosEffect)
        .Message("OnClick", &T::OnClick);
}

}  // namespace sl
