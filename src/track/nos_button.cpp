/*
 * The bar's fill amount is the nitro store itself: Update drains or refills it each frame, and
 * OnClick starts or stops a boost by setting flags that Update reads. RegenValue shadows the fill
 * so that a refill carries on from where the last boost left it. The boost reaches the car only
 * through its boostInput, which goes back to 1 when a boost ends.
 */
#include "track/nos_button.h"

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/core/time.h"
#include "platform/ui/sprite.h"
#include "platform/vehicle/car_controller.h"
#include "track/get_upgrades.h"

namespace sl {

void NosButton::RatesFor(int level, float& regenRate, float& boostValue) {
    if (level <= 0) {
        regenRate = 0.015f;
        boostValue = 2.2f;
    } else if (level == 1) {
        regenRate = 0.02f;
        boostValue = 2.5f;
    } else if (level == 2) {
        regenRate = 0.025f;
        boostValue = 2.7f;
    }
    // Level 3 and above keep the rates they have.
}

void NosButton::Start() {
    // GetUpgrades reads the stored level in its Awake, which runs before this Start, so NosLvl is
    // ready to copy. Without that component the level already set here is used.
    PlayerCar = FindWithTag("Player");
    if (PlayerCar)
        if (auto* upgrades = PlayerCar->GetComponent<GetUpgrades>()) NosLvl = upgrades->NosLvl;
    RatesFor(NosLvl, RegenRate, BoostValue);
}

// With no bar assigned the fill reads 0, so a boost never becomes available.
float NosButton::Fill() const { return fillBar ? fillBar->fillAmount : 0.0f; }
void NosButton::SetFill(float v) {
    if (fillBar) fillBar->fillAmount = v;
}
void NosButton::SetBoostInput(float v) {
    if (PlayerCar)
        if (auto* car = PlayerCar->GetComponent<CarController>()) car->boostInput = v;
}

void NosButton::Update() {
    const float dt = Time::deltaTime;
    // From 0.151 to 0.77 a level 0 refill takes about 41 s (0.619 / 0.015), a level 2 one about 25
    // s. The last step may overshoot kFull by one frame's worth.
    if (!isBoosting && ReGenerateNOS && RegenValue < kFull) {
        RegenValue += RegenRate * dt;
        SetFill(RegenValue);
    }
    boostAmount = Fill();
    // kUsable lies above kEmpty, so a boost cannot start on a bar that would end it almost at
    // once.
    isAvailable = Fill() > kUsable;
    if (isBoosting) {
        // A boost from kFull lasts about 4.1 s: 0.619 of bar at 0.15 a second.
        SetFill(Fill() - kDrainRate * dt);
        RegenValue = Fill();
        if (Fill() < kEmpty) {
            isAvailable = false;
            SetBoostInput(1.0f);
            isBoosting = false;
            StartSequence("InitRegen", InitRegen());
        }
    }
}

Sequence NosButton::InitRegen() {
    // Refilling is held off for the whole rest, and Update picks it up once the flag is set again.
    ReGenerateNOS = false;
    co_await Wait(kRestSeconds);
    ReGenerateNOS = true;
}

void NosButton::OnClick() {
    auto* audio = GetComponent<AudioSource>();
    if (!isAvailable) {
        if (audio && boostSoundNA) audio->PlayOneShot(boostSoundNA);
        return;
    }
    if (isBoosting) {
        if (audio) audio->Stop();
        SetBoostInput(1.0f);
        isBoosting = false;
        ReGenerateNOS = false;
    } else {
        if (audio && boostSound) audio->PlayOneShot(boostSound);
        SetBoostInput(BoostValue);
        isBoosting = true;
        ReGenerateNOS = true;
    }
}

SL_REGISTER(NosButton)
void NosButton::Reflect(ClassInfo<NosButton>& c) {
    using T = NosButton;
    c.Name("NosButton")
        .Field("isBoosting", &T::isBoosting)
        .Field("PlayerCar", &T::PlayerCar)
        .Field("fillBar", &T::fillBar)
        .Field("isAvailable", &T::isAvailable)
        .Field("boostAmount", &T::boostAmount)
        .Field("ReGenerateNOS", &T::ReGenerateNOS)
        .Field("RegenValue", &T::RegenValue)
        .Field("RegenRate", &T::RegenRate)
        .Field("BoostValue", &T::BoostValue)
        .Field("NosLvl", &T::NosLvl)
        .Message("OnClick", &T::OnClick)
        .Message("InitRegen", &T::InitRegen);
}

}  // namespace sl
