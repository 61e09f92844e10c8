#pragma once

#include <array>
#include <limits>

// Where the tachometers' needles rest and where the shift bands lie. The player's meter grades by these
// bands, the opponent's meter rests and tops out by these values, and the dial paints its marks from
// them, so what the player aims at is what is judged.
namespace sl::shiftbands {

enum class Grade { None = -1, Early = 0, Perfect = 1, Late = 2 };

// A band holds the meter values strictly between its edges; a value on an edge belongs to no band.
struct Band {
    Grade grade;
    float lower;
    float upper;
    bool Contains(float v) const { return v > lower && v < upper; }
};

struct BandSet {
    std::array<Band, 3> bands;  // early, perfect, late
    float paintedTop;           // where the dial's marks of the late band end
};

inline constexpr float kOpen = std::numeric_limits<float>::infinity();

// Before the launch.
inline constexpr BandSet kLaunch{
    {{{Grade::Early, 0.513f, 0.535f}, {Grade::Perfect, 0.535f, 0.574f}, {Grade::Late, 0.574f, kOpen}}}, 0.6f};
// After the launch. The sliver from 0.731 to 0.7314 belongs to no band.
inline constexpr BandSet kShift{
    {{{Grade::Early, 0.662f, 0.731f}, {Grade::Perfect, 0.7314f, 0.76f}, {Grade::Late, 0.76f, kOpen}}}, 0.79f};

inline constexpr float kPlayerRest = 0.2f;     // the player's meter value at needle angle 0
inline constexpr float kOpponentRest = 0.25f;  // the opponent's
inline constexpr float kLimiter = 0.786f;      // above this the rev limiter bounces the needle
inline constexpr float kTop = 0.79f;           // the needle rises no further
inline constexpr float kFillPerDegree = 0.003475f;
inline constexpr float kDialSweep = 170.0f;  // degrees of needle from rest to the end of the dial's face

inline const BandSet& For(bool launched) { return launched ? kShift : kLaunch; }

inline Grade GradeAt(float v, bool launched) {
    for (const Band& b : For(launched).bands)
        if (b.Contains(v)) return b.grade;
    return Grade::None;
}

// The needle angle at which a meter resting at `rest` shows the value `v`, and back.
inline float AngleOf(float v, float rest = kPlayerRest) { return (v - rest) / kFillPerDegree; }
inline float ValueAt(float angle, float rest = kPlayerRest) { return rest + kFillPerDegree * angle; }

}  // namespace sl::shiftbands
