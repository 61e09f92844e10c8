/*
 * Plays a chain of camera shots that drives itself until the last one. OnEnable resets the index
 * and starts LoadCar, which shows the car behind the loader and then starts RevealCarNow. Each
 * shot starts FadeOut near its end, and FadeOut advances the index i and sends the message that
 * runs RevealCarNow again.
 */
#include "garage/car_reveal.h"

#include "fx/clip_control.h"
#include "garage/car_manager.h"
#include "garage/menu_link.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"

namespace sl {
namespace {
constexpr const char* kFadeClip = "BlackFade";
// Zero-based: index 4 is the fifth shot. It starts no FadeOut, which ends the chain.
constexpr int kLastShot = 4;
constexpr int kContinueShot = 3;
}  // namespace

void CarReveal::OnEnable() {
    i = 0;
    fx::SetActive(BlackFade, false);
    fx::SetActive(ContinueButton, false);
    fx::SetActive(Loader, true);
    StartSequence("Loader", LoadCar());
}

Sequence CarReveal::LoadCar() {
    if (carManager) carManager->ShowCar();
    co_await Wait(2.7f);
    fx::SetActive(Loader, false);
    fx::SetActive(BlackFade, true);
    StartSequence("Shot", RevealCarNow());
}

Sequence CarReveal::RevealCarNow() {
    FadeIn();
    GameObject* cam = fx::MainCameraObject();
    float shotLength = 0;
    if (i >= 0 && i < static_cast<int>(CamAnims.size())) {
        fx::PlayClip(cam, CamAnims[i]);
        shotLength = fx::ClipLength(cam, CamAnims[i]);
    }
    menu_link::SendToCamera("DisableCam");
    // Waking 0.3 seconds early lets the fade start while the camera is still moving: a 5 second
    // clip waits 4.7.
    co_await Wait(shotLength - 0.3f);
    if (i != kLastShot) StartSequence("FadeOut", FadeOut());
    if (i == kContinueShot) fx::SetActive(ContinueButton, true);
}

void CarReveal::StopReveal() { StopAllSequences(); }

void CarReveal::FadeIn() { fx::PlayClip(BlackFade.Get(), kFadeClip, FadeSpeed); }

Sequence CarReveal::FadeOut() {
    fx::PlayClipBackwards(BlackFade.Get(), kFadeClip, FadeSpeed);
    co_await Wait(fx::ClipLength(BlackFade.Get(), kFadeClip));
    if (i < static_cast<int>(CamAnims.size()) - 1) {
        ++i;
        // Sent by name, so it depends on the "RevealCarNow" entry in Reflect.
        gameObject()->SendMessage("RevealCarNow");
    }
}

SL_REGISTER(CarReveal)
void CarReveal::Reflect(ClassInfo<CarReveal>& c) {
    using T = CarReveal;
    c.Name("CarReveal")
        .Field("CamAnims", &T::CamAnims)
        .Field("BlackFade", &T::BlackFade)
        .Field("FadeSpeed", &T::FadeSpeed)
        .Field("i", &T::i)
        .Field("Loader", &T::Loader)
        .Field("carManager", &T::carManager)
        .Field("ContinueButton", &T::ContinueButton)
        .Message("RevealCarNow", &T::RevealCarNow)
        .Message("FadeOut", &T::FadeOut)
        .Message("FadeIn", &T::FadeIn)
        .Message("StopReveal", &T::StopReveal);
}

}  // namespace sl
