/*
 * Moves the needle each frame and turns its angle into the bar's fill, which Value() reads back as
 * the meter value for the limits and bands. ColourByBand() paints the bar by band, and Grading()
 * later reads that colour to judge the launch or shift. StarterLaunched() switches from the launch
 * bands to the shift bands and ShiftNow() handles an upshift; both start Grading() and
 * GearChange(). Those sequences and RevLimiter() run across frames beside Update() and steer it
 * through isAccel, changingGear and MeterSpeed.
 */
#include "drag/meter_script.h"

#include "drag/ff_drag_car_controller.h"
#include "drag/ff_shift_gear.h"
#include "drag/meter_dial.h"
#include "drag/time_slip_recorder.h"
#include "fx/clip_control.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/core/reflection.h"
#include "platform/core/time.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"

namespace sl {
namespace {

using shiftbands::kLimiter;
using shiftbands::kPlayerRest;
using shiftbands::kTop;
// Two colours are the same band when their RGBA vectors are this close (squared distance).
constexpr float kColourMatch = 9.99999944e-11f;
constexpr int kTopGear = 5;

float SqrDistance(Color a, Color b) {
    float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    return dr * dr + dg * dg + db * db + da * da;
}

// What a grade pays and when: early and perfect grades pay as their banner closes, a late one at once.
struct GradeRule {
    int cops;
    bool paysAtOnce;
};
// Both tables are indexed by Band, so their order must stay early, perfect, late: a perfect launch
// pays 50 after 1.5 seconds, a late shift 115 at once.
constexpr GradeRule kShiftRules[3] = {{225, false}, {450, false}, {115, true}};
constexpr GradeRule kLaunchRules[3] = {{25, false}, {50, false}, {15, true}};
constexpr float kShiftBannerSeconds = 1.8f;
constexpr float kLaunchBannerSeconds = 1.5f;

}  // namespace

MeterScript::Band MeterScript::BandAt(float v, bool launched) { return shiftbands::GradeAt(v, launched); }

MeterScript::Band MeterScript::MatchedBand() const {
    if (!GasFill) return Band::None;
    Color bar = GasFill->color;
    // The index doubles as the Band value, so FillColors must keep the enum's order, and of two
    // equal colours the earlier wins.
    for (size_t i = 0; i < FillColors.size() && i < 3; ++i)
        if (SqrDistance(bar, FillColors[i]) < kColourMatch) return static_cast<Band>(i);
    return Band::None;
}

void MeterScript::Start() {
    if (GameObject* p = FindWithTag("Player")) Player = p->GetComponent<FF_DragCarController>();
    if (Player) {
        // The car's figures replace the serialized speeds, which count only when no car is found.
        MeterUpSpeed = static_cast<float>(Player->MeterUp);
        MeterStartSpeed = static_cast<float>(Player->MaxSpeed);
    }
}

float MeterScript::Value() const { return GasFill ? GasFill->fillAmount : kPlayerRest; }

void MeterScript::SetAngle(float angle) {
    RPMNeedleRotation = angle;
    meterdial::Show(Needle, GasFill, angle, kPlayerRest, fill_diff);
}

void MeterScript::Update() {
    float dt = Time::deltaTime;
    if (currentGear == kTopGear && !gearsEnd) {
        if (GearButton) {
            GearButton->SetActive(false);
            if (auto* shift = GearButton->GetComponent<FF_ShiftGear>()) shift->Notclicable = true;
        }
        gearsEnd = true;
    }

    float v = Value();
    // Before the launch the needle climbs only while both isAccel and padelShift hold; afterwards
    // a running gear change or the race's end makes it fall even with isAccel true.
    bool rising = launched ? (isAccel && !changingGear && !RaceEnded) : (isAccel && padelShift);
    float up = launched ? MeterSpeed : MeterStartSpeed;
    float down = launched ? MeterSpeed : MeterDownSpeed;
    if (rising) {
        if (v < kTop) {
            // Between 0.786 and 0.79, about 168.6 to 169.8 degrees, each rising frame starts a
            // limiter sequence that briefly clears isAccel and so lets the needle drop.
            if (v > kLimiter) {
                isTriggered = true;
                StartSequence(RevLimiter());
            }
            SetAngle(RPMNeedleRotation + up * dt);
        }
    } else if (v > kPlayerRest) {
        if (!launched) isTriggered = false;
        SetAngle(RPMNeedleRotation - down * dt);
    }
    ColourByBand(Value());
}

// A value outside the bands keeps the last colour, and with it the last grade: a needle climbing
// from 0.73 to 0.7312 still grades as early.
void MeterScript::ColourByBand(float v) {
    Band band = BandAt(v, launched);
    // Comparing with the previous frame's band sounds the cue once per entry, from below or above;
    // lastBand_ is stored before the return for None, so leaving the band arms the cue again.
    if (band == Band::Perfect && lastBand_ != Band::Perfect && PerfectCue) PerfectCue->Play();
    lastBand_ = band;
    if (band == Band::None) {
        ShowGlow(false);
        return;
    }
    int i = static_cast<int>(band);
    if (i >= static_cast<int>(FillColors.size())) return;
    if (GasFill) GasFill->color = FillColors[i];
    // The glow takes the band's hue but keeps its own translucency, so the bar stays visible under it.
    if (Top_Glow) {
        float alpha = Top_Glow->color.a;
        Top_Glow->color = FillColors[i];
        Top_Glow->color.a = alpha;
    }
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
    // In top gear the needle still bounces, but the shift light stays dark: there is no gear to shift to.
    ShowHandbrakeGlow(currentGear < kTopGear);
    isAccel = false;
    co_await Wait(0.02f);
    ShowHandbrakeGlow(false);
    isAccel = true;
}

void MeterScript::StarterLaunched() {
    if (Slip) Slip->Green();
    currentGear = 1;
    padelShift = false;
    fx::SetActive(Launch_Zone, false);
    fx::SetActive(End_Zone, true);
    isTriggered = false;
    isAccel = false;
    launched = true;
    StartSequence(Grading(true));  // grades the colour the bar had before the launch
    SetLabelText(GearLabel, "1");
    StartSequence(GearChange());
    // This repaint has to follow the reading in Grading(), or a launch with a matching colour
    // would grade as early. It also means that a first-gear shift made before the needle reaches a
    // band grades as early.
    if (GasFill && !FillColors.empty()) GasFill->color = FillColors[0];
}

void MeterScript::ShiftNow(int gear) {
    isAccel = false;
    StartSequence(Grading(false));
    currentGear = gear;
    // Worked out before GearChange() replaces shiftDelay with a random wait; GearChange() puts it
    // back into shiftDelay when it ends.
    ShiftUp = shiftDelay - 0.29f;
    SetLabelText(GearLabel, std::to_string(gear));
    StartSequence(GearChange());
}

// Scales climb and fall alike, from 45 to 22.5 degrees a second in first gear at the default 0.5,
// until the next GearChange() sets MeterSpeed afresh. Repeated calls multiply.
void MeterScript::NOS_Effect() { MeterSpeed *= NosMultiplier; }

void MeterScript::HideShiftUI() {
    for (auto& ui : ShiftUI) fx::SetActive(ui, false);
    for (auto& ui : LaunchUI) fx::SetActive(ui, false);
}

Ref<GameObject> MeterScript::Banner(bool launch, int index) const {
    const auto& list = launch && !LaunchUI.empty() ? LaunchUI : ShiftUI;
    return index >= 0 && index < static_cast<int>(list.size()) ? list[index] : Ref<GameObject>();
}

void MeterScript::AddCops(int score) {
    if (ScoreManager_) ScoreManager_->SendMessage("AddCops", score);
}

// Expects a real band: None would fall through to the late shift.
void MeterScript::CarTakesGrade(Band band) {
    if (!Player) return;
    if (band == Band::Early)
        Player->EarlyShift();
    else if (band == Band::Perfect)
        Player->PerfectShift();
    else
        Player->LateShift();
}

// The launch and every upshift grade the same way, by the colour the bar carries: the car takes the
// grade at once and a banner names it; a late grade pays at once, the others as the banner closes.
Sequence MeterScript::Grading(bool launch) {
    HideShiftUI();
    // The colour is read, not the value, and that matters for a launch, where launched is already
    // true: 0.55 is perfect in the launch bands but lies in no shift band.
    Band band = MatchedBand();
    if (band == Band::None) co_return;
    int i = static_cast<int>(band);
    const GradeRule& rule = (launch ? kLaunchRules : kShiftRules)[i];
    CarTakesGrade(band);
    if (Slip) Slip->NoteGrade(launch, band, Value());
    Ref<GameObject> banner = Banner(launch, i);
    fx::SetActive(banner, true);
    // The id lets this sequence find its own entry after the wait, when a newer grade may have
    // joined the list or PayPendingGrades() may have emptied it; in the latter case nothing is
    // paid twice.
    int id = ++lastGradeId_;
    if (rule.paysAtOnce)
        AddCops(rule.cops);
    else
        pending_.push_back({id, rule.cops});
    co_await Wait(launch ? kLaunchBannerSeconds : kShiftBannerSeconds);
    fx::SetActive(banner, false);
    for (auto it = pending_.begin(); it != pending_.end(); ++it)
        if (it->id == id) {
            AddCops(it->cops);
            pending_.erase(it);
            break;
        }
}

void MeterScript::PayPendingGrades() {
    std::vector<PendingGrade> due;
    // Emptying pending_ before paying means a sequence still waiting on its banner finds no entry
    // when it wakes.
    due.swap(pending_);
    for (const PendingGrade& p : due) AddCops(p.cops);
    HideShiftUI();
}

// While a gear change runs the needle falls whatever isAccel says; it climbs again at 45 degrees per
// second in first gear and at MeterUpSpeed in every later gear.
Sequence MeterScript::GearChange() {
    changingGear = true;
    if (currentGear == 1) {
        // A launch at 0.55 waits 0.1 seconds here, so the needle falls for about 0.3 seconds at
        // 180 degrees a second: 54 degrees, or about 0.19, down to about 0.36. From 0.65 up the
        // fall lasts about 0.45 seconds.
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
        // Together with the two short waits the fall lasts 0.32 to 0.42 seconds, which is 48 to 63
        // degrees at 150 a second.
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
        .Field("LaunchUI", &T::LaunchUI)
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
        .Field("Slip", &T::Slip)
        .Field("PerfectCue", &T::PerfectCue)
        .Message("StarterLaunched", &T::StarterLaunched)
        .Message("ShiftNow", &T::ShiftNow)
        .Message("NOS_Effect", &T::NOS_Effect)
        .Message("PayPendingGrades", &T::PayPendingGrades);
}

}  // namespace sl
