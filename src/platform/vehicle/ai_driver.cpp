/*
 * Drives a car on each fixed step by turning positions into throttle, brake and steering, either
 * round a closed ring of waypoints or after a chase target. When following, it moves
 * currentWaypoint on, aims at a point further along the ring and takes the lowest of the speed
 * cap, the corner limit and the traffic limit. Both modes offer their pedals to Recover before
 * sending them, and it may take over for a stuck or flipped car. The route helpers index
 * waypoints_ directly, so they rely on FollowWaypoints having refreshed the list, found at least
 * two entries and clamped the index. Car speeds are in km/h and are divided by 3.6 to work in m/s.
 */
#include "platform/vehicle/ai_driver.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/core/time.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/car_controller.h"

#include <algorithm>
#include <cmath>

namespace sl {

namespace {
constexpr float kStuckSpeed = 1.0f;  // m/s: slower than this with the pedal down counts as blocked
constexpr float kStuckSeconds = 1.5f;
constexpr float kReverseSeconds = 1.3f;
// Three attempts at backing out are made without passing a waypoint; the fourth puts the car back
// on the road.
constexpr int kTriesBeforeReset = 3;
constexpr float kFlippedSeconds = 2.0f;

// Drops the height, so distances and turns are measured on the ground plane and slopes do not
// count.
Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }
}  // namespace

SL_REGISTER(AiDriver)
void AiDriver::Reflect(ClassInfo<AiDriver>& c) {
    // The two messages can be sent by name, so a UiEvent can be bound to them.
    c.Name("AiDriver")
        .Field("reachDistance", &AiDriver::reachDistance)
        .Field("corneringGrip", &AiDriver::corneringGrip)
        .Field("brakingDecel", &AiDriver::brakingDecel)
        .Field("speedFactor", &AiDriver::speedFactor)
        .Field("currentWaypoint", &AiDriver::currentWaypoint)
        .Field("waypointsPassed", &AiDriver::waypointsPassed)
        .Field("lapsCompleted", &AiDriver::lapsCompleted)
        .Field("recoveries", &AiDriver::recoveries)
        .Field("targetSpeed", &AiDriver::targetSpeed)
        .Message("ChaseTarget", &AiDriver::ChaseTarget)
        .Message("StopChasing", &AiDriver::StopChasing);
}

// The order of the container's descendants is the order of the route. The raw pointers are for
// quick use; the refs beside them exist to notice when a waypoint is destroyed. With no container
// both lists stay empty.
void AiDriver::ReadWaypoints() {
    waypoints_.clear();
    waypointRefs_.clear();
    GameObject* container = Engine::Current().Find(waypointContainerName);
    if (!container) return;
    for (Transform* t : container->transform()->AllDescendants()) {
        waypoints_.push_back(t);
        waypointRefs_.emplace_back(t);
    }
}

const std::vector<Transform*>& AiDriver::Waypoints() {
    // An empty list counts as stale, so a container that appears later is picked up on the next
    // call. One dead waypoint is enough to read the whole route again.
    bool stale = waypoints_.empty();
    for (const auto& r : waypointRefs_)
        if (!r) stale = true;
    if (stale) ReadWaypoints();
    return waypoints_;
}

void AiDriver::Start() {
    ReadWaypoints();
    // With a route present, this replaces any currentWaypoint set before the start.
    PickNearestWaypoint();
}

void AiDriver::OnDisable() {
    // Once disabled, this component sends no more input, so it leaves neutral pedals and steering
    // behind.
    if (auto* car = GetComponent<CarController>()) car->SetDriverInput(0, 0, 0, false);
}

// Scores each waypoint by distance, plus 50 when it lies behind. One 20 m behind scores 70 and
// loses to one 60 m ahead, but a near one behind can still win if the rest are far off.
void AiDriver::PickNearestWaypoint() {
    const auto& wps = Waypoints();
    if (wps.empty()) return;
    const Vector3 p = transform()->position();
    const Vector3 fwd = Flat(transform()->forward());
    float best = 1e30f;
    int bestIndex = 0;
    for (size_t i = 0; i < wps.size(); ++i) {
        const Vector3 d = Flat(wps[i]->position() - p);
        // Prefer waypoints ahead of the car.
        const float score = d.Length() + (Vector3::Dot(d, fwd) < 0 ? 50.0f : 0.0f);
        if (score < best) {
            best = score;
            bestIndex = static_cast<int>(i);
        }
    }
    currentWaypoint = bestIndex;
}

// Walks the ring from the car's projection and returns the point `distance` further on; segmentEnd
// is the waypoint closing the segment it lies on. With waypoints at z 0, 10 and 30,
// currentWaypoint 1, the car at z 4 and a distance of 15: 6 is used up to z 10, the other 9 lead
// to z 19, and segmentEnd is 2. A distance of 0 gives the projection itself.
Vector3 AiDriver::PointAhead(Vector3 from, float distance, int& segmentEnd) const {
    const int n = static_cast<int>(waypoints_.size());
    int end = currentWaypoint;
    Vector3 cursor = from;
    // Start from the car's projection onto the segment it is on.
    const Vector3 a = waypoints_[(end - 1 + n) % n]->position();
    const Vector3 b = waypoints_[end]->position();
    const Vector3 ab = Flat(b - a);
    const float len2 = ab.SqrLength();
    // Two waypoints at the same place give no direction and would divide by zero; the walk then
    // starts at `from`.
    if (len2 > 1e-4f) {
        const float tt = std::clamp(Vector3::Dot(Flat(from - a), ab) / len2, 0.0f, 1.0f);
        cursor = a + (b - a) * tt;
    }
    float left = distance;
    // At most one pass over the ring, so a distance longer than the lap still ends.
    for (int guard = 0; guard < n; ++guard) {
        const Vector3 next = waypoints_[end]->position();
        const float seg = Flat(next - cursor).Length();
        if (seg >= left) {
            segmentEnd = end;
            return cursor + (next - cursor) * (left / std::max(seg, 1e-4f));
        }
        left -= seg;
        cursor = next;
        end = (end + 1) % n;
    }
    segmentEnd = end;
    return cursor;
}

float AiDriver::CornerSpeedLimit(Vector3 carPos, float speedMs) const {
    // The fastest speed now from which the car can still slow down for every corner within braking reach.
    const int n = static_cast<int>(waypoints_.size());
    float allowed = 1e9f;
    float dist = Flat(waypoints_[currentWaypoint]->position() - carPos).Length();
    // Braking distance to a standstill plus 40 m: at 20 m/s with a brakingDecel of 8, 400 / 16 +
    // 40 = 65 m. Corners beyond that cannot matter yet.
    const float reach = speedMs * speedMs / (2.0f * brakingDecel) + 40.0f;
    // Each waypoint's place is worked out once and handed along the window of three.
    Vector3 prev, here;
    for (int k = 0; k < n && dist < reach; ++k) {
        const int i = (currentWaypoint + k) % n;
        if (k == 0) {
            prev = waypoints_[(i - 1 + n) % n]->position();
            here = waypoints_[i]->position();
        }
        const Vector3 next = waypoints_[(i + 1) % n]->position();
        const Vector3 in = Flat(here - prev), out = Flat(next - here);
        const float lin = in.Length(), lout = out.Length();
        if (lin > 1e-3f && lout > 1e-3f) {
            // Rounding can push the quotient just past 1, where acos gives NaN.
            const float cosT = std::clamp(Vector3::Dot(in, out) / (lin * lout), -1.0f, 1.0f);
            const float turn = std::acos(cosT);
            // Below about 1.1 degrees the road counts as straight; the sine below would be close
            // to zero.
            if (turn > 0.02f) {
                // Radius of the circle on which both segments would be chords, using their mean
                // length: two 20 m segments meeting at 90 degrees give 10 / sin 45 = 14.1 m.
                const float radius = 0.5f * (lin + lout) * 0.5f / std::sin(turn * 0.5f);
                const float vCorner = std::sqrt(corneringGrip * radius);
                // Speed now that braking brings down to vCorner at the corner, from v² = vCorner²
                // + 2ad. With a corneringGrip of 10 and a radius of 14.1, vCorner² is 141; 30 m
                // before it, with a brakingDecel of 8, sqrt(141 + 480) allows 24.9 m/s.
                allowed = std::min(allowed, std::sqrt(vCorner * vCorner + 2.0f * brakingDecel * dist));
            }
        }
        dist += lout;
        prev = here;
        here = next;
    }
    return allowed;
}

float AiDriver::SteerTowards(const CarController& car, Vector3 point) const {
    const Vector3 local = car.transform()->InverseTransformPoint(point);
    // The floor on z keeps a point behind the car at almost 90 degrees to its own side, so the car
    // turns hard towards it.
    const float angle = std::atan2(local.x, std::max(local.z, 0.1f)) * kRad2Deg;
    const float lock = std::max(car.SteerLockDegrees(), 1.0f);
    // A point 15 degrees off with a 30 degree lock gives half steering.
    return std::clamp(angle / lock, -1.0f, 1.0f);
}

void AiDriver::FollowWaypoints(CarController& car, float dt) {
    const auto& wps = Waypoints();
    const int n = static_cast<int>(wps.size());
    if (n < 2) {
        // A single waypoint makes no segment, so the car just brakes.
        car.SetDriverInput(0, 1, 0);
        return;
    }
    // The index is a reflected field and the route may have been read again with fewer waypoints,
    // so it is brought back into range before use.
    currentWaypoint = std::clamp(currentWaypoint, 0, n - 1);
    const Vector3 pos = transform()->position();
    // Passed: close enough, or beyond the waypoint along the road.
    for (int guard = 0; guard < 3; ++guard) {
        const Vector3 wp = wps[currentWaypoint]->position();
        const Vector3 next = wps[(currentWaypoint + 1) % n]->position();
        const Vector3 prev = wps[(currentWaypoint - 1 + n) % n]->position();
        const Vector3 along = Flat(next - prev).Normalized();
        const bool close = Flat(wp - pos).Length() < reachDistance;
        // The distance limit matters: without it, a car far off the route could tick off waypoints
        // merely by being on their far side.
        const bool beyond = Vector3::Dot(Flat(pos - wp), along) > 0 && Flat(wp - pos).Length() < reachDistance * 4.0f;
        if (!close && !beyond) break;
        currentWaypoint = (currentWaypoint + 1) % n;
        ++waypointsPassed;
        // Index 1 means waypoint 0 has just been passed. Starting at waypoint 8 of 10, the first
        // crossing comes after 3 waypoints and does not count; the next, after 13, does.
        if (currentWaypoint == 1 && waypointsPassed >= n) ++lapsCompleted;
    }

    const float speedMs = std::max(car.speed(), 0.0f) / 3.6f;
    // The aim point moves out with speed: 16 m ahead at 20 m/s, never under 7 or over 28.
    const float lookAhead = std::clamp(5.0f + speedMs * 0.55f, 7.0f, 28.0f);
    int segEnd = currentWaypoint;
    const Vector3 aim = PointAhead(pos, lookAhead, segEnd);
    float steer = SteerTowards(car, aim);

    const float cap = car.maxSpeed * speedFactor / 3.6f;
    Vector3 aimAround = aim;
    // AvoidTraffic can only lower the limit it is given, and it moves aimAround sideways, so the
    // steering is worked out after it.
    const float allowed = AvoidTraffic(car, aimAround, std::min(cap, CornerSpeedLimit(pos, speedMs)));
    steer = SteerTowards(car, aimAround);
    targetSpeed = allowed * 3.6f;
    // Full throttle from 1.2 m/s below the limit, easing to 0.2 at the limit and to nothing 0.3
    // above it. Braking starts only past 0.5 above, which leaves a narrow band of coasting between
    // the two.
    float throttle = mathf::Clamp01((allowed - speedMs) / 1.5f + 0.2f);
    float brake = 0;
    if (speedMs > allowed + 0.5f) {
        throttle = 0;
        brake = mathf::Clamp01((speedMs - allowed) / 1.5f);
    }
    if (speedMs >= allowed) throttle = std::min(throttle, 0.3f);
    // When Recover returns true it has dealt with the car itself; sending the pedals here would
    // overwrite that.
    if (Recover(car, dt, throttle, brake, steer)) return;
    car.SetDriverInput(throttle, brake, steer);
}

float AiDriver::AvoidTraffic(const CarController& car, Vector3& aim, float allowed) const {
    const Transform& self = *transform();
    const Vector3 pos = self.position();
    const float speedMs = std::max(car.speed(), 0.0f) / 3.6f;
    const float range = 8.0f + speedMs * 1.1f;
    const int n = static_cast<int>(waypoints_.size());
    float shift = 0;
    Vector3 shiftDir = self.right();
    // How far this car is off its line now; it closes that gap over its look-ahead distance.
    int hereSeg = currentWaypoint;
    const Vector3 hereOnLine = PointAhead(pos, 0.0f, hereSeg);
    const Vector3 hereDir =
        Flat(waypoints_[hereSeg]->position() - waypoints_[(hereSeg - 1 + n) % n]->position()).Normalized();
    // Positive when the car is to the right of its line.
    const float selfLateral = Vector3::Dot(Flat(pos - hereOnLine), Vector3::Cross(Vector3::Up(), hereDir));
    const float lookAhead = std::clamp(5.0f + speedMs * 0.55f, 7.0f, 28.0f);
    const std::vector<CarController*>& cars = CarController::All();
    for (size_t i = 0; i < cars.size(); ++i) {
        CarController* other = cars[i];
        if (other == &car || !other->gameObject()->ActiveInHierarchy() || other->IsDestroying()) continue;
        const Vector3 at = other->transform()->position();
        const float dist = Flat(at - pos).Length();
        if (dist > range) continue;  // most of the traffic, before the dearer look from this car
        const Vector3 local = self.InverseTransformPoint(at);
        // Cars behind or level with this one are left out.
        if (local.z < 1.0f) continue;
        // Where this car's own line will be that far ahead, and how far the other car sits off it.
        int seg = currentWaypoint;
        const Vector3 onLine = PointAhead(pos, dist, seg);
        const Vector3 lineDir =
            Flat(waypoints_[seg]->position() - waypoints_[(seg - 1 + n) % n]->position()).Normalized();
        const Vector3 lineRight = Vector3::Cross(Vector3::Up(), lineDir);
        // The car's own offset is taken off in part, as it will have closed some of it by then. If
        // it is 2 m right of the line with a look-ahead of 16 m, a car 8 m away and 3 m right of
        // the line counts as 3 - 2 * 0.5 = 2 m.
        const float lateral =
            Vector3::Dot(Flat(at - onLine), lineRight) - selfLateral * mathf::Clamp01(1.0f - dist / lookAhead);
        if (std::fabs(lateral) > 4.6f) continue;
        // In the way or close beside it: aim to the other side, harder the closer it is.
        const float urgency = std::min((1.0f - dist / range) * 1.5f, 1.0f);
        // The shift fades to zero at 4.6 m, so a car crossing that bound causes no jump. With a
        // range of 30 m, a car 15 m away and 1.6 m to the right has urgency 0.75 and asks for 3 *
        // 0.75 = 2.25 m to the left.
        const float want = (lateral > 0 ? -1.0f : 1.0f) * (4.6f - std::fabs(lateral)) * urgency;
        // The strongest shift wins rather than a sum, and it is kept with the direction of the
        // line it was measured from.
        if (std::fabs(want) > std::fabs(shift)) {
            shift = want;
            shiftDir = lineRight;
        }
        // Still in the path: arrive no faster than it can stop behind it, then crawl round it.
        const float otherMs = std::max(other->speed(), 0.0f) / 3.6f;
        // Close by, what counts is whether it overlaps straight ahead; further on, whether it sits on the line.
        const bool inPath = dist < 12.0f ? std::fabs(local.x) < 2.1f : std::fabs(lateral) < 2.2f;
        if (inPath) {
            const float room = dist - 7.0f;
            // Plans on 70% of brakingDecel, which leaves a margin. Behind a standing car 17 m
            // away, room is 10 and a brakingDecel of 8 allows sqrt(112) = 10.6 m/s.
            const float stopIn = std::sqrt(otherMs * otherMs + 2.0f * 0.7f * brakingDecel * std::max(room, 0.0f));
            // With more than 1 m of room the limit from this car stays at 2.5 m/s or above, so the
            // driver can creep round it.
            allowed = std::min(allowed, std::max(stopIn, room > 1.0f ? 2.5f : 0.0f));
        }
    }
    aim += shiftDir * shift;
    return std::max(allowed, 0.0f);
}

// Heads straight for the target; the waypoints, corner limits and traffic avoidance play no part
// here.
void AiDriver::Chase(CarController& car, GameObject& target, float dt) {
    const Vector3 pos = transform()->position();
    Vector3 goal = target.transform()->position();
    Vector3 targetVel;
    if (auto* rb = target.GetComponent<Rigidbody>()) targetVel = rb->velocity();
    const float dist = Flat(goal - pos).Length();
    // Aim where the car will be.
    goal += targetVel * std::clamp(dist / 40.0f, 0.0f, 1.2f);
    float steer = SteerTowards(car, goal);
    const float speedMs = std::max(car.speed(), 0.0f) / 3.6f;
    const float angle = std::fabs(steer);
    float throttle = 1, brake = 0;
    float want = car.maxSpeed * speedFactor / 3.6f;
    // Close in, the speed follows the target's: 14 m/s behind one doing 10.
    if (dist < 15.0f) want = std::min(want, targetVel.Length() * 1.1f + 3.0f);
    // Near full lock at speed the car slows down to tighten its turn.
    if (angle > 0.9f && speedMs > 16.0f) want = std::min(want, 14.0f);
    targetSpeed = want * 3.6f;
    if (speedMs > want + 1.0f) {
        throttle = 0;
        brake = mathf::Clamp01((speedMs - want) / 4.0f);
    }
    if (Recover(car, dt, throttle, brake, steer)) return;
    car.SetDriverInput(throttle, brake, steer);
}

// Returns true once it has sent the car its own input or reset it, and the caller must then send
// nothing. It has to run on every step, since its timers add up dt.
bool AiDriver::Recover(CarController& car, float dt, float& throttle, float& brake, float& steer) {
    // Lying on its side or roof: back on the road after a moment.
    if (transform()->up().y < 0.3f) {
        flippedTime_ += dt;
        if (flippedTime_ > kFlippedSeconds) {
            PutBackOnRoad(car);
            flippedTime_ = 0;
            return true;
        }
    } else {
        flippedTime_ = 0;
    }
    if (reversing_) {
        reverseTime_ -= dt;
        if (reverseTime_ <= 0) reversing_ = false;
        car.SetDriverInput(0, 1, reverseSteer_);
        return true;
    }
    const float speedMs = std::fabs(car.speed()) / 3.6f;
    // Blocked: the pedal is down but the car does not move, or a car in front holds it up.
    if ((throttle > 0.5f || targetSpeed < 1.0f) && car.canControl && speedMs < kStuckSpeed) {
        stuckTime_ += dt;
    } else {
        stuckTime_ = 0;
    }
    // Passing a waypoint proves the car got free, so the count of attempts starts again.
    if (waypointsPassed != lastProgress_) {
        lastProgress_ = waypointsPassed;
        tries_ = 0;
    }
    if (stuckTime_ < kStuckSeconds) return false;
    stuckTime_ = 0;
    // With a chase target set the car is not moved back to the route; it keeps backing out however
    // many attempts it takes.
    if (++tries_ > kTriesBeforeReset && !chaseTarget) {
        PutBackOnRoad(car);
        tries_ = 0;
        return true;
    }
    // Back out with the wheels turned the other way, then drive on.
    reversing_ = true;
    reverseTime_ = kReverseSeconds;
    reverseSteer_ = steer > 0 ? -1.0f : 1.0f;
    throttle = 0;
    brake = 1;
    steer = reverseSteer_;
    car.SetDriverInput(0, 1, reverseSteer_);
    return true;
}

// Sets the car down at the waypoint before the current one, facing the current one, so no part of
// the route is skipped. With fewer than two waypoints the car's own reset is used.
void AiDriver::PutBackOnRoad(CarController& car) {
    const auto& wps = Waypoints();
    ++recoveries;
    reversing_ = false;
    if (wps.size() < 2) {
        car.ResetCar();
        return;
    }
    const int n = static_cast<int>(wps.size());
    const int from = (currentWaypoint - 1 + n) % n;
    const Vector3 a = wps[from]->position();
    const Vector3 b = wps[currentWaypoint]->position();
    Vector3 dir = Flat(b - a);
    // Waypoints at the same place give no direction, so the car's present heading is used.
    if (dir.SqrLength() < 1e-4f) dir = Flat(transform()->forward());
    car.ResetTo(a + Vector3{0, 0.3f, 0}, Quaternion::LookRotation(dir.Normalized()));
}

void AiDriver::FixedUpdate() {
    auto* car = GetComponent<CarController>();
    if (!car) return;
    const float dt = Time::deltaTime;
    // Tested on every step: when the target is gone or inactive, the car goes back to following
    // from currentWaypoint.
    if (GameObject* target = chaseTarget.Get(); target && target->ActiveInHierarchy())
        Chase(*car, *target, dt);
    else
        FollowWaypoints(*car, dt);
}

}  // namespace sl
