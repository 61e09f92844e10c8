/*
 * Runs a click on a customization button as one shared coroutine and leaves the differences to
 * virtual methods: the panel to hide, the state to store, the camera clip to play and the panel to
 * open. OnClick starts Press, which waits for the press effect and then asks the subclass for each
 * of these in turn, ending with Opens. The upgrade tiles have a shorter sequence of their own that
 * moves no camera and can stop early. The Reflect functions bind fields and the OnClick message by
 * name.
 */
#include "menus/camera_panel_buttons.h"

#include "core/panel_anim.h"
#include "fx/clip_control.h"
#include "fx/press_effect.h"
#include "garage/car_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"

namespace sl {
namespace {

// Picks the list entry at the manager's current CarIndex. Without a manager, or with an index
// outside the list, the result is null: for 3 entries, both -1 and 3 give null instead of reading
// past the ends.
GameObject* EntryFor(const std::vector<Ref<GameObject>>& list, const Ref<CarManager>& cars) {
    if (!cars) return nullptr;
    int i = cars->CarIndex;
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)].Get() : nullptr;
}

}  // namespace

void CameraPanelButton::OnClick() { StartSequence("Press", Press()); }

Sequence CameraPanelButton::Press() {
    // The steps below run only after this wait, so the virtual methods read the car index and the
    // fields as they are then, not as they were at the click.
    co_await Wait(fx::ShowPressEffect(ButtonEffect));
    if (GameObject* panel = Hides()) panel->SetActive(false);
    if (backButton) backButton->state = State();
    GameObject* camera = fx::MainCameraObject();
    if (DisablesCam() && camera) camera->SendMessage("DisableCam");
    if (std::string clip = Clip(); !clip.empty()) {
        // Back plays this same clip in reverse, so it is set to its start again before it plays
        // forwards. An empty clip name leaves the camera where it is.
        fx::SetClipTime(camera, clip, 0.0f, 1.0f);
        fx::PlayClip(camera, clip);
    }
    Opens();
}

void ShowUpgrades::Opens() { OpenPanel(UpgradesMain.Get()); }

void ShowCustomization::Opens() {
    // The panel of a car shown earlier may still be active, so all of them are hidden before the
    // current car's is opened. With CarIndex 2, Cars[2] and CarModsMenu[2] open.
    for (const Ref<GameObject>& panel : Cars) fx::SetActive(panel, false);
    OpenPanel(CustomizationSub.Get());
    OpenPanel(EntryFor(Cars, carManager));
    OpenPanel(EntryFor(CarModsMenu, carManager));
}

// State, DisablesCam, Clip and Opens all branch on this test and so stay in step: at index 10 the
// click stores atNoColor, leaves the camera alone and opens NoColors. Without a manager the car
// counts as paintable.
bool ShowColors::Unpaintable() const { return carManager && carManager->CarIndex == kUnpaintableCar; }

void ShowColors::Opens() { OpenPanel(Unpaintable() ? NoColors.Get() : ColorsMain.Get()); }

void ShowColorPalette::Opens() { OpenPanel(ColorPalette.Get()); }

void ModsPanelButton::Opens() { OpenPanel(KindMenu()); }

void ShowTuning::OnClick() { StartSequence("Press", Press()); }

Sequence ShowTuning::Press() {
    co_await Wait(fx::ShowPressEffect(ButtonEffect));
    // A maxed line ends the sequence after the flash but before the state is written, so Back
    // still acts on the panel that is open.
    if (Maxed && Maxed->ActiveSelf()) co_return;
    if (backButton) backButton->state = myState::atUpgradesSub;
    OpenPanel(myPopUp.Get());
    fx::SetActive(TilesMain, false);
}

SL_REGISTER(CameraPanelButton)
void CameraPanelButton::Reflect(ClassInfo<CameraPanelButton>& c) {
    // Only this base registers OnClick; the camera buttons below name their base and add just
    // their own fields.
    c.Name("CameraPanelButton")
        .Field("backButton", &CameraPanelButton::backButton)
        .Field("ButtonEffect", &CameraPanelButton::ButtonEffect)
        .Message("OnClick", &CameraPanelButton::OnClick);
}

SL_REGISTER(ShowUpgrades)
void ShowUpgrades::Reflect(ClassInfo<ShowUpgrades>& c) {
    c.Name("ShowUpgrades")
        .Base<CameraPanelButton>()
        .Field("CustomizationMain", &ShowUpgrades::CustomizationMain)
        .Field("UpgradesMain", &ShowUpgrades::UpgradesMain);
}

SL_REGISTER(ShowCustomization)
void ShowCustomization::Reflect(ClassInfo<ShowCustomization>& c) {
    using T = ShowCustomization;
    c.Name("ShowCustomization")
        .Base<CameraPanelButton>()
        .Field("CustomizationMain", &T::CustomizationMain)
        .Field("CustomizationSub", &T::CustomizationSub)
        .Field("Cars", &T::Cars)
        .Field("CarModsMenu", &T::CarModsMenu)
        .Field("carManager", &T::carManager);
}

SL_REGISTER(ShowColors)
void ShowColors::Reflect(ClassInfo<ShowColors>& c) {
    c.Name("ShowColors")
        .Base<CameraPanelButton>()
        .Field("CustomizationMain", &ShowColors::CustomizationMain)
        .Field("ColorsMain", &ShowColors::ColorsMain)
        .Field("NoColors", &ShowColors::NoColors)
        .Field("carManager", &ShowColors::carManager);
}

SL_REGISTER(ShowColorPalette)
void ShowColorPalette::Reflect(ClassInfo<ShowColorPalette>& c) {
    c.Name("ShowColorPalette")
        .Base<CameraPanelButton>()
        .Field("ColorButtons", &ShowColorPalette::ColorButtons)
        .Field("ColorPalette", &ShowColorPalette::ColorPalette)
        .Field("isRim", &ShowColorPalette::isRim);
}

SL_REGISTER(ModsPanelButton)
void ModsPanelButton::Reflect(ClassInfo<ModsPanelButton>& c) {
    c.Name("ModsPanelButton").Base<CameraPanelButton>().Field("ModsMenu", &ModsPanelButton::ModsMenu);
}

// The # operator turns the class and field names into the registered strings, so renaming either
// one also changes the name it is registered under.
#define SL_REGISTER_MODS_BUTTON(Class, MenuField)                                    \
    SL_REGISTER(Class)                                                               \
    void Class::Reflect(ClassInfo<Class>& c) {                                       \
        c.Name(#Class).Base<ModsPanelButton>().Field(#MenuField, &Class::MenuField); \
    }
SL_REGISTER_MODS_BUTTON(ShowRimMods, RimModsMain)
SL_REGISTER_MODS_BUTTON(ShowHoodMods, HoodModsMain)
SL_REGISTER_MODS_BUTTON(ShowHeadlightMods, HeadlightModsMain)
SL_REGISTER_MODS_BUTTON(ShowScoopMods, ScoopModsMain)
SL_REGISTER_MODS_BUTTON(ShowSpoilerMods, SpoilerModsMain)
SL_REGISTER_MODS_BUTTON(ShowRSpoilerMods, RSpoilerModsMain)
SL_REGISTER_MODS_BUTTON(ShowBodyKitMods, BodyKitModsMain)
#undef SL_REGISTER_MODS_BUTTON

SL_REGISTER(ShowTuning)
void ShowTuning::Reflect(ClassInfo<ShowTuning>& c) {
    using T = ShowTuning;
    // ShowTuning derives from Component directly, so it has to register backButton, ButtonEffect
    // and OnClick itself.
    c.Name("ShowTuning")
        .Field("TilesMain", &T::TilesMain)
        .Field("myPopUp", &T::myPopUp)
        .Field("Maxed", &T::Maxed)
        .Field("backButton", &T::backButton)
        .Field("ButtonEffect", &T::ButtonEffect)
        .Message("OnClick", &T::OnClick);
}

}  // namespace sl
