#pragma once

#include "menus/back_button.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/sequence.h"

#include <string>
#include <vector>

namespace sl {

class CarManager;

// The customization screen's buttons that move the garage camera: each flashes its press effect,
// hides the panel it sits on, writes its state, moves the camera to what the next panel works on
// and opens that panel. Back plays the same clip backwards.
class CameraPanelButton : public Component {
    SL_COMPONENT(CameraPanelButton)
public:
    Ref<BackButton> backButton;
    Ref<GameObject> ButtonEffect;

    void OnClick();

protected:
    virtual GameObject* Hides() const = 0;
    virtual myState State() const = 0;
    virtual bool DisablesCam() const { return false; }
    virtual std::string Clip() const = 0;  // none when empty
    virtual void Opens() = 0;

private:
    Sequence Press();
};

class ShowUpgrades : public CameraPanelButton {
    SL_COMPONENT(ShowUpgrades)
public:
    Ref<GameObject> CustomizationMain, UpgradesMain;

protected:
    GameObject* Hides() const override { return CustomizationMain.Get(); }
    myState State() const override { return myState::atUpgrades; }
    bool DisablesCam() const override { return true; }
    std::string Clip() const override { return "CamToUpgrades"; }
    void Opens() override;
};

// The mods button: the mods screen with the displayed car's own part menus.
class ShowCustomization : public CameraPanelButton {
    SL_COMPONENT(ShowCustomization)
public:
    Ref<GameObject> CustomizationMain, CustomizationSub;
    std::vector<Ref<GameObject>> Cars;         // the cars' parts panels, by car index
    std::vector<Ref<GameObject>> CarModsMenu;  // the cars' mods menus, by car index
    Ref<CarManager> carManager;

protected:
    GameObject* Hides() const override { return CustomizationMain.Get(); }
    myState State() const override { return myState::atCustomizationSub; }
    bool DisablesCam() const override { return true; }
    std::string Clip() const override { return "CamToMods"; }
    void Opens() override;
};

// The paint button; the car at index 10 has no paint shop and gets the notice instead.
class ShowColors : public CameraPanelButton {
    SL_COMPONENT(ShowColors)
public:
    static constexpr int kUnpaintableCar = 10;
    Ref<GameObject> CustomizationMain, ColorsMain, NoColors;
    Ref<CarManager> carManager;

protected:
    GameObject* Hides() const override { return CustomizationMain.Get(); }
    myState State() const override { return Unpaintable() ? myState::atNoColor : myState::atColorType; }
    bool DisablesCam() const override { return !Unpaintable(); }
    std::string Clip() const override { return Unpaintable() ? "" : "CamToPaint"; }
    void Opens() override;

private:
    bool Unpaintable() const;
};

class ShowColorPalette : public CameraPanelButton {
    SL_COMPONENT(ShowColorPalette)
public:
    Ref<GameObject> ColorButtons, ColorPalette;
    bool isRim = false;

protected:
    GameObject* Hides() const override { return ColorButtons.Get(); }
    myState State() const override { return isRim ? myState::atRimPaint : myState::atBodyPaint; }
    std::string Clip() const override { return isRim ? "CamToRimPaint" : "CamToBodyPaint"; }
    void Opens() override;
};

// A mods button of one part kind: hides the mods menu and opens the kind's menu.
class ModsPanelButton : public CameraPanelButton {
    SL_COMPONENT(ModsPanelButton)
public:
    Ref<GameObject> ModsMenu;

protected:
    GameObject* Hides() const override { return ModsMenu.Get(); }
    void Opens() override;
    virtual GameObject* KindMenu() const = 0;
};

#define SL_MODS_BUTTON(Class, MenuField, StateValue, ClipName)            \
    class Class : public ModsPanelButton {                                \
        SL_COMPONENT(Class)                                               \
    public:                                                               \
        Ref<GameObject> MenuField;                                        \
                                                                          \
    protected:                                                            \
        myState State() const override { return myState::StateValue; }    \
        std::string Clip() const override { return ClipName; }            \
        GameObject* KindMenu() const override { return MenuField.Get(); } \
    };

SL_MODS_BUTTON(ShowRimMods, RimModsMain, atRimMods, "CamToRimMods")
SL_MODS_BUTTON(ShowHoodMods, HoodModsMain, atHoodMods, "CamToHoodMods")
SL_MODS_BUTTON(ShowHeadlightMods, HeadlightModsMain, atHeadlightMods, "CamToHeadlightMods")
SL_MODS_BUTTON(ShowScoopMods, ScoopModsMain, atScoopMods, "CamToScoopMods")
SL_MODS_BUTTON(ShowSpoilerMods, SpoilerModsMain, atSpoilerMods, "CamToSpoilerMods")
SL_MODS_BUTTON(ShowRSpoilerMods, RSpoilerModsMain, atRSpoilerMods, "CamToRSpoilerMods")
SL_MODS_BUTTON(ShowBodyKitMods, BodyKitModsMain, atBodyKitMods, "CamToBodyKitMods")
#undef SL_MODS_BUTTON

// A tile of the upgrade screen: opens its line's purchase pop-up unless the line is maxed.
class ShowTuning : public Component {
    SL_COMPONENT(ShowTuning)
public:
    Ref<GameObject> TilesMain, myPopUp, Maxed;
    Ref<BackButton> backButton;
    Ref<GameObject> ButtonEffect;

    void OnClick();

private:
    Sequence Press();
};

}  // namespace sl
