#pragma once

#include "platform/core/math.h"
#include "platform/core/mesh_data.h"

#include <vector>

namespace sl {

// The shape of a car body, everything the body generator reads. Sizes in metres, shares of the
// car's length where stated. The body is lofted from cross-sections along its length: nose, bonnet,
// windscreen, roof, back window, deck and tail, with arches cut round the wheels.
struct CarBodyShape {
    float length = 4.3f;
    float width = 1.85f;
    float height = 1.3f;  // the roof's height above the ground
    float wheelRadius = 0.34f;
    float wheelBase = 0.62f;   // share of the length between the axles
    float axleShift = 0.0f;    // how far the axles sit ahead of the middle
    float noseHeight = 0.66f;  // the top of the nose at the very front
    float hood = 0.3f;         // share of the length from the nose to the windscreen's foot
    float rake = 1.6f;         // the windscreen's run along the car per metre of glass height
    float roof = 0.26f;        // share of the length of the roof
    float rearRake = 1.1f;     // the back window's run per metre of glass height
    float deckHeight = 0.0f;   // the top of the tail (0: the belt line)
    float belt = 0.56f;        // where the glass starts, as a share from the sills to the roof
    float tumblehome = 0.78f;  // the glasshouse's width at the roof, as a share of its foot
    float flare = 0.0f;        // how far the wheel arches stand out of the flanks
    float noseRound = 0.32f;   // the radius of the nose's and tail's corners seen from above
    bool bed = false;          // a pickup's open load bed behind the cab
};

// The lines of a built body that its lamps and fitted parts are placed against.
struct CarBodyLines {
    float clearance = 0;         // the sills' height above the ground
    float beltY = 0;             // the top of the doors
    float cowlZ = 0, cowlY = 0;  // the windscreen's foot
    float roofFrontZ = 0, roofBackZ = 0, roofY = 0, roofHalfWidth = 0;
    float deckFrontZ = 0, deckFrontY = 0;  // the back window's foot
    float noseY = 0, tailY = 0;
    float frontZ = 0, rearZ = 0;
    float frontAxleZ = 0, rearAxleZ = 0;
    float tyreWidth = 0;
    float halfWidthAt(float z) const;  // the flank's half width at a point along the car
    float topAt(float z) const;        // the top of the body (below the glass) at a point along the car
    CarBodyShape shape;
};

// The meshes of a body in the car's frame (wheels on the ground at y = 0, facing +z): the painted
// skin (with its roof and pillars), the tinted glasshouse, the dark parts (wheel wells, underside,
// door lines), and the red tail-light clusters. Depends only on the shape, so a caller can keep the
// result for every car built from the same shape.
struct CarBodyMeshes {
    MeshData paint, glass, trim, taillights;
    CarBodyLines lines;
};

CarBodyMeshes BuildCarBody(const CarBodyShape& shape);
// The same body's lines alone, without building its meshes.
CarBodyLines BodyLines(const CarBodyShape& shape);

}  // namespace sl
