/*
 * Registers the component under its name, with no fields or messages.
 */
#include "track/draw_waypoint_gizmos_script.h"

#include "platform/core/reflection.h"

namespace sl {

SL_REGISTER(DrawWaypointGizmos_Script)
void DrawWaypointGizmos_Script::Reflect(ClassInfo<DrawWaypointGizmos_Script>& c) {
    c.Name("DrawWaypointGizmos_Script");
}

}  // namespace sl
