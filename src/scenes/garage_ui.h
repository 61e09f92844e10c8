#pragma once

#include "platform/ui/layout.h"

#include <string>

namespace sl {

class BackButton;
struct GarageRefs;

// The garage's screen pieces, in the house style.
namespace garageui {

// A panel that slides and fades in each time it is opened and plays that backwards to close
// (hidden until opened).
GameObject* AnimatedPanel(ui::Parent parent, const std::string& name, const ui::Place& place);
// A card with a heading (and an optional line under it) at its top.
Sprite* Card(ui::Parent parent, const std::string& name, const ui::Place& place, const std::string& title,
             const std::string& subtitle = "");
// A wide menu button with a caption, a line under it and an accent bar.
Button* MenuTile(ui::Parent parent, const std::string& name, const ui::Place& place, const std::string& caption,
                 const std::string& line, Color accent);
// A pop-up over a dimmed screen: the blocker object (returned, hidden) holds the card.
GameObject* PopUp(ui::Parent parent, const std::string& name, float width, float height, const std::string& title,
                  Sprite** card);

}  // namespace garageui
}  // namespace sl
