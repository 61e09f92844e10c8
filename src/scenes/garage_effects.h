#pragma once

namespace sl {

class GameObject;

// The moving touches of the garage, on the room `BuildGarageRoom` made: the polished floor's
// reflection (a mirrored camera rendering a few times a second), the flame sign on the right wall
// (a sprite sheet) and the light chase along the bay strips (scrolling textures).
void BuildGarageEffects(GameObject* room);

// The renderer layer of the reflecting floor, which its own reflection camera leaves out.
inline constexpr int kMirrorFloorLayer = 6;

}  // namespace sl
