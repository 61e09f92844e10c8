/*
 * Builds each start-screen widget as a bare object with the given name, under the given parent
 * where there is one. Rectangles, colours, captions and click targets are not applied. Text and
 * Bar return an empty Ref, so callers must test it before use.
 */
#include "scenes/start_widgets.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace sl::startui {

GameObject* Canvas(const std::string& name) { return GameObject::Create(name); }

GameObject* Panel(const std::string& name, GameObject* parent, Box, Color) { return GameObject::Create(name, parent); }

Ref<Label> Text(const std::string& name, GameObject* parent, Box, const std::string&, int, Color, Align) {
    GameObject::Create(name, parent);
    return {};
}

GameObject* ActionButton(const std::string& name, GameObject* parent, Box, const std::string&, Component*,
                         const std::string&, bool) {
    return GameObject::Create(name, parent);
}

Ref<ProgressBar> Bar(const std::string& name, GameObject* parent, Box) {
    GameObject::Create(name, parent);
    return {};
}

GameObject* Blocker(const std::string& name, GameObject* parent) { return GameObject::Create(name, parent); }

}  // namespace sl::startui
