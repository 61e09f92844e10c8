#pragma once

namespace sl {

class GameObject;

// Opens a panel: activates it, so that its entry animation plays as it comes on.
void OpenPanel(GameObject* panel);
// Closes a panel with its closing animation (the entry animation backwards, then the panel switches
// itself off). A panel without one closes at once.
void ClosePanel(GameObject* panel);

}  // namespace sl
