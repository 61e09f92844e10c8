#pragma once

#include <memory>
#include <string>

#include "drag/drag_race_rig.h"
#include "platform/core/math.h"

namespace sl {

class GameObject;
class Material;

// Building blocks of the three drag strips' surroundings: the tarmac with its lanes, the start and
// finish lines, and the finish gantry.
namespace dragstrip {

std::shared_ptr<Material> Lit(Color c);
std::shared_ptr<Material> Glow(Color c);
GameObject* Block(const std::string& name, GameObject* parent, Vector3 at, Vector3 size, std::shared_ptr<Material> m);
// The two lanes from behind the start to past the braking zone: tarmac, edge and centre lines, the
// start line and a chequered finish line at `finishZ`.
void Lanes(GameObject* parent, float finishZ, float laneX, Color tarmac, Color lines);
// The gantry over the finish line, with its lamps.
void FinishGantry(GameObject* parent, float finishZ, Color frame, Color lamp);
// A directional light.
void Sun(Vector3 euler, Color color, float intensity);
// The scene's race on top: the objects every strip shares.
DragRace BuildRace(const std::string& sceneName, Color sky);

}  // namespace dragstrip
}  // namespace sl
