#pragma once

#include "platform/core/component.h"

namespace sl {

// Marks the waypoints in a design view. The game has no design view, so it does nothing in play; it is
// kept on the waypoint container so the track's objects read as authored.
class DrawWaypointGizmos_Script : public Component {
    SL_COMPONENT(DrawWaypointGizmos_Script)
};

}  // namespace sl
