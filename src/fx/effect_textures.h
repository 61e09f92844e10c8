#pragma once

#include "platform/render/image.h"

#include <memory>

namespace sl {

// A sprite sheet of a flickering flame for UVAnimation: `tilesX` × `tilesY` frames of `frameSize`
// pixels, row by row from the top of the texture (v = 1), looping from the last frame back to the first. White-hot at
// the base, orange, then red and clear at the tips.
std::shared_ptr<Image> FlameSheet(int tilesX = 4, int tilesY = 4, int frameSize = 64);

// A repeating glow dash along v (white, for a tinting material): bright for `lit` of each repeat,
// dim with a faint ripple for the rest. For strips whose lights run along them (AnimatedUVs on v).
std::shared_ptr<Image> GlowDashes(float lit = 0.55f);

}  // namespace sl
