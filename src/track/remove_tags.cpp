/*
 * Sets each direct child's tag to "Untagged" on Awake, leaving the object's own tag and deeper
 * descendants alone.
 */
#include "track/remove_tags.h"

#include "platform/core/game_object.h"
#include "platform/core/reflection.h"

namespace sl {

void RemoveTags::Awake() {
    for (GameObject* child : gameObject()->Children()) child->SetTag("Untagged");
}

SL_REGISTER(RemoveTags)
void RemoveTags::Reflect(ClassInfo<RemoveTags>& c) { c.Name("RemoveTags"); }

}  // namespace sl
