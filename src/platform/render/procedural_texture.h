#pragma once

#include "platform/core/math.h"
#include "platform/render/image.h"
#include "platform/render/texture.h"

#include <memory>

namespace sl::texgen {

// Pictures made in code (the game ships no art). Deterministic: the same arguments give the same
// pixels.

// Square tiles of `cells` x `cells` with lines between them (floors, garage pads).
std::shared_ptr<Image> Grid(int size, int cells, Color background, Color line, float lineWidth = 0.04f);
// Fine grey grain with a few lighter flecks (roads, car parks).
std::shared_ptr<Image> Asphalt(int size, Color base, uint32_t seed = 1);
// A building face: rows of windows, some lit (night), in a wall colour. One floor per tile row.
std::shared_ptr<Image> Facade(int width, int height, int floors, int windowsPerFloor, Color wall, Color window,
                              Color litWindow, float litShare, uint32_t seed = 1);
// A horizontal strip of blurred lights and dark gaps for moving reflections on paint.
std::shared_ptr<Image> LightStrip(int width, int height, Color dark, Color light, int lights, uint32_t seed = 1);
// A cube map of a sky gradient over the ground, for reflections.
// A soft dark patch for the ground under a car: black, opaque in the middle, fading out towards a
// rounded square's edge.
std::shared_ptr<Image> SoftShadow(int size);
std::shared_ptr<Texture> SkyCube(int size, Color top, Color horizon, Color ground);

}  // namespace sl::texgen
