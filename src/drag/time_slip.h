#pragma once

#include "drag/shift_bands.h"

#include <optional>
#include <string>
#include <vector>

namespace sl {

// What a drag run's printed slip says, taken from the car's own motion. Elapsed times count from the
// moment the car moves (the reaction is apart from them, as on a real strip); the margin at the line
// counts from the green, reaction included. Times in seconds, distances in metres, speeds in m/s,
// revs in rpm (the tachometer's value x 10000). A figure the run never reached is negative.
struct TimeSlip {
    // The distances of the splits.
    static constexpr float kSixtyFoot = 18.288f;
    static constexpr float kThreeThirty = 100.584f;
    static constexpr float kEighth = 201.168f;
    static constexpr float kQuarter = 402.336f;

    // One graded launch (gear 0 to 1) or upshift: its grade, the revs it was made at, when (seconds
    // from the green), the rate the car took from it and the rate a perfect grade would have given,
    // how long the car then spent building speed in that gear (its speed stops growing at the gear's
    // cap and while a gear change holds it), and its road speed at the grade and when the next one came.
    struct Grade {
        int fromGear = 0;
        int toGear = 1;
        shiftbands::Grade grade = shiftbands::Grade::None;
        int rpm = 0;
        float at = 0;
        float rate = 0;
        float perfectRate = 0;
        float climbTime = 0;
        float speedIn = 0;
        float speedOut = 0;
    };
    // The trace: one point every `kTraceStep` seconds from the green.
    struct Sample {
        float at = 0;
        int rpm = 0;
        float speed = 0;
    };
    static constexpr float kTraceStep = 0.1f;

    std::string car;
    std::string strip;
    float stripLength = kQuarter;  // where this strip's finish line lies from the start
    float reaction = -1;
    float sixtyFoot = -1;
    float threeThirty = -1;
    float eighth = -1;
    float quarter = -1;  // at the finish line
    float eighthSpeed = -1;
    float trapSpeed = -1;
    std::vector<Grade> grades;  // the launch first when it was graded
    int nitroGear = 0;          // 0: the nitro was not used
    float nitroAt = -1;
    float nitroFactor = 1;  // what the car's nitro would have multiplied its rate by, at first
    float nitroBurn = 0;    // how fast that factor burns down to 1, per second
    bool finished = false;
    bool won = false;
    float marginTime = 0;      // rival's time at the line minus the player's: positive when ahead
    float marginDistance = 0;  // how far the car that lost still had to go when the other crossed
    std::vector<Sample> trace;

    // Reaction plus elapsed time: when the car crossed the line, counted from the green.
    float AtLine() const { return quarter < 0 ? -1 : reaction + quarter; }
};

// The stored form, a small JSON object, and back. A text that is not a slip gives nothing.
std::string SlipToText(const TimeSlip& slip);
std::optional<TimeSlip> SlipFromText(const std::string& text);

// Why a lost run was lost: the one cause that cost the most, with its figure ("late launch: 0.41 s
// reaction", "early shift 2-3 cost 0.6 s", "no nitro: worth 0.4 s"). Empty for a won or unfinished run.
std::string WhyILost(const TimeSlip& slip);

// A figure with this many decimals ("0.41").
std::string SlipNumber(float value, int decimals);
// Seconds with three decimals ("9.874"), "-" for a figure never reached.
std::string SlipSeconds(float seconds);
// A speed in km/h or mph, whole ("187 km/h").
std::string SlipSpeed(float metresPerSecond, bool miles);
// "PERFECT", "EARLY", "LATE", "NO GRADE".
const char* GradeWord(shiftbands::Grade grade);

}  // namespace sl
