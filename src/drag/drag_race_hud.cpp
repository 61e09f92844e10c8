#include "core/score_manager.h"
#include "drag/drag_race_builders.h"
#include "drag/enemy_meter_script.h"
#include "drag/meter_script.h"
#include "drag/shift_bands.h"
#include "drag/speedometer.h"
#include "fx/race_cards.h"
#include "platform/app/locale.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/ui/layout.h"
#include "track/race_timer.h"

#include <cmath>

namespace sl::dragrig {
namespace {
namespace style = ui::style;
using racecards::Around;
using racecards::Caption;

// The tachometer's scale: needle angle 0 sits this far clockwise from straight up.
constexpr float kDialStart = 225.0f;
constexpr float kDial = 300.0f;  // the player's dial, canvas units across

Sprite* Blob(ui::Parent parent, const std::string& name, const ui::Place& place, Color color, float radius) {
    Sprite* s = ui::MakeSprite(parent, name, place, color);
    s->cornerRadius = radius;
    return s;
}

// A node the size of `dial`, turned so that needle angle 0 points down and to the left.
GameObject* DialFace(ui::Parent dial, const std::string& name, float size) {
    GameObject* face = ui::MakeNode(dial, name, ui::Centered(size, size));
    face->transform()->SetLocalEulerAngles({0, 0, -kDialStart});
    return face;
}

// A mark at needle angle `angle` on the rim of the dial (whose face turns angle 0 into place).
void Tick(GameObject* face, float angle, float length, Color color, float width = 4) {
    GameObject* holder = ui::MakeNode(face, "Tick", ui::Centered(width, kDial));
    holder->transform()->SetLocalEulerAngles({0, 0, -angle});
    Blob(holder, "Mark", Around({0.5f, 0}, {0, 8 + length * 0.5f}, {width, length}), color, width * 0.5f);
}

// One set of bands as coloured marks along the rim from each band's lower edge to its upper one (the
// late band to the set's painted top). Each band has its own shape as well as its colour: the early
// band short marks with gaps, the perfect band one solid run of long marks, the late band a hatch of
// long and short marks.
void BandTicks(GameObject* zone, const shiftbands::BandSet& set) {
    for (const shiftbands::Band& b : set.bands) {
        float upper = std::min(b.upper, set.paintedTop);
        Color color = BandColors()[static_cast<int>(b.grade)];
        int n = 0;
        for (float a = shiftbands::AngleOf(b.lower); a <= shiftbands::AngleOf(upper); a += 1.5f, ++n) {
            switch (b.grade) {
                case shiftbands::Grade::Early:
                    if (n % 2 == 0) Tick(zone, a, 12, color, 4);
                    break;
                case shiftbands::Grade::Perfect:
                    Tick(zone, a, 26, color, 6);
                    break;
                default:
                    Tick(zone, a, n % 2 == 0 ? 22 : 10, color, 4);
                    break;
            }
        }
    }
}

// The needle: a bar pivoting at its foot on the dial's centre.
GameObject* Needle(GameObject* base, Vector2 size, Color color) {
    ui::Place at{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 1}, {0, 0}, size};
    return Blob(base, "Needle", at, color, size.x * 0.5f)->gameObject();
}

}  // namespace

const shiftcues::Palette& BandColors() { return shiftcues::ChosenPalette(); }

Sprite* BuildTachometer(DragRace& r) {
    Sprite* tacho = ui::MakePanel(r.hud, "Tachometer", ui::At(40, 40, kDial, kDial).Anchor({1, 1}));
    tacho->cornerRadius = kDial * 0.5f;
    r.meter = tacho->gameObject()->AddComponent<MeterScript>();
    GameObject* dial = DialFace(tacho, "Dial", kDial);
    for (float a = 0; a <= shiftbands::kDialSweep; a += 10.0f)
        Tick(dial, a, a == 0 || std::fmod(a, 50.0f) == 0 ? 18 : 10, style::kTextDim);
    GameObject* launchZone = ui::MakeNode(dial, "LaunchZone", ui::Centered(kDial, kDial));
    BandTicks(launchZone, shiftbands::kLaunch);
    GameObject* endZone = ui::MakeNode(dial, "EndZone", ui::Centered(kDial, kDial));
    BandTicks(endZone, shiftbands::kShift);
    endZone->SetActive(false);
    GameObject* needle = Needle(DialFace(tacho, "NeedleBase", kDial), {8, 128}, style::kAccent);
    Blob(tacho, "Hub", ui::Centered(26, 26), style::kAccent, 13);
    // The rev bar under the gear, and its glow: translucent, so the bar shows through it.
    Color glowColor = BandColors()[0];
    glowColor.a = 0.45f;
    Sprite* glow = Blob(tacho, "Glow", ui::Centered(186, 26, 0, 96), glowColor, 13);
    glow->gameObject()->SetActive(false);
    Blob(tacho, "BarTrack", ui::Centered(170, 12, 0, 96), style::kTrack, 6);
    Sprite* bar = Blob(tacho, "Bar", ui::Centered(170, 12, 0, 96), style::kTextDim, 6);
    bar->fillMethod = FillMethod::Horizontal;
    bar->fillAmount = shiftbands::kPlayerRest;
    Sprite* light = Blob(tacho, "HandbrakeGlow", ui::Centered(70, 22, 0, -62), {1, 0.2f, 0.1f, 0.9f}, 11);
    Caption(light, "Brake", ui::Fill(), "SHIFT", 14);
    light->gameObject()->SetActive(false);
    Label* gearLabel = Caption(tacho, "GearLabel", ui::Centered(120, 80, 0, 30), "N", 64);
    Caption(tacho, "GearCaption", ui::Centered(120, 24, 0, 70), "GEAR", style::kSmallSize, style::kTextDim);

    r.meter->GasFill = bar;
    r.meter->Needle = needle->transform();
    r.meter->GearLabel = gearLabel;
    r.meter->FillColors = {BandColors()[0], BandColors()[1], BandColors()[2]};
    r.meter->Top_Glow = glow;
    r.meter->HandbrakeGlow = light->gameObject();
    r.meter->Launch_Zone = launchZone;
    r.meter->End_Zone = endZone;
    r.meter->ScoreManager_ = r.scoreManager->gameObject();
    if (shiftcues::PerfectSoundChosen()) {
        auto* cue = tacho->gameObject()->AddComponent<AudioSource>();
        cue->clip = AudioClips::Get(AudioClips::kCountdownBeep);
        r.meter->PerfectCue = cue;
    }
    return bar;
}

void BuildGradeBanners(DragRace& r) {
    const shiftcues::Palette& c = BandColors();
    // Each note leads with its grade's icon, so the banner reads without its colour.
    using shiftcues::Icon;
    using G = shiftbands::Grade;
    auto note = [](G g, const char* text) { return std::string(Icon(g)) + "  " + text; };
    const racecards::BannerText shifts[3] = {{"EARLY SHIFT", note(G::Early, "a little short of the band"), c[0]},
                                             {"PERFECT SHIFT!", note(G::Perfect, "right in the band"), c[1]},
                                             {"LATE SHIFT", note(G::Late, "past the band: speed lost"), c[2]}};
    const racecards::BannerText launches[3] = {{"EARLY LAUNCH", note(G::Early, "a little short of the band"), c[0]},
                                               {"PERFECT LAUNCH!", note(G::Perfect, "right in the band"), c[1]},
                                               {"LATE LAUNCH", note(G::Late, "past the band: wheelspin"), c[2]}};
    for (GameObject* b : racecards::BuildGradeBanners(r.canvas, "ShiftUI", shifts)) r.meter->ShiftUI.push_back(b);
    for (GameObject* b : racecards::BuildGradeBanners(r.canvas, "LaunchUI", launches)) r.meter->LaunchUI.push_back(b);
}

Sprite* BuildRivalDial(DragRace& r) {
    Sprite* dial = ui::MakePanel(r.hud, "EnemyTachometer", ui::At(40, 24, 96, 96).Anchor({1, 0}));
    dial->cornerRadius = 48;
    r.enemyMeter = dial->gameObject()->AddComponent<EnemyMeterScript>();
    // The caption sits under the dial, clear of the needle's sweep, over whatever the scene shows.
    Caption(dial, "Caption", ui::Centered(90, 20, 0, 60), "RIVAL", 13);
    Sprite* bar = Blob(dial, "Bar", ui::Centered(60, 8, 0, 26), BandColors()[2], 4);
    bar->fillMethod = FillMethod::Horizontal;
    bar->fillAmount = shiftbands::kOpponentRest;
    GameObject* needle = Needle(DialFace(dial, "NeedleBase", 96), {4, 40}, style::kText);
    r.enemyMeter->GasFill = bar;
    r.enemyMeter->Needle = needle->transform();
    return bar;
}

void BuildProgress(DragRace& r) {
    Sprite* panel = ui::MakePanel(r.hud, "Progress", ui::At(0, 24, 560, 64).Anchor({0.5f, 0}));
    panel->cornerRadius = 14;
    auto lane = [&](const char* name, float y, Color c) {
        Sprite* track = Blob(panel, name, ui::At(0, y, 500, 14).Anchor({0.5f, 0}), style::kTrack, 7);
        Sprite* fill = Blob(track, "Fill", ui::Fill(), c, 7);
        fill->fillMethod = FillMethod::Horizontal;
        fill->fillAmount = 0;
        return fill;
    };
    r.playerProgress = lane("PlayerProgress", 12, style::kAccent);
    r.enemyProgress = lane("EnemyProgress", 36, BandColors()[2]);
    r.percentLabel = Caption(r.hud, "Percent", Around({0.5f, 0}, {318, 56}, {70, 40}), "0", 26);
    r.percentLabel->alignment = TextAlign::Right;
    Caption(r.hud, "PercentSign", Around({0.5f, 0}, {366, 56}, {30, 40}), "%", 22, style::kTextDim);
    r.timerLabel = Caption(r.hud, "Clock", ui::At(30, 24, 220, 50), "00:00:00", 34);
    r.timerLabel->alignment = TextAlign::Left;
    r.raceTimer->myTimerLabel = r.timerLabel;

    // The speed, under the clock, in the units of the player's country.
    Sprite* speedo = ui::MakePanel(r.hud, "Speedometer", ui::At(24, 84, 190, 54));
    r.speedometer = speedo->gameObject()->AddComponent<Speedometer>();
    r.speedometer->useMiles = CountryDrivesInMiles(SystemCountry());
    r.speedometer->SpeedLabel = Caption(speedo, "Speed", ui::At(12, 2, 104, 50), "0", 36);
    r.speedometer->SpeedLabel->alignment = TextAlign::Right;
    r.speedometer->UnitLabel = Caption(speedo, "Unit", ui::At(124, 2, 60, 50), "", 18, style::kTextDim);
    r.speedometer->UnitLabel->alignment = TextAlign::Left;
    r.speedometer->ShowUnit();
}

}  // namespace sl::dragrig
