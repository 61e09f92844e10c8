/*
 * Plays the career through the game's own screens: it presses buttons, steps the engine in fixed
 * frames and reads the stored profile to see what happened. ManageGarage spends the winnings on
 * cars, the season pass and upgrades; RaceNextMission then opens the current mission, hands the
 * driving to an attached pilot and returns to the garage. Both start from a loaded garage, which
 * OpenGarage provides. Steps return false on failure, and Fail keeps the reason, so chains of &&
 * stop at the first thing that went wrong.
 */
#include "scenes/career_player.h"

#include "career/my_mission.h"
#include "career/season_manager.h"
#include "core/car_roster.h"
#include "core/fresh_run.h"
#include "core/profile_keys.h"
#include "core/race_setup.h"
#include "drag/drag_pilot.h"
#include "drag/ff_nos_button.h"
#include "drag/ff_shift_gear.h"
#include "drag/gas_pedal.h"
#include "drag/meter_script.h"
#include "garage/buy_blue_prints.h"
#include "garage/upgrade_lines.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/physics/physics_system.h"
#include "platform/prefs/profile_store.h"
#include "platform/ui/button.h"
#include "platform/vehicle/car_input.h"
#include "platform/vehicle/vehicle_settings.h"
#include "track/car_reset.h"
#include "track/nos_button.h"
#include "track/street_pilot.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace sl {
namespace {

// Each engine frame advances by this fixed step whatever the real time taken, so waits are counted
// in frames and not on a clock.
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kPressWait = 0.35f;  // a press effect and a panel's opening animation
constexpr float kDragLimit = 90.0f;  // game seconds a race may take before it counts as not finished
constexpr float kStreetLimit = 300.0f;
constexpr int kLookEvery = 6;

// The upgrade screen's tile and pop-up names, in the order of the lines.
constexpr std::array<const char*, 6> kLineNames{"Engine", "Turbo", "Gearbox", "Wheel", "ECU", "Nitro"};

// Decides both which pilot AttachPilot adds and which time limit DriveRace applies; a scene not
// named here is treated as a street race.
bool IsDragStrip(const std::string& scene) { return scene == "DragTrack" || scene == "Runway" || scene == "Tunnel"; }

// A total stored in the profile wins over the roster's own; HasKey tells a stored 0 from a total
// that was never stored.
int StoredTotal(const RosterCar& car) {
    const std::string key = keys::CarKey(car.CarName, keys::kTotalBluePrints);
    return ProfileStore::HasKey(key) ? ProfileStore::GetInt(key) : car.TotalBluePrints;
}

bool Built(const RosterCar& car) {
    return ProfileStore::GetString(keys::CarKey(car.CarName, keys::kBuild)) == keys::kBuilt;
}

int Rating(const RosterCar& car) {
    const std::string key = keys::CarKey(car.CarName, "CarPR");
    return ProfileStore::HasKey(key) ? ProfileStore::GetInt(key) : car.StockPR;
}

}  // namespace

// The engine is given raw pointers to these two, so they must stay alive until they have been
// removed from it.
struct CareerPlayer::Systems {
    PhysicsSystem physics;
    InputSystem input;
};

// Button presses and vehicle settings are process-wide, so they are cleared here or an earlier
// player's would carry over. The profile entries are written after StartFreshRun, so that they
// belong to the new run.
CareerPlayer::CareerPlayer(const CareerSimOptions& o) : options_(o), systems_(std::make_unique<Systems>()) {
    std::string error;
    StartFreshRun({o.seed, ""}, error);
    Time::Reset();
    Input::Reset();
    CarInput::ReleaseAll();
    VehicleSettings::Instance().Reset();
    // A player who has read the race tutorials once and drives with the on-screen buttons.
    ProfileStore::SetString(keys::kShowTut, keys::kDone);
    ProfileStore::SetString(keys::kControlsShown, keys::kYes);
    ProfileStore::SetString(keys::kControls, "Button");
    ProfileStore::SetString(keys::kButtonIntstruction, "Shown");
    engine_ = std::make_unique<Engine>();
    engine_->AddSystem(&systems_->physics);
    engine_->AddSystem(&systems_->input);
    AudioListener::SetPause(true);  // nobody listens
}

CareerPlayer::~CareerPlayer() {
    AudioListener::SetPause(false);
    // The systems are removed while the engine still exists, in the reverse of the order they were
    // added, and the engine goes before the systems_ member that owns them.
    engine_->RemoveSystem(&systems_->input);
    engine_->RemoveSystem(&systems_->physics);
    engine_.reset();
    Input::Reset();
    CarInput::ReleaseAll();
    EndFreshRun();
    Log::ClearSink();
}

// "Root/Child/Grandchild", the root found whether or not it is active.
GameObject* CareerPlayer::At(const std::string& path) const {
    // "GarageCanvas/TopBar/BackButton" splits into the root "GarageCanvas" and the child path
    // "TopBar/BackButton". Without a slash the whole text names the root; a part that is not found
    // gives null.
    const size_t slash = path.find('/');
    GameObject* root = engine_->FindRoot(path.substr(0, slash));
    if (!root || slash == std::string::npos) return root;
    Transform* t = root->transform()->Find(path.substr(slash + 1));
    return t ? t->gameObject() : nullptr;
}

bool CareerPlayer::Active(const std::string& path) const {
    // A missing object counts as not active, so callers can ask about screens the current scene
    // does not have.
    GameObject* o = At(path);
    return o && o->ActiveInHierarchy();
}

bool CareerPlayer::Fail(const std::string& why) {
    // Only the first reason is kept, since later failures tend to follow from it. The constant
    // false lets callers write "return Fail(...)" or "check || Fail(...)".
    if (fault_.empty()) fault_ = why;
    return false;
}

// A press as Enter on a focused button makes it: only a shown, enabled button reacts.
bool CareerPlayer::Press(const std::string& path) {
    // The path is looked up afresh on each press because scenes change between presses. A true
    // result says only that the button was submitted and the wait has run; callers that need the
    // effect check the profile or the scene themselves.
    GameObject* o = At(path);
    Button* b = o ? o->GetComponent<Button>() : nullptr;
    if (!b) return Fail("there is no button " + path + " in " + engine_->ActiveSceneName());
    if (!b->IsActiveAndEnabled() || !b->isEnabled) return Fail("the button " + path + " is not shown or is off");
    b->Submit();
    Run(kPressWait);
    return true;
}

// The shown button of that name, wherever the scene keeps it.
bool CareerPlayer::PressNamed(const std::string& name) {
    GameObject* o = engine_->Find(name);
    Button* b = o ? o->GetComponent<Button>() : nullptr;
    if (!b || !b->isEnabled) return Fail("no " + name + " button is shown in " + engine_->ActiveSceneName());
    b->Submit();
    Run(kPressWait);
    return true;
}

// An ad can come over any screen; the player closes it as soon as it may.
void CareerPlayer::DismissCovers() {
    // Submits the button directly and not through Press, because Press runs frames and Frame calls
    // this method, which would nest. No ad on screen is the normal case and no failure.
    if (GameObject* ad = engine_->FindRoot("House Ad"); ad && ad->ActiveInHierarchy())
        if (Transform* close = ad->transform()->Find("Card/CloseButton"))
            if (auto* b = close->gameObject()->GetComponent<Button>(); b && b->IsActiveAndEnabled()) b->Submit();
}

// The player looks at the screen a few times a second, not every frame: the covers and the waits are
// checked every sixth frame (a tenth of a second).
void CareerPlayer::Frame() {
    engine_->Frame(kFrame);
    simulated_ += kFrame;
    if (++frames_ % kLookEvery == 0) DismissCovers();
}

void CareerPlayer::Run(float seconds) {
    // Adding 0.5 rounds to the nearest whole frame, so 0.35 s runs 21 frames even if the division
    // lands just below 21.
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) Frame();
}

bool CareerPlayer::RunUntil(const std::function<bool()>& done, float seconds) {
    // The condition is tested before frames 0, 6, 12 and so on, and once more at the end, so a
    // change can be noticed a few frames late. If it already holds, no frame is run.
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
        if (i % kLookEvery == 0 && done()) return true;
        Frame();
    }
    return done();
}

// A garage just entered: the season screen counts its points, the timed reward's menu is shut.
bool CareerPlayer::Settle() {
    Run(1.0f);
    if (Active("RewardScreens/RewardMenu")) return Press("RewardScreens/RewardMenu/Card/CloseButton");
    return true;
}

bool CareerPlayer::OpenGarage() {
    // Loads the scene directly instead of pressing buttons, so it works from whatever screen is
    // showing. It also serves to leave a finished build and a race that ran out of time.
    if (!engine_->LoadSceneNow("Garage")) return Fail("the game has no garage scene");
    Frame();
    return Settle();
}

// Back, one step at a time, as far as the main menu.
bool CareerPlayer::BackToMain() {
    // Presses nothing when the main menu is already up, so every garage step can begin with this
    // call. The limit of 8 stops a Back button that never gets there from looping forever.
    for (int i = 0; i < 8 && !Active("GarageCanvas/MainMenu"); ++i)
        if (!Press("GarageCanvas/TopBar/BackButton")) return false;
    return Active("GarageCanvas/MainMenu") || Fail("Back never led to the garage's main menu");
}

bool CareerPlayer::ManageGarage() {
    // Building comes first because BuyBluePrints looks only at cars not yet built, and it runs
    // again only when blueprints were bought. Blueprints priced in gold are paid for before the
    // season pass, which also costs gold.
    bool bought = false;
    return BuildCars() && BuyBluePrints(bought) && (!bought || BuildCars()) && BuySeasonPass() && TuneBestCar() &&
           BackToMain();
}

// The next car up the roster, once the wallet covers every blueprint it still lacks: the shop sells
// them one at a time.
bool CareerPlayer::BuyBluePrints(bool& bought) {
    const CarRoster& roster = CarRoster::Game();
    const RosterCar* next = nullptr;
    // A built car clears the candidate, so the result is the first unbuilt car after the last
    // built one. With built, unbuilt, built, unbuilt, unbuilt, it is the fourth.
    for (const RosterCar& car : roster.Cars())
        if (Built(car))
            next = nullptr;
        else if (!next)
            next = &car;
    if (!next) return true;
    const std::string countKey = keys::CarKey(next->CarName, keys::kBluePrints);
    const int missing = StoredTotal(*next) - ProfileStore::GetInt(countKey);
    const BluePrintPrice price = ShopBluePrintPrice(next->index);
    const std::string_view wallet = price.inGold ? keys::kGold : keys::kMoney;
    // All or nothing: 3 missing blueprints at 200 each need 600 in the wallet before the first is
    // bought. Returning true with bought unchanged means there was nothing to do.
    if (missing <= 0 || ProfileStore::GetInt(wallet) < missing * price.amount) return true;
    if (!BackToMain() || !Press("GarageCanvas/MainMenu/BlackMarketButton")) return false;
    if (!Press("GarageCanvas/BlackMarketMain/Card/BluePrintButton")) return false;
    for (int i = 0; i < missing; ++i) {
        // The stored count must rise by exactly one per purchase; this catches a press that was
        // accepted but bought nothing.
        const int before = ProfileStore::GetInt(countKey);
        if (!Press("GarageCanvas/BluePrintMain/Tiles/Tile_" + next->CarName)) return false;
        if (!Press("GarageCanvas/BluePrintMain/BuyButton")) return false;
        if (ProfileStore::GetInt(countKey) != before + 1)
            return Fail("the blueprint shop took no blueprint of the " + next->DisplayName);
        if (!Press("GarageCanvas/PurchasePopUp/Card/OkButton")) return false;
    }
    bought = true;
    return BackToMain();
}

// Every car whose blueprints are all found is built from the car list; the list shown also stores
// each car's total, which the blueprint rewards need.
bool CareerPlayer::BuildCars() {
    // On the welcome screen its StartButton takes the place of the main menu's GarageButton;
    // either way the loop below expects the car list to be open.
    const bool firstRun = Active("GarageCanvas/WelcomeScreen");
    if (firstRun) {
        if (!Press("GarageCanvas/WelcomeScreen/Card/StartButton")) return false;
    } else if (!BackToMain() || !Press("GarageCanvas/MainMenu/GarageButton")) {
        return false;
    }
    bool builtOne = false;
    for (const RosterCar& car : CarRoster::Game().Cars()) {
        if (Built(car)) continue;
        const int found = ProfileStore::GetInt(keys::CarKey(car.CarName, keys::kBluePrints));
        if (found < StoredTotal(car)) continue;
        // The garage is reloaded and the list reopened only before a second or later build, as the
        // first one starts from the list already open.
        if (builtOne && !OpenGarage()) return false;  // a build ends on the new car's panel
        if (builtOne && (!BackToMain() || !Press("GarageCanvas/MainMenu/GarageButton"))) return false;
        if (!Press("GarageCanvas/GarageMain/Cars/Car_" + car.CarName)) return false;
        // Pressing the car's entry is itself the build step, so the profile is checked straight
        // afterwards.
        if (!Built(car)) return Fail("the car list did not build the " + car.DisplayName);
        builtOne = true;
    }
    if (builtOne) return OpenGarage();
    return BackToMain();
}

bool CareerPlayer::BuySeasonPass() {
    // True means that nothing went wrong, not that a pass was bought: an owned pass and too little
    // gold both end here without a press.
    if (ProfileStore::GetString("Season1") == "Purchased") return true;
    auto* season = engine_->FindObjectOfType<SeasonManager>(true);
    if (!season) return Fail("the garage has no season screen");
    if (ProfileStore::GetInt(keys::kGold) < season->SeasonCost) return true;
    if (!BackToMain() || !Press("GarageCanvas/MainMenu/SeasonsButton")) return false;
    Run(0.5f);
    if (!Press("GarageCanvas/SeasonsMain/Card/BuyButton")) return false;
    if (ProfileStore::GetString("Season1") != "Purchased") return Fail("the season pass was paid for but not given");
    return BackToMain();
}

// Picks the highest rating among built cars. The strict comparison keeps the earlier car in the
// roster on a tie, and -1 means none is built.
int CareerPlayer::BestCar() {
    int best = -1, bestPR = -1;
    for (const RosterCar& car : CarRoster::Game().Cars())
        if (Built(car) && Rating(car) > bestPR) best = car.index, bestPR = Rating(car);
    return best;
}

// The car list opens a built car on its customization screen.
bool CareerPlayer::OpenCar(int car) {
    // The index must belong to a roster car, because the result is used without a null check;
    // TuneBestCar passes the index BestCar took from the roster.
    const RosterCar* carInfo = CarRoster::Game().Find(car);
    if (!BackToMain() || !Press("GarageCanvas/MainMenu/GarageButton")) return false;
    if (!Press("GarageCanvas/GarageMain/Cars/Car_" + carInfo->CarName)) return false;
    Run(0.5f);
    return Active("GarageCanvas/CustomizationMain") || Fail("the car list did not open the " + carInfo->DisplayName);
}

// The best car is the one raced; the tokens go into its cheapest upgrades first.
bool CareerPlayer::TuneBestCar() {
    const int best = BestCar();
    if (best < 0) return Fail("no car was ever built");
    const RosterCar* carInfo = CarRoster::Game().Find(best);
    // HasKey keeps a selection that was never stored from passing as the best car, whatever GetInt
    // returns for it.
    const bool chosen =
        ProfileStore::HasKey(keys::kSelectedIndex) && ProfileStore::GetInt(keys::kSelectedIndex) == best;
    int cheapest = kLaterUpgradePrice + 1;
    for (UpgradeLine line : kUpgradeLines) {
        const int level = ProfileStore::GetInt(keys::CarKey(carInfo->CarName, UpgradeLineInfo(line).levelKey));
        if (level < kUpgradeMaxLevel)
            cheapest = std::min(cheapest, level == 0 ? kFirstUpgradePrice : kLaterUpgradePrice);
    }
    const bool canUpgrade = ProfileStore::GetInt(keys::kToken) >= cheapest;
    // With the right car selected and too few tokens there is nothing to press, so the car's
    // screen is not opened.
    if (chosen && !canUpgrade) return true;
    if (!OpenCar(best)) return false;
    // The car is selected before upgrading because SelectRide sits on the customization screen,
    // which BuyUpgrades leaves.
    if (!chosen && !Press("GarageCanvas/CustomizationMain/Actions/SelectSlot/SelectRide")) return false;
    if (canUpgrade && !BuyUpgrades(carInfo->CarName)) return false;
    return BackToMain();
}

bool CareerPlayer::BuyUpgrades(const std::string& carName) {
    if (!Press("GarageCanvas/CustomizationMain/Actions/UpgradesButton")) return false;
    // Each pass raises only lines standing exactly at its level, which evens them out. Lines at 0
    // and 2 become 1 and 2 after the first pass and 2 and 2 after the second, as far as the tokens
    // reach.
    for (int level = 0; level < kUpgradeMaxLevel; ++level) {
        for (UpgradeLine line : kUpgradeLines) {
            const std::string levelKey = keys::CarKey(carName, UpgradeLineInfo(line).levelKey);
            if (ProfileStore::GetInt(levelKey) != level) continue;
            const int price = level == 0 ? kFirstUpgradePrice : kLaterUpgradePrice;
            if (ProfileStore::GetInt(keys::kToken) < price) continue;
            // The enum value indexes the name table, so a reordered or added upgrade line needs
            // the same change in kLineNames.
            const std::string name = kLineNames[static_cast<size_t>(line)];
            if (!Press("GarageCanvas/UpgradesMain/UpgradesTiles/" + name + "Tile")) return false;
            if (!Press("GarageCanvas/UpgradesMain/" + name + "PopUp/Card/BuyButton")) return false;
            if (ProfileStore::GetInt(levelKey) != level + 1) return Fail("the " + name + " upgrade was not fitted");
            if (!Press("GarageCanvas/UpgradesMain/PurchasePopUp/Card/OkButton")) return false;
        }
    }
    return true;
}

bool CareerPlayer::RaceNextMission(Race& out) {
    // Remembered before the race because the win is judged by comparing it with the stored mission
    // afterwards. The method returns true for a lost or unfinished race too; false means a step of
    // the way could not be done.
    const int mission = ProfileStore::GetInt(keys::kCurrentMission);
    out = Race{};
    out.mission = mission;
    if (!BackToMain() || !Press("GarageCanvas/MainMenu/StoryButton")) return false;
    Run(0.3f);
    MyMission* button = nullptr;
    for (MyMission* m : engine_->FindObjectsOfType<MyMission>())
        if (m->myMissionIndex == mission) button = m;
    if (!button) return Fail("the story menu does not show mission " + std::to_string(mission));
    // Copied while the garage is still loaded, since the name is needed after the button's scene
    // has been replaced.
    const std::string scene = button->LevelName;
    Button* press = button->GetComponent<Button>();
    if (!press || !press->isEnabled) return Fail("the current mission's button cannot be pressed");
    press->Submit();
    Run(kPressWait);
    if (!Press("GarageCanvas/MissionMenu/Card/ContinueButton")) return false;
    if (!RunUntil([&] { return engine_->ActiveSceneName() == "Loading"; }, 2.0f))
        return Fail("CONTINUE did not open the loading screen");
    if (!CarryOnFromLoading()) return false;
    if (!RunUntil([&] { return engine_->ActiveSceneName() == scene; }, 10.0f))
        return Fail("the loading screen never opened " + scene);
    // The car and its rating are noted once the race scene is open and before driving starts.
    out.car = CarActivatorRecord::PlayerIndex;
    if (const RosterCar* car = CarRoster::Game().Find(out.car)) out.carPR = Rating(*car);
    if (!DriveRace(scene, out)) return false;
    // Going from mission 4 to 5 counts as a win; a stored mission that has not moved on counts as
    // not won.
    out.won = ProfileStore::GetInt(keys::kCurrentMission) > mission;
    return true;
}

void CareerPlayer::AttachPilot(const std::string& scene) {
    if (IsDragStrip(scene)) {
        auto* meter = engine_->FindObjectOfType<MeterScript>(true);
        auto* gear = engine_->FindObjectOfType<FF_ShiftGear>(true);
        auto* nos = engine_->FindObjectOfType<FF_NosButton>(true);
        // Leaving here adds no pilot and reports nothing; DriveRace then still waits for the
        // finish menu or its time limit.
        if (!meter || !gear || !nos) return;
        auto* pilot = meter->gameObject()->AddComponent<DragPilot>();
        pilot->skill = options_.skill;
        pilot->meter = meter;
        pilot->pedal = engine_->FindObjectOfType<GasPedal>(true);
        pilot->gearButton = gear->GetComponent<Button>();
        pilot->nosButton = nos->GetComponent<Button>();
        return;
    }
    GameObject* car = engine_->FindWithTag("Player");
    if (!car) return;
    auto* pilot = car->AddComponent<StreetPilot>();
    // How hard the player dares to corner.
    pilot->corneringGrip = options_.skill == "perfect" ? 11.0f : options_.skill == "good" ? 9.5f : 8.0f;
    // Only "sloppy" goes without nitro. A skill name not listed here corners with the lowest grip,
    // 8, but still uses it.
    pilot->useNitro = options_.skill != "sloppy";
    pilot->car = car;
    pilot->nosButton = engine_->FindObjectOfType<NosButton>(true);
    pilot->resetButton = engine_->FindObjectOfType<CarReset>(true);
}

// From the race's intro card to the finish menu, then through the reward card back to the garage.
bool CareerPlayer::DriveRace(const std::string& scene, Race& out) {
    // The pilot is attached before RaceStart is pressed, so it is already in place when the race
    // begins.
    Frame();
    AttachPilot(scene);
    Run(0.5f);
    if (!PressNamed("RaceStart")) return false;
    const float limit = IsDragStrip(scene) ? kDragLimit : kStreetLimit;
    out.finished = RunUntil([&] { return engine_->Find("FinishMenu") != nullptr; }, limit);
    // Running out of time is a result and not a fault: finished stays false, and the method
    // succeeds if the garage opens.
    if (!out.finished) return OpenGarage();  // the player gives up and goes back to the garage
    Run(1.2f);
    if (!PressNamed("FinishContinue")) return false;
    // The reward card is optional; without one the way back starts directly from the finish menu.
    if (engine_->Find("FlipCard")) {
        if (!PressNamed("FlipCard")) return false;
        if (!RunUntil([&] { return engine_->Find("RewardContinue") != nullptr; }, 5.0f))
            return Fail("the reward card never offered CONTINUE");
        if (!PressNamed("RewardContinue")) return false;
    }
    return ReturnToGarage();
}

// The loading screen offers CONTINUE once the next scene is ready (the way back to the garage goes
// on by itself).
bool CareerPlayer::CarryOnFromLoading() {
    const std::string go = "LoadingCanvas/MainPanel/Card/ContinueButton";
    // The wait's own result is not needed, because the next line looks at the scene again. If it
    // has moved on there is nothing to press; if not, Press reports a button that never appeared.
    RunUntil([&] { return Active(go) || engine_->ActiveSceneName() != "Loading"; }, 10.0f);
    return engine_->ActiveSceneName() != "Loading" || Press(go);
}

bool CareerPlayer::ReturnToGarage() {
    if (!RunUntil([&] { return engine_->ActiveSceneName() == "Loading"; }, 3.0f))
        return Fail("the race never went back to the loading screen");
    if (!CarryOnFromLoading()) return false;
    if (!RunUntil([&] { return engine_->ActiveSceneName() == "Garage"; }, 10.0f))
        return Fail("the loading screen never opened the garage");
    // Ends with the same frame and Settle as OpenGarage, so the garage is left in the same state
    // by either route.
    Frame();
    return Settle();
}

}  // namespace sl
