/*
 * Turns its object by speed times frame time, so the spin rate does not depend on the frame rate.
 */
#include "fx/rotate.h"

#include "platform/core/reflection.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace sl {

void Rotate::Update() { transform()->Rotate(Vector3{0, 0, rotateZSpeed * Time::deltaTime}); }

SL_REGISTER(Rotate)
void Rotate::Reflect(ClassInfo<Rotate>& c) { c.Name("Rotate").Field("rotateZSpeed", &Rotate::rotateZSpeed); }

}  // namespace sl
