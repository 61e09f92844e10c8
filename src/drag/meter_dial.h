#pragma once

#include "platform/core/object.h"

namespace sl {

class Sprite;
class Transform;

// The dial both tachometers draw, the player's and the opponent's.
namespace meterdial {

// Turns the needle to `angle` degrees (it swings clockwise, so its z rotation is -angle, x and y kept)
// and fills the bar to `rest` + `fillPerDegree` × angle. A missing needle or bar is skipped.
void Show(const Ref<Transform>& needle, const Ref<Sprite>& bar, float angle, float rest, float fillPerDegree);

}  // namespace meterdial
}  // namespace sl
