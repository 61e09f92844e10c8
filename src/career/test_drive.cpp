/*
 * Offers a drag or a sprint race in one car and starts it. Each Select call lights its own sprite
 * and draws a track into LevelName; SetupTestdrive then copies the track, the car and the race
 * texts into the shared race setup and loads the loading scene. OnEnable makes a sprint choice, so
 * a track is already drawn before any button is pressed.
 */
#include "career/test_drive.h"

#include "core/car_activator.h"
#include "core/load_level.h"
#include "core/race_setup.h"
#include "fx/clip_control.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/core/reflection.h"

#include <array>
#include <string>

namespace sl {
namespace {

// Repeated names set the odds by slot: Runway fills four of the ten, DragTrack and Tunnel three
// each.
const std::array<std::string, 10> kDragTracks = {"Runway", "DragTrack", "Tunnel", "Runway", "DragTrack",
                                                 "Tunnel", "DragTrack", "Runway", "Tunnel", "Runway"};
// DayTrack fills four slots and NightTrack six.
const std::array<std::string, 10> kSprintTracks = {"DayTrack",   "NightTrack", "NightTrack", "DayTrack",   "NightTrack",
                                                   "NightTrack", "NightTrack", "DayTrack",   "NightTrack", "DayTrack"};

// Clamps to the ten slots, so -3 reads slot 0 and 12 reads slot 9.
size_t Slot(int index) { return static_cast<size_t>(index < 0 ? 0 : index > 9 ? 9 : index); }

}  // namespace

const std::string& DragTestDriveTrack(int index) { return kDragTracks[Slot(index)]; }
const std::string& SprintTestDriveTrack(int index) { return kSprintTracks[Slot(index)]; }

void TestDrive::OnEnable() { SelectSprint(); }

// Stores the index rather than returning one; it has to be called before SetupTestdrive to take
// effect.
void TestDrive::GetCarIndex(int index) { CarIndex = index; }

void TestDrive::SelectDrag() {
    fx::SetActive(DragClickSprite, true);
    fx::SetActive(SprintClickSprite, false);
    LevelName = DragTestDriveTrack(Random::Range(0, 10));
}

void TestDrive::SelectSprint() {
    fx::SetActive(DragClickSprite, false);
    fx::SetActive(SprintClickSprite, true);
    LevelName = SprintTestDriveTrack(Random::Range(0, 10));
}

// The setup is static and outlives scenes, so the blueprint fields are cleared to drop what an
// earlier race left there.
void TestDrive::SetupTestdrive() {
    GameManager::GameType = game_type::kTestDrive;
    GameManager::myBonus = kBonus;
    GameManager::RewardBluePrint = false;
    GameManager::RaceTitle = "TEST DRIVE";
    GameManager::RaceDetail = "Be A Tester";
    GameManager::BPCarName = "";
    GameManager::BPDisplayName = "";
    CarActivator::PlayerIndex = CarIndex;
    CarActivator::EnemyIndex = CarIndex;
    LoadLevel::LevelName = LevelName;
    LoadScene("Loading");
}

SL_REGISTER(TestDrive)
void TestDrive::Reflect(ClassInfo<TestDrive>& c) {
    using T = TestDrive;
    c.Name("TestDrive")
        .Field("CarIndex", &T::CarIndex)
        .Field("LevelName", &T::LevelName)
        .Field("DragClickSprite", &T::DragClickSprite)
        .Field("SprintClickSprite", &T::SprintClickSprite)
        .Message("GetCarIndex", &T::GetCarIndex)
        .Message("SelectDrag", &T::SelectDrag)
        .Message("SelectSprint", &T::SelectSprint)
        .Message("SetupTestdrive", &T::SetupTestdrive);
}

}  // namespace sl
