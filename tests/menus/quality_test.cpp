/*
 * Follows the quality and volume settings from the stored profile to the running game and back. A
 * launch is played by creating the quality manager, building the settings panel and running one
 * frame; the tests then compare the preset level, the panel's marks and the stored key. Button
 * clicks and slider moves go the other way and must reach both the running settings and the store.
 * Preset level and master volume live outside the fixture, so tests put them back.
 */
#include "core/profile_keys.h"
#include "menus/change_quality.h"
#include "menus/get_set_quality.h"
#include "menus/master_volume.h"
#include "menus/quality_manager.h"
#include "menus/quality_settings.h"
#include "platform/app/application.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/prefs/profile_store.h"
#include "platform/render/render_settings.h"
#include "platform/ui/button.h"
#include "platform/ui/progress_bar.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace sl {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class QualityTest : public ::testing::Test {
protected:
    // The preset level is global, so it is set to 1 before each test and restored in TearDown.
    void SetUp() override {
        ProfileStore::UseInMemory();
        QualitySettings::SetQualityLevel(1);
    }
    void TearDown() override { QualitySettings::SetQualityLevel(1); }
    void Frame() { engine.Frame(kFrame); }
    // Which of the panel's marks show, low to high ("010" = medium).
    static std::string Marks(const QualitySettingsPanel& p) {
        // One character per entry of Selections in list order, so a missing mark also changes the
        // length.
        std::string out;
        for (const auto& mark : p.getSet->Selections) out += mark->ActiveSelf() ? '1' : '0';
        return out;
    }

    Engine engine;
};

TEST_F(QualityTest, TheLaunchAppliesTheStoredQualityAndThePanelMarksIt) {
    struct Case {
        std::optional<std::string> stored;
        // Differs from the expected level in each row but the last, so a launch that applies
        // nothing fails.
        int presetBefore;
        int level;
        std::string marks;
    };
    // Low, Medium and High stand for levels 0, 1 and 4, and a missing key acts as Medium. The
    // "Ultra" row ends at level 4 but shows the low mark, so the marks follow the stored text and
    // not the level.
    const Case cases[] = {{std::nullopt, 4, 1, "010"},
                          {"High", 1, 4, "001"},
                          {"Medium", 0, 1, "010"},
                          {"Low", 4, 0, "100"},
                          {"Ultra", 4, 4, "100"}};  // an unknown value leaves the configured preset
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.value_or("absent"));
        // A new store for each row, or the key of the row before would still be there in the
        // "absent" case.
        ProfileStore::UseInMemory();
        if (c.stored) ProfileStore::SetString(keys::kQuality, *c.stored);
        QualitySettings::SetQualityLevel(c.presetBefore);
        Engine e;
        GameObject* manager = EnsureQualityManager();
        GameObject* holder = GameObject::Create("Settings");
        QualitySettingsPanel p = BuildQualitySettings(holder, {});
        // The settings and marks are read only after a frame, which gives the components time to
        // start.
        e.Frame(kFrame);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), c.level);
        EXPECT_EQ(Marks(p), c.marks);
        EXPECT_EQ(manager->GetComponent<QualityManager>()->Quality, c.stored.value_or("Medium"));
        // The test never hands the manager to the panel, so the panel has to find it.
        EXPECT_EQ(p.getSet->qualityManager.Get(), manager->GetComponent<QualityManager>());
        // Nothing is written until a button is pressed.
        EXPECT_EQ(ProfileStore::HasKey(keys::kQuality), c.stored.has_value());
        EXPECT_TRUE(Application::ScreenNeverSleeps());
    }
}

TEST_F(QualityTest, EachButtonMarksAppliesAndStoresItsQualityAtOnce) {
    EnsureQualityManager();
    QualitySettingsPanel p = BuildQualitySettings(GameObject::Create("Settings"), {});
    Frame();
    struct Case {
        GameObject* button;
        int level;
        std::string stored;
        std::string marks;
    };
    // Starting from Medium, this order makes each click a real change of level and marks; a button
    // that does nothing cannot pass.
    const Case cases[] = {
        {p.highChoice, 4, "High", "001"}, {p.lowChoice, 0, "Low", "100"}, {p.mediumChoice, 1, "Medium", "010"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        c.button->GetComponent<Button>()->Click();
        Frame();
        EXPECT_EQ(QualitySettings::GetQualityLevel(), c.level);
        EXPECT_EQ(ProfileStore::GetString(keys::kQuality), c.stored);
        EXPECT_EQ(Marks(p), c.marks);
    }
    // The choice is kept: a new launch applies it.
    p.highChoice->GetComponent<Button>()->Click();
    Frame();
    // Moves the level away from 4, so that the 4 below can only come from the stored "High".
    QualitySettings::SetQualityLevel(0);
    Engine relaunch;
    EnsureQualityManager();
    relaunch.Frame(kFrame);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 4);
}

TEST_F(QualityTest, AnUnknownSettingMarksButChangesNothingElse) {
    QualitySettingsPanel p = BuildQualitySettings(GameObject::Create("Settings"), {});
    Frame();
    // The index alone moves the mark, here to the third place, while the text selects the preset.
    // "Ultra" matches none, so the level stays 1 and no key is written.
    p.getSet->ChangeQuality(2, "Ultra");
    EXPECT_EQ(Marks(p), "001");
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    EXPECT_FALSE(ProfileStore::HasKey(keys::kQuality));
    EXPECT_EQ(ChangeQuality().mySetting, "Low");
}

TEST_F(QualityTest, TheVolumeSliderSetsTheMixerAndIsKept) {
    EXPECT_FLOAT_EQ(StoredMasterVolume(), 1.0f);
    QualitySettingsPanel p = BuildQualitySettings(GameObject::Create("Settings"), {});
    Frame();
    EXPECT_FLOAT_EQ(p.volume->value, 1.0f);
    p.volume->SetValue(0.25f);
    EXPECT_FLOAT_EQ(AudioSystem::Instance().MasterVolume(), 0.25f);
    EXPECT_FLOAT_EQ(ProfileStore::GetFloat(keys::kMasterVolume), 0.25f);
    // Put back to full first, so that the 0.25 below comes from the profile.
    AudioSystem::Instance().SetMasterVolume(1.0f);
    ApplyStoredMasterVolume();
    EXPECT_FLOAT_EQ(AudioSystem::Instance().MasterVolume(), 0.25f);
    // 7 lies outside the volume range and reads back as full volume instead of being passed on to
    // the mixer.
    ProfileStore::SetFloat(keys::kMasterVolume, 7.0f);  // a hand-edited profile
    EXPECT_FLOAT_EQ(StoredMasterVolume(), 1.0f);
    // The audio system is a shared instance, so its volume is restored for later tests.
    AudioSystem::Instance().SetMasterVolume(1.0f);
}

}  // namespace
}  // namespace sl
