/*
 * Turns the Back button into a table lookup: the current state picks a row, and the row's steps
 * run in order, closing one screen and restoring its parent. The steps are plain data that refer
 * to the button's fields by member pointer, so one static table serves every button and no scene
 * object is held in it. Apart from the exit prompt at the main menu, each row begins by writing
 * the parent state, so the next press continues from there. The online lobby's screens are handled
 * by message, since the lobby closes its own panels and stops its own timers.
 */
#include "menus/back_button.h"

#include "core/panel_anim.h"
#include "fx/clip_control.h"
#include "garage/car_customization_data.h"
#include "garage/car_manager.h"
#include "garage/select_car.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/reflection.h"

#include <array>
#include <initializer_list>
#include <vector>

namespace sl {
namespace {

using B = BackButton;
using Panel = B::Panel B::*;
using List = B::PanelList B::*;

// One step of a Back row. The rows below are the garage's menu map: each lists, in order, what Back
// does from that state.
enum class Op {
    // The new state is only recorded here. The screens that belong to it are opened by the row's
    // other steps, so the two have to be kept in agreement.
    State,          // write `state`
    StateByOrigin,  // atGarageFromStory when the car garage was opened from the story menu, else atGarage
    Log,            // a diagnostic line
    Close,          // the panel's closing animation
    Hide,           // off at once
    Open,           // on at once
    HideEntry,      // the list's entry for the displayed car, off
    OpenEntry,      // ... on
    HideEvery,      // every entry of the list, off
    OpenAnim,       // replay the panel's entry animation
    Fov,            // "CamFOV_Garage", as authored
    Rewind,         // a camera clip backwards from its end
    // This and the next one are sent to the main camera object as messages and are skipped when
    // there is none.
    EnableCam,
    DisableCam,
    RestoreCar,  // the displayed car reads its stored look again, undoing previews
    HideCar,
    CarButton,  // the story menu's car tile clickable or not
    Lobby,      // hand the step to the online lobby
};

// The operation decides which operand counts: `panel` for a single panel, `list` for a list of
// them, `text` for a log line, a clip name or a message, `value` for a state or an on/off switch.
// Run uses the operand without checking it, so a step should be built through the helpers below,
// which pair the two correctly.
struct Step {
    Op op;
    Panel panel = nullptr;
    List list = nullptr;
    const char* text = nullptr;
    int value = 0;
};

// The helpers fill Step by position, so the order of its fields must not change without them. To
// stores the state as an int in `value`, and Run casts it back.
Step To(myState s) { return {Op::State, nullptr, nullptr, nullptr, static_cast<int>(s)}; }
Step Log(const char* text) { return {Op::Log, nullptr, nullptr, text}; }
Step Close(Panel p) { return {Op::Close, p}; }
Step Hide(Panel p) { return {Op::Hide, p}; }
Step Open(Panel p) { return {Op::Open, p}; }
Step HideEntry(List l) { return {Op::HideEntry, nullptr, l}; }
Step OpenEntry(List l) { return {Op::OpenEntry, nullptr, l}; }
Step HideEvery(List l) { return {Op::HideEvery, nullptr, l}; }
Step OpenAnim(Panel p) { return {Op::OpenAnim, p}; }
Step Rewind(const char* clip) { return {Op::Rewind, nullptr, nullptr, clip}; }
Step Lobby(const char* message) { return {Op::Lobby, nullptr, nullptr, message}; }
// The switch travels as 1 or 0 in `value`. In the table it is on in exactly the rows that lead
// back to atStory, where the car tile can be pressed.
Step CarButton(bool on) { return {Op::CarButton, nullptr, nullptr, nullptr, on ? 1 : 0}; }
// These operations need no operand, so one ready-made step of each is shared by the rows.
const Step kFov{Op::Fov};
const Step kEnableCam{Op::EnableCam};
const Step kDisableCam{Op::DisableCam};
const Step kRestoreCar{Op::RestoreCar};
const Step kHideCar{Op::HideCar};
const Step kOriginState{Op::StateByOrigin};

using Row = std::vector<Step>;

// Back from a per-car mods panel reopens that car's parts panel.
Row CarModsRow(List menus, const char* clip) {
    // Both list steps look up the displayed car when they run, so the panel that closes and the
    // parts panel that opens belong to the same car. Restoring the car drops a part that was only
    // being previewed.
    return {To(myState::atCustomizationSub), HideEntry(menus), Rewind(clip),
            OpenEntry(&B::CarSpecs),         kRestoreCar,      CarButton(false)};
}

// The lobby's handlers close screens but leave the button's state alone, so the row has to set it.
// The next press then leaves the lobby for the main menu.
Row LobbyRow(const char* message) { return {To(myState::atMultiplayerMain), Lobby(message), CarButton(false)}; }

// Seasons can be opened from several menus, and the entry state remembers which one. The panels to
// reopen vary in number: coming from multiplayer there are two, so the row has 4 + 2 + 1 = 7
// steps.
Row SeasonsRow(myState parent, const char* log, std::initializer_list<Panel> reopen, bool carButton) {
    Row row{To(parent), Log(log), Hide(&B::SeasonsMain), kFov};
    for (Panel p : reopen) row.push_back(Open(p));
    row.push_back(CarButton(carButton));
    return row;
}

// Builds the table on the first call and returns the same one afterwards, so a press costs one
// index and a short loop.
const std::array<Row, kMenuStates>& BackRows() {
    using S = myState;
    // A row's position is its state's number, so the order here has to follow myState exactly; the
    // names in the comments are not checked by the compiler. A state added at the end without a
    // row gets an empty one, and Back does nothing there. As an example, three presses from
    // atHoodMods lead to atCustomizationSub, then atCustomizationMain, then atGarage or
    // atGarageFromStory, each time playing backwards the clip named in that row.
    static const std::array<Row, kMenuStates> rows = {
        /* atMain */ Row{Open(&B::ExitMenu)},
        /* atStory */
        Row{To(S::atMain), Log("At Story"), Close(&B::StoryMain), kFov, Open(&B::MainMenu), CarButton(false),
            Hide(&B::ClickIcon)},
        /* atGarage */
        Row{To(S::atMain), Log("At Garage"), Close(&B::GarageMain), kFov, Open(&B::MainMenu), CarButton(false)},
        /* atGarageFromStory */
        Row{To(S::atStory), Log("At Garage"), Close(&B::GarageMain), kFov, Open(&B::StoryMain), CarButton(true)},
        /* atCustomizationMain */
        Row{kOriginState, Hide(&B::CustomizationMain), kDisableCam, Rewind("CamToCar"), kHideCar, Open(&B::GarageMain),
            CarButton(false)},
        /* atColorType */
        Row{To(S::atCustomizationMain), Hide(&B::ColorsTypeMain), kEnableCam, Rewind("CamToPaint"),
            Open(&B::CustomizationMain), CarButton(false)},
        /* atRimPaint */
        Row{To(S::atColorType), Hide(&B::RimColorPalette), Rewind("CamToRimPaint"), kRestoreCar, Open(&B::ColorButons),
            CarButton(false)},
        /* atBodyPaint */
        Row{To(S::atColorType), Hide(&B::BodyColorPalette), Rewind("CamToBodyPaint"), Open(&B::ColorButons),
            kRestoreCar, CarButton(false)},
        /* atSettings */
        Row{To(S::atMain), Log("At Story"), Close(&B::SettingsMenu), kFov, Open(&B::MainMenu), CarButton(false),
            Hide(&B::ClickIcon)},
        /* atCustomizationSub */
        Row{To(S::atCustomizationMain), kEnableCam, Hide(&B::CustomizationSub), Rewind("CamToMods"),
            Open(&B::CustomizationMain), CarButton(false)},
        /* atRimMods */
        Row{To(S::atCustomizationSub), Hide(&B::RimModsMenu), Rewind("CamToRimMods"), Open(&B::CustomizationSub),
            kRestoreCar, CarButton(false)},
        /* atHoodMods */ CarModsRow(&B::CarHoodsMenus, "CamToHoodMods"),
        /* atHeadlightMods */ CarModsRow(&B::CarHeadlightMenus, "CamToHeadlightMods"),
        /* atScoopMods */ CarModsRow(&B::CarScoopMenus, "CamToScoopMods"),
        /* atSpoilerMods */ CarModsRow(&B::CarSpoilerMenus, "CamToSpoilerMods"),
        /* atRSpoilerMods */ CarModsRow(&B::CarRSpoilerMenus, "CamToRSpoilerMods"),
        /* atBodyKitMods */ CarModsRow(&B::CarBodyKitsMenus, "CamToBodyKitMods"),
        /* atUpgrades */
        Row{To(S::atCustomizationMain), Hide(&B::UpgradesMain), kEnableCam, Rewind("CamToUpgrades"),
            Open(&B::CustomizationMain), CarButton(false)},
        /* atUpgradesSub */
        Row{To(S::atUpgrades), Open(&B::UpgradesTiles), HideEvery(&B::UpgradePopUps), CarButton(false)},
        /* atBlackMarketMain */
        Row{To(S::atMain), Close(&B::BlackMarketMain), kFov, Open(&B::MainMenu), CarButton(false)},
        /* atBlackMarketSub */
        Row{To(S::atBlackMarketMain), Close(&B::BlackMarketSub), kFov, Open(&B::BlackMarketMain), CarButton(false)},
        /* atFlip */
        Row{To(S::atBlackMarketMain), Close(&B::BlackMarketSub), kFov, Open(&B::BlackMarketMain), CarButton(false)},
        /* atCarSelection */
        Row{To(S::atStory), Close(&B::CarSelectionMain), kFov, Open(&B::StoryMain), CarButton(true)},
        /* atBluePrints */
        Row{To(S::atBlackMarketMain), Hide(&B::BluePrintMain), kFov, Open(&B::BlackMarketMain), CarButton(false)},
        /* atCarSeries */
        Row{To(S::atMain), Close(&B::CarSeriesMain), kFov, Open(&B::MainMenu), CarButton(false)},
        /* atCarSeriesSub */
        Row{To(S::atCarSeries), kFov, OpenAnim(&B::CarSeriesMain), HideEvery(&B::CarSeriesSubs),
            Open(&B::CarSeriesCards), CarButton(false)},
        /* atMultiplayerMain */
        Row{To(S::atMain), Close(&B::MultiplayerMain), Hide(&B::MultiplayerSetup), kFov, Open(&B::MainMenu),
            CarButton(false)},
        /* atCreateCustom */ LobbyRow("BackToMain"),
        /* atServerCreated */ LobbyRow("BackFromSearchServer"),
        /* atPlayerJoined */ LobbyRow("BackFromEnemyDetails"),
        /* atFindLobbies */ LobbyRow("BackFromSearch"),
        /* atLobbyJoined */ LobbyRow("BackFromEnemyDetails"),
        /* atSeasons */
        Row{To(S::atMain), Log("At Seasons"), Hide(&B::SeasonsMain), kFov, Open(&B::MainMenu), CarButton(false)},
        /* atNoColor */
        Row{To(S::atCustomizationMain), Hide(&B::NoColor), kEnableCam, Rewind("CamToPaint"),
            Open(&B::CustomizationMain), CarButton(false)},
        /* atSeasonsFromStory */ SeasonsRow(S::atStory, "At Story", {&B::StoryMain}, true),
        /* atSeasonsFromSeries */ SeasonsRow(S::atCarSeries, "At CarSeries", {&B::CarSeriesMain}, false),
        /* atSeasonsFromMulti */
        SeasonsRow(S::atMultiplayerMain, "At CarSeries", {&B::MultiplayerMain, &B::MultiplayerSetup}, false),
    };
    return rows;
}

// Picks the entry for the displayed car from a list ordered by car index. Gives null without a car
// manager, for an index outside the list and for an empty entry, so a list shorter than the roster
// is allowed: with 5 entries, car 7 has none.
GameObject* CarEntry(const B& b, const B::PanelList& list) {
    if (!b.carManager) return nullptr;
    int car = b.carManager->CarIndex;
    if (car < 0 || car >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<size_t>(car)].Get();
}

// Carries out one step on the given button. The member pointers in the step are resolved against
// `b` here, which is what ties the shared table to a particular scene.
void Run(B& b, const Step& s) {
    // Looked up afresh for every step, so no camera pointer is carried from one step to the next.
    // It may be null.
    GameObject* camera = fx::MainCameraObject();
    switch (s.op) {
        case Op::State:
            b.state = static_cast<myState>(s.value);
            break;
        case Op::StateByOrigin:
            // The garage panel is the same either way. Only this choice lets the next press find
            // its way to the story menu or to the main menu.
            b.state = b.FromStory ? myState::atGarageFromStory : myState::atGarage;
            break;
        case Op::Log:
            Log::Info(s.text);
            break;
        case Op::Close:
            ClosePanel((b.*s.panel).Get());
            break;
        case Op::Hide:
            fx::SetActive(b.*s.panel, false);
            break;
        case Op::Open:
            OpenPanel((b.*s.panel).Get());
            break;
        case Op::HideEntry:
            // A car without an entry in this list has no panel to hide, and the rest of the row
            // still runs.
            if (GameObject* e = CarEntry(b, b.*s.list)) e->SetActive(false);
            break;
        case Op::OpenEntry:
            OpenPanel(CarEntry(b, b.*s.list));
            break;
        case Op::HideEvery:
            // The row doesn't know which entry is showing, so all of them are switched off.
            for (const Ref<GameObject>& e : b.*s.list) fx::SetActive(e, false);
            break;
        case Op::OpenAnim:
            // Only sends the message and does not switch the panel on. The car series row relies
            // on the panel still being there behind its sub-screens.
            if (GameObject* p = (b.*s.panel).Get()) p->SendMessage("AnimateNow");
            break;
        case Op::Fov:
            fx::PlayClip(camera, "CamFOV_Garage");
            break;
        case Op::Rewind:
            // The row names the clip that Back has to undo, such as "CamToRimMods" when leaving
            // atRimMods.
            fx::PlayClipBackwards(camera, s.text, 1.0f);
            break;
        case Op::EnableCam:
            if (camera) camera->SendMessage("EnableCam");
            break;
        case Op::DisableCam:
            if (camera) camera->SendMessage("DisableCam");
            break;
        case Op::RestoreCar:
            // Needs a car manager, a current car and a customization component on it. If one is
            // missing the step is skipped and the look stays as it is.
            if (b.carManager)
                if (GameObject* model = b.carManager->CurrentCar())
                    if (auto* car = model->GetComponent<CarCustomizationData>()) car->ReadCustomizationData();
            break;
        case Op::HideCar:
            if (b.carManager) b.carManager->HideCar();
            break;
        case Op::CarButton:
            if (b.SelectButton) b.SelectButton->isClickable = s.value != 0;
            break;
        case Op::Lobby:
            // The text must be a name registered in SetupMultiplayer's Reflect, since the call is
            // found by that name and not checked when compiling.
            if (b.MultiplayerSetup) b.MultiplayerSetup->SendMessage(s.text);
            break;
    }
}

}  // namespace

// The state is copied before the loop because the first step usually overwrites it; the row chosen
// at the press still runs to its end. A value outside the table is ignored, which matters because
// the lobby writes the state through a cast from int.
void BackButton::OnClick() {
    int s = static_cast<int>(state);
    if (!Clickable || s < 0 || s >= kMenuStates) return;
    for (const Step& step : BackRows()[static_cast<size_t>(s)]) Run(*this, step);
}

SL_REGISTER(BackButton)
void BackButton::Reflect(ClassInfo<BackButton>& c) {
    using T = BackButton;
    // Each panel and list the rows point at is also bound here by name. A new one used in a row
    // needs its entry here as well, or reflection cannot reach it.
    c.Name("BackButton")
        .Field("state", &T::state)
        .Field("Clickable", &T::Clickable)
        .Field("FromStory", &T::FromStory)
        .Field("carManager", &T::carManager)
        .Field("SelectButton", &T::SelectButton)
        .Field("MainMenu", &T::MainMenu)
        .Field("StoryMain", &T::StoryMain)
        .Field("GarageMain", &T::GarageMain)
        .Field("UpgradesMain", &T::UpgradesMain)
        .Field("UpgradesTiles", &T::UpgradesTiles)
        .Field("UpgradePopUps", &T::UpgradePopUps)
        .Field("CustomizationMain", &T::CustomizationMain)
        .Field("ColorsTypeMain", &T::ColorsTypeMain)
        .Field("ColorButons", &T::ColorButons)
        .Field("RimColorPalette", &T::RimColorPalette)
        .Field("BodyColorPalette", &T::BodyColorPalette)
        .Field("CustomizationSub", &T::CustomizationSub)
        .Field("RimModsMenu", &T::RimModsMenu)
        .Field("CarSpecs", &T::CarSpecs)
        .Field("CarHoodsMenus", &T::CarHoodsMenus)
        .Field("CarHeadlightMenus", &T::CarHeadlightMenus)
        .Field("CarScoopMenus", &T::CarScoopMenus)
        .Field("CarSpoilerMenus", &T::CarSpoilerMenus)
        .Field("CarRSpoilerMenus", &T::CarRSpoilerMenus)
        .Field("CarBodyKitsMenus", &T::CarBodyKitsMenus)
        .Field("BlackMarketMain", &T::BlackMarketMain)
        .Field("BlackMarketSub", &T::BlackMarketSub)
        .Field("CarSelectionMain", &T::CarSelectionMain)
        .Field("ClickIcon", &T::ClickIcon)
        .Field("SettingsMenu", &T::SettingsMenu)
        .Field("BluePrintMain", &T::BluePrintMain)
        .Field("ExitMenu", &T::ExitMenu)
        .Field("CarSeriesMain", &T::CarSeriesMain)
        .Field("CarSeriesCards", &T::CarSeriesCards)
        .Field("CarSeriesSubs", &T::CarSeriesSubs)
        .Field("MultiplayerMain", &T::MultiplayerMain)
        .Field("MultiplayerSetup", &T::MultiplayerSetup)
        .Field("SeasonsMain", &T::SeasonsMain)
        .Field("NoColor", &T::NoColor)
        .Message("OnClick", &T::OnClick);
}

}  // namespace sl
