#pragma once

#include "platform/core/component.h"
#include "platform/input/input.h"
#include "platform/ui/ui_event.h"

#include <functional>
#include <string>
#include <vector>

namespace sl {

class Button;

// What Escape (also Android's back button) and pad B do on a screen: go Back, or close the pop-up on
// top. A screen declares it by putting a BackAction on an object:
// - on a Button's object with no handlers of its own, Escape clicks that button (a Back or CLOSE
//   button); it counts only while the button could be pressed and is topmost at its centre;
// - with handlers, on an object of the UI, it counts while nothing from outside that object's tree
//   covers the centre of its rectangle (a screen's Back is out of reach behind a modal pop-up);
// - with handlers, on an object outside the UI (a race's controller), it always counts, below every
//   action of the UI.
// One press runs one action: the one drawn last among those that count (canvas sort order first). A
// key of `extraKeys` (or a pad button of `extraPadButtons`) runs that same topmost action, and only
// when the action lists the key: a race's pause action can take P and Start as well.
class BackAction : public Component {
    SL_COMPONENT(BackAction)
public:
    UiEvent onBack;
    std::vector<Key> extraKeys;
    std::vector<PadButton> extraPadButtons;

    void AddOnBack(std::function<void()> callback) { onBack.Add(std::move(callback)); }
    // Wiring is checked at once (see UiEvent::Add).
    void AddOnBack(GameObject* targetObject, std::string operation);

    // The button this action clicks (none: it runs its handlers).
    Button* ClickedButton() const;
    // Runs the action as Escape would.
    void Run();
    bool ListsKey(Key key) const;
    bool ListsPadButton(PadButton button) const;
};

namespace ui {
// Escape / pad B click this button (a screen's Back button, a pop-up's CLOSE).
BackAction* SetBackButton(Button* button);
// Escape / pad B run `action` while `object` (and what is on it) is on top.
BackAction* SetBackAction(GameObject* object, std::function<void()> action);
}  // namespace ui

}  // namespace sl
