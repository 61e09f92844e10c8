#pragma once

#include "platform/core/math.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprite.h"

#include <vector>

// The polygons sprites are drawn from, in a widget's own layout space.
namespace sl::shape {

// The outline of a rectangle with rounded corners, clockwise on screen from the top-left corner's arc:
// always 4 * (segments + 1) points, so that two outlines of one segment count pair up point by point.
// The radius is clamped to half the shorter side.
std::vector<Vector2> RoundedRect(const UiRect& rect, float radius, int segments);

// The part of a convex polygon where dot(normal, p) <= offset.
std::vector<Vector2> ClipConvex(const std::vector<Vector2>& polygon, Vector2 normal, float offset);

// The part of a sprite's outline (convex, around the rectangle's centre) its fill shows. The result
// is a polygon that triangulates as a fan from its first point: for radial fills the first point is
// the centre. Empty when nothing shows.
std::vector<Vector2> FillPolygon(const std::vector<Vector2>& outline, const UiRect& rect, FillMethod method, int origin,
                                 bool clockwise, float amount);

// Area enclosed by a polygon (either winding).
float Area(const std::vector<Vector2>& polygon);

}  // namespace sl::shape
