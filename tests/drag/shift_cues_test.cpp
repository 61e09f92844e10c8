// The shift bands' cues that do not rest on colour alone: the colour-blind palette seen through
// simulated red-green blindness, the chosen palette on the dial and banners, the banners' icons and the
// sound where the perfect band starts.
#include "drag/shift_cues.h"

#include "core/profile_keys.h"
#include "drag/drag_race_rig.h"
#include "drag/meter_script.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/prefs/profile_store.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"

#include "support/game_harness.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace sl {
namespace {

using shiftcues::Vision;

// Far enough apart to tell at a glance on the dial (CIE76 delta E).
constexpr float kApart = 30;

float ClosestPair(const shiftcues::Palette& p, Vision v) {
    float closest = 1e9f;
    for (int i = 0; i < 3; ++i)
        for (int j = i + 1; j < 3; ++j)
            closest = std::min(closest, shiftcues::Difference(shiftcues::Seen(p[i], v), shiftcues::Seen(p[j], v)));
    return closest;
}

TEST(ShiftCues, TheColourBlindBandsStayApartUnderRedGreenBlindness) {
    for (Vision v : {Vision::Usual, Vision::Protanopia, Vision::Deuteranopia})
        EXPECT_GE(ClosestPair(shiftcues::ColourBlindPalette(), v), kApart) << static_cast<int>(v);
    // The usual gold, green and red run together for both: what the palette is for.
    EXPECT_LT(ClosestPair(shiftcues::UsualPalette(), Vision::Protanopia), kApart);
    EXPECT_LT(ClosestPair(shiftcues::UsualPalette(), Vision::Deuteranopia), kApart);
}

TEST(ShiftCues, TheSimulationKeepsGreysAndMergesRedWithGreen) {
    Color grey{0.5f, 0.5f, 0.5f, 1};
    for (Vision v : {Vision::Protanopia, Vision::Deuteranopia}) {
        Color g = shiftcues::Seen(grey, v);
        EXPECT_NEAR(g.r, 0.5f, 0.01f);
        EXPECT_NEAR(g.g, 0.5f, 0.01f);
        EXPECT_NEAR(g.b, 0.5f, 0.01f);
    }
    Color red{0.8f, 0.3f, 0.1f, 1}, green{0.45f, 0.55f, 0.1f, 1};
    EXPECT_GT(shiftcues::Difference(red, green), 30.0f);
    EXPECT_LT(
        shiftcues::Difference(shiftcues::Seen(red, Vision::Deuteranopia), shiftcues::Seen(green, Vision::Deuteranopia)),
        12.0f);
}

class ShiftCueRaceTest : public test::GameTest {
protected:
    ShiftCueRaceTest() : GameTest({.widgets = false}) {}
    void Build() {
        NewEngine();
        engine->BuildBatch([&] { race = BuildDragRace(DragStripPlan{}); });
        engine->Frame(1.0f / 60);
    }
    // The text of a banner's note.
    std::string Note(const char* banner) {
        Transform* t = race.canvas->transform()->Find(std::string(banner) + "/Note");
        return t ? t->gameObject()->GetComponent<Label>()->text : std::string();
    }
    DragRace race;
};

TEST_F(ShiftCueRaceTest, TheChosenPaletteColoursTheBarAndTheBannersCarryIcons) {
    Build();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(race.meter->FillColors[i], shiftcues::UsualPalette()[i]);
    EXPECT_EQ(race.meter->PerfectCue, nullptr) << "no beep unless chosen";
    shiftcues::ChooseColourBlind(true);
    shiftcues::ChoosePerfectSound(true);
    EXPECT_EQ(ProfileStore::GetInt(keys::kColourBlindBands), 1);
    Build();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(race.meter->FillColors[i], shiftcues::ColourBlindPalette()[i]);
    EXPECT_EQ(Note("ShiftUI1").rfind(shiftcues::Icon(shiftbands::Grade::Perfect), 0), 0u) << Note("ShiftUI1");
    EXPECT_EQ(Note("LaunchUI0").rfind(shiftcues::Icon(shiftbands::Grade::Early), 0), 0u) << Note("LaunchUI0");

    // The beep sounds once as the needle climbs into the perfect band, not again while it stays there.
    ASSERT_NE(race.meter->PerfectCue, nullptr);
    race.hud->SetActive(true);
    race.meter->launched = true;
    // The needle stands at each value (the meter shows what its needle says).
    auto needleAt = [&](float v) {
        race.meter->RPMNeedleRotation = shiftbands::AngleOf(v);
        race.meter->GasFill->fillAmount = v;
        race.meter->Update();
    };
    needleAt(0.70f);
    EXPECT_FALSE(race.meter->PerfectCue->isPlaying());
    needleAt(0.745f);
    EXPECT_TRUE(race.meter->PerfectCue->isPlaying());
    race.meter->PerfectCue->Stop();
    needleAt(0.75f);
    EXPECT_FALSE(race.meter->PerfectCue->isPlaying());
}

}  // namespace
}  // namespace sl
