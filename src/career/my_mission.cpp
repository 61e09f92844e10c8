/*
 * Sets up a story mission button from the profile and hands its race over when pressed. OnEnable
 * works out the button's state from the stored win and the story position. A press waits for the
 * button effect, then opens the details panel and writes the record through WriteMissionRecord.
 * The continue button receives the level name at the same time, so it leads to the mission pressed
 * last.
 */
#include "career/my_mission.h"

#include "career/mission_record.h"
#include "career/send_level_name.h"
#include "core/profile_keys.h"
#include "fx/clip_control.h"
#include "fx/press_effect.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/prefs/profile_store.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"

namespace sl {
namespace {

void SetText(const Ref<Label>& label, const std::string& text) {
    if (label) label->text = text;
}

// Gives null for an index past the end or an empty slot, so a button with fewer than three sprites
// is not read out of range.
GameObject* SpriteObject(const std::vector<Ref<Sprite>>& sprites, size_t k) {
    return k < sprites.size() && sprites[k] ? sprites[k]->gameObject() : nullptr;
}

}  // namespace

void MyMission::OnEnable() {
    // A stored win marks the mission as played whatever its place in the story; the comparison
    // below can still disable the button or recolour it.
    if (ProfileStore::HasKey(MissionName) && ProfileStore::GetString(MissionName) == keys::kWin) {
        isWon = AlreadyPlayed = true;
        Tint(PlayedColor);
    }
    if (ProfileStore::HasKey(keys::kCurrentMission))
        CurrentMission = ProfileStore::GetInt(keys::kCurrentMission);
    else
        ProfileStore::SetInt(keys::kCurrentMission, 0);

    // With CurrentMission at 3, button 2 is played and can be replayed, button 3 is current and
    // button 4 is locked.
    if (myMissionIndex > CurrentMission) {
        fx::SetButtonEnabled(gameObject(), false);
    } else if (myMissionIndex == CurrentMission) {
        fx::SetButtonEnabled(gameObject(), true);
        // Tints over the played colour if a win was stored, but AlreadyPlayed stays true and goes
        // into the record.
        ShowCurrent();
    } else {
        isWon = AlreadyPlayed = true;
        fx::SetButtonEnabled(gameObject(), true);
        Tint(PlayedColor);
    }
}

void MyMission::ShowCurrent() {
    Tint(AvailableColor);
    transform()->SetLocalScale(Vector3{kCurrentScale, kCurrentScale, kCurrentScale});
    GameObject* outer = SpriteObject(MySprites, 1);
    GameObject* inner = SpriteObject(MySprites, 2);
    fx::SetClipSpeed(outer, kRingClip, 0.4f);
    // The negative speed runs this ring backwards, so it starts from time 1.0 instead of 0.
    fx::SetClipTime(inner, kRingClip, 1.0f, -0.2f);
    fx::PlayClip(outer, kRingClip);
    fx::PlayClip(inner, kRingClip);
}

void MyMission::Tint(Color color) {
    for (const Ref<Sprite>& s : MySprites)
        if (s) s->color = color;
}

void MyMission::OnClick() {
    // Without a chosen car there is nothing to race with: the story panel shows its hint instead.
    if (!ProfileStore::HasKey(keys::kSelectedIndex)) return;
    StartSequence("Press", Press());
}

Sequence MyMission::Press() {
    co_await Wait(fx::ShowPressEffect(ButtonEffect));
    // There is no wait between the two calls, so the record is filled in the same step that opens
    // the panel.
    ShowDetails();
    FillRecord();
}

void MyMission::ShowDetails() {
    SetText(TitleLabel, MissionTitle);
    SetText(DetailLabel, MissinDetails);
    SetText(PRLabel, std::to_string(EnemyPR));
    SetText(RaceTypeLabel, "Race Type: " + RaceType);
    fx::SetActive(MissionMenu, true);
}

void MyMission::FillRecord() {
    MissionRaceRecord r = MissionRecordOf(*this);
    r.isSeries = false;
    // Read at the time of the press, so a car chosen since the menu opened counts. For a delivery
    // WriteMissionRecord uses DeliveryIndex instead.
    r.PlayerIndex = ProfileStore::GetInt(keys::kSelectedIndex);
    WriteMissionRecord(r);
    if (continueButton) continueButton->LevelName = LevelName;
}

SL_REGISTER(MyMission)
void MyMission::Reflect(ClassInfo<MyMission>& c) {
    using T = MyMission;
    c.Name("MyMission")
        .Field("MySprites", &T::MySprites)
        .Field("AvailableColor", &T::AvailableColor)
        .Field("PlayedColor", &T::PlayedColor)
        .Field("MissionTitle", &T::MissionTitle)
        .Field("MissinDetails", &T::MissinDetails)
        .Field("RaceType", &T::RaceType)
        .Field("TitleLabel", &T::TitleLabel)
        .Field("DetailLabel", &T::DetailLabel)
        .Field("RaceTypeLabel", &T::RaceTypeLabel)
        .Field("PRLabel", &T::PRLabel)
        .Field("MissionMenu", &T::MissionMenu)
        .Message("OnClick", &T::OnClick);
    // Adds the fields shared with the series buttons, such as MissionName and LevelName, to the
    // ones registered above.
    ReflectMissionFields(c);
}

}  // namespace sl
