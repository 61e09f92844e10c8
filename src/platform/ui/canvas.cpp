/*
 * Registers Canvas with reflection and exposes its sorting order by name.
 */
#include "platform/ui/canvas.h"

#include "platform/core/reflection.h"

namespace sl {

SL_REGISTER(Canvas)
void Canvas::Reflect(ClassInfo<Canvas>& c) { c.Name("Canvas").Field("sortingOrder", &Canvas::sortingOrder); }

}  // namespace sl
