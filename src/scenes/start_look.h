#pragma once

#include "platform/core/math.h"

// Colours of the start-up, loading and hub screens beyond the toolkit's shared style.
namespace sl::startlook {

inline constexpr Color kBackdrop{0.035f, 0.04f, 0.055f, 1.0f};
inline constexpr Color kStripe{1.0f, 0.45f, 0.05f, 1.0f};
inline constexpr Color kAmber{1.0f, 0.75f, 0.1f, 1.0f};
inline constexpr Color kTaskOpen{0.32f, 0.34f, 0.40f, 1.0f};
inline constexpr Color kTokens{0.35f, 0.65f, 1.0f, 1.0f};
inline constexpr Color kModPoints{0.75f, 0.45f, 1.0f, 1.0f};

}  // namespace sl::startlook
