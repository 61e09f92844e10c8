#pragma once

#include "platform/render/draw_list_2d.h"

namespace sl {

// Draws the engine's status notices (StatusNotices) as small pills along the top of the canvas, over
// every widget.
void FillStatusNotices(DrawList2D& list);

}  // namespace sl
