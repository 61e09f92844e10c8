/*
 * Draws one angle twice, as needle and as bar: with rest 0.2 and 0.003475 per degree, 100 degrees
 * turns z to -100 and fills 0.5475.
 */
#include "drag/meter_dial.h"

#include "fx/clip_control.h"
#include "platform/core/transform.h"
#include "platform/ui/sprite.h"

namespace sl::meterdial {

void Show(const Ref<Transform>& needle, const Ref<Sprite>& bar, float angle, float rest, float fillPerDegree) {
    if (needle) {
        Vector3 e = needle->localEulerAngles();
        needle->SetLocalEulerAngles({e.x, e.y, -angle});
    }
    fx::SetFill(bar, rest + fillPerDegree * angle);
}

}  // namespace sl::meterdial
