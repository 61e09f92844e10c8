#pragma once

#include "drag/time_slip.h"

#include <string>
#include <vector>

namespace sl {

// Where time slips are kept: the last ten per car, newest first, and the best quarter mile per car and
// strip. Both live in the profile (see the key catalogue).
namespace slipbook {

inline constexpr size_t kKept = 10;

// Keeps a finished slip. `replacesLatest` puts it in place of the newest one kept (the same run, once
// the rival's time at the line is known) instead of in front of it.
void Keep(const TimeSlip& slip, bool replacesLatest = false);
// The car's kept slips, newest first; slips that cannot be read are left out.
std::vector<TimeSlip> SlipsOf(const std::string& car);
// The best quarter-mile elapsed time of this car on this strip, or -1 before the first.
float BestQuarter(const std::string& car, const std::string& strip);

}  // namespace slipbook
}  // namespace sl
