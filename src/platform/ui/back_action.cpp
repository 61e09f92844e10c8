/*
 * Decides what a back press does: click the button on the same object, or invoke the wired
 * handlers. FocusNavigator picks the action and calls Run; the two functions at the end attach one
 * to an object.
 */
#include "platform/ui/back_action.h"

#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/ui/button.h"

#include <algorithm>

namespace sl {

void BackAction::AddOnBack(GameObject* targetObject, std::string operation) {
    onBack.Add(targetObject, std::move(operation),
               "the back action on \"" + (gameObject() ? gameObject()->Name() : std::string("?")) + "\"");
}

// Handlers win: once onBack holds one, the Button on the object is no longer clicked.
Button* BackAction::ClickedButton() const { return onBack.Empty() ? GetComponent<Button>() : nullptr; }

void BackAction::Run() {
    if (!IsActiveAndEnabled()) return;
    std::string source = "the back action on \"" + gameObject()->Name() + "\"";
    if (Button* b = ClickedButton()) {
        // Submit also runs the press and release handlers and shows the flash, which Click would
        // not.
        b->Submit();
        return;
    }
    onBack.Invoke(source);
}

bool BackAction::ListsKey(Key key) const {
    return std::find(extraKeys.begin(), extraKeys.end(), key) != extraKeys.end();
}

bool BackAction::ListsPadButton(PadButton button) const {
    return std::find(extraPadButtons.begin(), extraPadButtons.end(), button) != extraPadButtons.end();
}

BackAction* ui::SetBackButton(Button* button) {
    if (!button) return nullptr;
    BackAction* a = button->GetComponent<BackAction>();
    return a ? a : button->gameObject()->AddComponent<BackAction>();
}

BackAction* ui::SetBackAction(GameObject* object, std::function<void()> action) {
    if (!object) return nullptr;
    // Each call adds another BackAction, where SetBackButton reuses the one already there.
    BackAction* a = object->AddComponent<BackAction>();
    a->AddOnBack(std::move(action));
    return a;
}

SL_REGISTER(BackAction)
void BackAction::Reflect(ClassInfo<BackAction>& c) { c.Name("BackAction").Message("Run", &BackAction::Run); }

}  // namespace sl
