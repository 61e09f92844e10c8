/*
 * Switches panels on and off, leaving the switch-off to whatever on the panel answers
 * "ReverseAnim".
 */
#include "core/panel_anim.h"

#include "platform/core/game_object.h"

namespace sl {

void OpenPanel(GameObject* panel) {
    if (panel) panel->SetActive(true);
}

void ClosePanel(GameObject* panel) {
    // A panel hidden by its parent is still switched off itself, or it would reappear with the
    // parent.
    if (!panel || !panel->ActiveInHierarchy()) {
        if (panel) panel->SetActive(false);
        return;
    }
    if (!panel->SendMessage("ReverseAnim")) panel->SetActive(false);
}

}  // namespace sl
