#pragma once

#include "platform/core/object.h"

namespace sl {

class GameObject;

// How the car screens reach the garage menu's pieces that live with the menus: the Back button's
// state machine ("BackButton": `state`, `Clickable`) and the pop-ups' OK button ("PopupOkay":
// `BackMenu`). The menus build on the car screens, so the car screens write those fields by name on the
// objects that carry them; a missing object or component is left alone.
namespace menu_link {

// The menu states the car screens open, as numbered in the Back button's enumeration.
inline constexpr int kAtStory = 1;
inline constexpr int kAtCustomizationMain = 4;
inline constexpr int kAtUpgrades = 17;
inline constexpr int kAtCarSelection = 22;

void SetState(const Ref<GameObject>& backButton, int state);
void SetClickable(const Ref<GameObject>& backButton, bool clickable);
// Points a pop-up's OK button (the object carrying its PopupOkay) at the panel it returns to.
void SetBackMenu(const Ref<GameObject>& popupButton, const Ref<GameObject>& backMenu);

// The main camera's clip from its start (normalized time 0, speed 1), and a message to the camera.
void PlayCameraClip(const char* clip);
void SendToCamera(const char* message);

}  // namespace menu_link
}  // namespace sl
