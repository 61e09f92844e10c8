#pragma once

#include "platform/core/math.h"

// The look shared by every screen: dark translucent panels with thin light borders and soft shadows,
// white text, and bright accents for what the player can press.
namespace sl::ui::style {

inline constexpr Color kPanel{0.055f, 0.063f, 0.086f, 0.88f};
// Opaque: a raised card sits over other screens (pop-ups, notices), and nothing beneath may show
// through where its text is.
inline constexpr Color kPanelRaised{0.11f, 0.125f, 0.165f, 1.0f};
inline constexpr Color kBorder{1.0f, 1.0f, 1.0f, 0.12f};
inline constexpr Color kShadow{0.0f, 0.0f, 0.0f, 0.45f};
inline constexpr Color kDim{0.0f, 0.0f, 0.0f, 0.55f};  // behind pop-ups

inline constexpr Color kAccent{1.0f, 0.45f, 0.05f, 1.0f};    // orange: the main action
inline constexpr Color kAccentAlt{0.0f, 0.78f, 1.0f, 1.0f};  // cyan: secondary actions, nitro
inline constexpr Color kSuccess{0.2f, 0.86f, 0.36f, 1.0f};
inline constexpr Color kDanger{0.95f, 0.2f, 0.22f, 1.0f};
inline constexpr Color kGold{1.0f, 0.8f, 0.18f, 1.0f};

// The keyboard and gamepad focus: a white ring around the focused button in an orange glow.
inline constexpr Color kFocusRing{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color kFocusGlow{1.0f, 0.45f, 0.05f, 0.85f};

inline constexpr Color kText{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color kTextDim{0.72f, 0.76f, 0.84f, 1.0f};
inline constexpr Color kTrack{1.0f, 1.0f, 1.0f, 0.1f};  // the empty part of bars

inline constexpr float kCornerRadius = 12.0f;
inline constexpr float kButtonRadius = 10.0f;
inline constexpr float kBorderWidth = 1.5f;
inline constexpr float kShadowSize = 10.0f;

inline constexpr int kTitleSize = 40;
inline constexpr int kHeadingSize = 30;
inline constexpr int kBodySize = 22;
inline constexpr int kSmallSize = 16;

}  // namespace sl::ui::style
