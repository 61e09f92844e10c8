#pragma once

#include "platform/render/image.h"

#include <memory>

namespace sl {

// The game's icon, drawn in code: a coupe in the house orange seen from ahead and to the left, on a
// dark rounded tile under a row of shift lights. `size` is the side in pixels (16 to 1024).
std::shared_ptr<Image> DrawGameIcon(int size);

}  // namespace sl
