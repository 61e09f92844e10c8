#pragma once

// Conversions between the game's math types and Bullet's, for the physics and vehicle layers only.
// Both use the same axes and the same quaternion algebra, so values map one to one.

#include "platform/core/math.h"

#include <btBulletDynamicsCommon.h>

namespace sl {

inline btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return Quaternion{q.x(), q.y(), q.z(), q.w()}.Normalized(); }
inline btTransform ToBt(Vector3 p, Quaternion q) { return btTransform(ToBt(q), ToBt(p)); }

}  // namespace sl
