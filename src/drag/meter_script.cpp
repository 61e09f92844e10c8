#include "drag/meter_script.h"

#include "drag/ff_drag_car_controller.h"
#include "drag/ff_shift_gear.h"
#include "drag/meter_dial.h"
#include "fx/clip_control.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/core/reflection.h"
#include "platform/core/time.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"

namespace sl {
namespace {

constexpr float kRest = 0.2f;
constexpr float kLimiter = 0.786f;
constexpr float kTop = 0.79f;
// Two colours are the same band when their RGBA vectors are this close (squared distance).
constexpr float kColourMatch = 9.99999944e-11f;

float SqrDistance(Color a, Color b) {
    float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    return dr * dr + dg * dg + db * db + da * da;
}

}  // namespace

MeterScript::Band MeterScript::BandAt(float v, bool launched) {
    if (!launched) {
        if (v > 0.513f && v < 0.535f) return Band::Early;
        if (v > 0.535f && v < 0.574f) return Band::Perfect;
        if (v > 0.574f) return Band::Late;
        return Band::None;
    }
    // The sliver from 0.731 to 0.7314 belongs to no band.
    if (v > 0.662f && v < 0.731f) return Band::Early;
    if (v > 0.7314f && v < 0.76f) return Band::Perfect;
    if (v > 0.76f) return Band::Late;
    return Band::None;
}

MeterScript::Band MeterScript::MatchedBand() const {
    if (!GasFill) return Band::None;
    Color bar = GasFill->color;
    for (size_t i = 0; i < FillColors.size() && i < 3; ++i)
        if (SqrDistance(bar, FillColors[i]) < kColourMatch) return static_cast<Band>(i);
    return Band::None;
}

void MeterScript::Start() {
    if (GameObject* p = FindWithTag("Player")) Player = p->GetComponent<FF_DragCarController>();
    if (Player) {
        MeterUpSpeed = static_cast<float>(Player->MeterUp);
        MeterStartSpeed = static_cast<float>(Player->MaxSpeed);
    }
}

float MeterScript::Value() const { return GasFill ? GasFill->fillAmount : kRest; }

void MeterScript::SetAngle(float angle) {
    RPMNeedleRotation = angle;
    meterdial::Show(Needle, GasFill, angle, kRest, fill_diff);
}

void MeterScript::Update() {
    float dt = Time::deltaTime;
    if (currentGear == 5 && !gearsEnd) {
        if (GearButton) {
            GearButton->SetActive(false);
            if (auto* shift = GearButton->GetComponent<FF_ShiftGear>()) shift->Notclicable = true;
        }
        gearsEnd = true;
    }

    float v = Value();
    bool rising = launched ? (isAccel && !changingGear && !RaceEnded) : (isAccel && padelShift);
    float up = launched ? MeterSpeed : MeterStartSpeed;
    float down = launched ? MeterSpeed : MeterDownSpeed;
    if (rising) {
        if (v < kTop) {
            if (v > kLimiter) {
                isTriggered = true;
                StartSequence(RevLimiter());
            }
            SetAngle(RPMNeedleRotation + up * dt);
        }
    } else if (v > kRest) {
        if (!launched) isTriggered = false;
        SetAngle(RPMNeedleRotation - down * dt);
    }
    ColourByBand(Value());
}

void MeterScript::ColourByBand(float v) {
    Band band = BandAt(v, launched);
    if (band == Band::None) {
        ShowGlow(false);
        return;
    }
    int i = static_cast<int>(band);
    if (i >= static_cast<int>(FillColors.size())) return;
    if (GasFill) GasFill->color = FillColors[i];
    if (Top_Glow) Top_Glow->color = FillColors[i];
    // Only the early band shows the glow; the others keep whatever it was.
    if (band == Band::Early) ShowGlow(true);
}

void MeterScript::ShowGlow(bool on) {
    if (Top_Glow) Top_Glow->gameObject()->SetActive(on);
}

void MeterScript::ShowHandbrakeGlow(bool on) { fx::SetActive(HandbrakeGlow, on); }

Sequence MeterScript::RevLimiter() {
    if (!isTriggered || RaceEnded) co_return;
    co_await Wait(0.02f);
    ShowHandbrakeGlow(true);
    isAccel = false;
    co_await Wait(0.02f);
    ShowHandbrakeGlow(false);
    isAccel = true;
}

void MeterScript::StarterLaunched() {
    currentGear = 1;
    padelShift = false;
    fx::SetActive(Launch_Zone, false);
    fx::SetActive(End_Zone, true);
    isTriggered = false;
    isAccel = false;
    launched = true;
    StartSequence(LaunchGrading());  // grades the colour the bar had before the launch
    SetLabelText(GearLabel, "1");
    StartSequence(GearChange());
    if (GasFill && !FillColors.empty()) GasFill->color = FillColors[0];
}

void MeterScript::ShiftNow(int gear) {
    isAccel = false;
    StartSequence(ShiftGrading());
    currentGear = gear;
    ShiftUp = shiftDelay - 0.29f;
    SetLabelText(GearLabel, std::to_string(gear));
    StartSequence(GearChange());
}

void MeterScript::NOS_Effect() { MeterSpeed *= NosMultiplier; }

void MeterScript::HideShiftUI() {
    for (auto& ui : ShiftUI) fx::SetActive(ui, false);
}

void MeterScript::ShowShiftUI(int index, bool on) {
    if (index >= 0 && index < static_cast<int>(ShiftUI.size())) fx::SetActive(ShiftUI[index], on);
}

void MeterScript::AddCops(int score) {
    if (ScoreManager_) ScoreManager_->SendMessage("AddCops", score);
}

// A late upshift pays at once; early and perfect ones only when their pop-up closes.
Sequence MeterScript::ShiftGrading() {
    HideShiftUI();
    Band band = MatchedBand();
    if (band == Band::None) co_return;
    int i = static_cast<int>(band);
    ShowShiftUI(i, true);
    if (band == Band::Early) {
        if (Player) Player->EarlyShift();
        co_await Wait(1.8f);
        ShowShiftUI(i, false);
        AddCops(225);
    } else if (band == Band::Perfect) {
        if (Player) Player->PerfectShift();
        co_await Wait(1.8f);
        ShowShiftUI(i, false);
        AddCops(450);
    } else {
        AddCops(115);
        if (Player) Player->LateShift();
        co_await Wait(1.8f);
        ShowShiftUI(i, false);
    }
}

Sequence MeterScript::LaunchGrading() {
    HideShiftUI();
    Band band = MatchedBand();
    if (band == Band::None) co_return;
    int i = static_cast<int>(band);
    if (band == Band::Early) {
        if (Player) Player->EarlyShift();
        ShowShiftUI(i, true);
        co_await Wait(1.5f);
        ShowShiftUI(i, false);
        AddCops(25);
    } else if (band == Band::Perfect) {
        if (Player) Player->PerfectShift();
        ShowShiftUI(i, true);
        co_await Wait(1.5f);
        ShowShiftUI(i, false);
        AddCops(50);
    } else {
        if (Player) Player->LateShift();
        AddCops(15);
        ShowShiftUI(i, true);
        co_await Wait(1.5f);
        ShowShiftUI(i, false);
    }
}

// While a gear change runs the needle falls whatever isAccel says; it climbs again at 45 degrees per
// second in first gear and at MeterUpSpeed in every later gear.
Sequence MeterScript::GearChange() {
    changingGear = true;
    if (currentGear == 1) {
        shiftDelay = Value() < 0.65f ? 0.1f : 0.25f;
        MeterSpeed = 180;
        ShowHandbrakeGlow(true);
        co_await Wait(shiftDelay);
        isAccel = true;
        ShowHandbrakeGlow(false);
        co_await Wait(0.1f);
        isAccel = false;
        ShowHandbrakeGlow(true);
        co_await Wait(0.1f);
        ShowHandbrakeGlow(false);
        isAccel = true;
        MeterSpeed = 45;
        changingGear = false;
    } else {
        MeterSpeed = 150;
        shiftDelay = Random::Range(0.22f, 0.32f);
        ShowHandbrakeGlow(true);
        co_await Wait(shiftDelay);
        isAccel = true;
        ShowHandbrakeGlow(false);
        co_await Wait(0.05f);
        isAccel = false;
        ShowHandbrakeGlow(true);
        co_await Wait(0.05f);
        ShowHandbrakeGlow(false);
        isAccel = true;
        shiftDelay = ShiftUp;
        MeterSpeed = MeterUpSpeed;
        changingGear = false;
    }
}

SL_REGISTER(MeterScript)
void MeterScript::Reflect(ClassInfo<MeterScript>& c) {
    using T = MeterScript;
    c.Name("MeterScript")
        .Field("isAccel", &T::isAccel)
        .Field("GasFill", &T::GasFill)
        .Field("Needle", &T::Needle)
        .Field("RPMNeedleRotation", &T::RPMNeedleRotation)
        .Field("MeterSpeed", &T::MeterSpeed)
        .Field("MeterStartSpeed", &T::MeterStartSpeed)
        .Field("MeterDownSpeed", &T::MeterDownSpeed)
        .Field("MeterUpSpeed", &T::MeterUpSpeed)
        .Field("ShiftUp", &T::ShiftUp)
        .Field("launched", &T::launched)
        .Field("currentGear", &T::currentGear)
        .Field("shiftDelay", &T::shiftDelay)
        .Field("isTriggered", &T::isTriggered)
        .Field("GearLabel", &T::GearLabel)
        .Field("changingGear", &T::changingGear)
        .Field("padelShift", &T::padelShift)
        .Field("Player", &T::Player)
        .Field("FillColors", &T::FillColors)
        .Field("ShiftUI", &T::ShiftUI)
        .Field("NosMultiplier", &T::NosMultiplier)
        .Field("RaceEnded", &T::RaceEnded)
        .Field("gearsEnd", &T::gearsEnd)
        .Field("GearButton", &T::GearButton)
        .Field("Launch_Zone", &T::Launch_Zone)
        .Field("End_Zone", &T::End_Zone)
        .Field("fill_diff", &T::fill_diff)
        .Field("Top_Glow", &T::Top_Glow)
        .Field("HandbrakeGlow", &T::HandbrakeGlow)
        .Field("ScoreManager_", &T::ScoreManager_)
        .Message("StarterLaunched", &T::StarterLaunched)
        .Message("ShiftNow", &T::ShiftNow)
        .Message("NOS_Effect", &T::NOS_Effect);
}

}  // namespace sl
