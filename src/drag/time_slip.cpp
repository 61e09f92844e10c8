#include "drag/time_slip.h"

#include "drag/drag_motion.h"
#include "platform/core/content.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace sl {
namespace {

// A cause has to cost at least this much to be named; below it the run was clean.
constexpr float kWorthNaming = 0.05f;

Json GradeToJson(const TimeSlip::Grade& g) {
    return Json{{"from", g.fromGear},
                {"to", g.toGear},
                {"grade", static_cast<int>(g.grade)},
                {"rpm", g.rpm},
                {"at", g.at},
                {"rate", g.rate},
                {"perfect", g.perfectRate},
                {"climbTime", g.climbTime},
                {"speedIn", g.speedIn},
                {"speedOut", g.speedOut}};
}

TimeSlip::Grade GradeFromJson(const Json& j) {
    TimeSlip::Grade g;
    g.fromGear = j.at("from").get<int>();
    g.toGear = j.at("to").get<int>();
    int grade = j.at("grade").get<int>();
    g.grade = grade >= 0 && grade <= 2 ? static_cast<shiftbands::Grade>(grade) : shiftbands::Grade::None;
    g.rpm = j.at("rpm").get<int>();
    g.at = j.at("at").get<float>();
    g.rate = j.at("rate").get<float>();
    g.perfectRate = j.at("perfect").get<float>();
    g.climbTime = j.at("climbTime").get<float>();
    g.speedIn = j.at("speedIn").get<float>();
    g.speedOut = j.at("speedOut").get<float>();
    return g;
}

// The time a grade cost against a perfect one. The speed grows by the rate every step it grows, so the
// speed the car built in that gear (from speedIn to speedOut over climbTime) would have come in
// rate / perfect of the time, and the car would have run at the higher speed for the rest: half the
// climb times the time saved is the ground lost, which at the speed reached is the time lost.
float GradeCost(const TimeSlip::Grade& g) {
    if (g.grade == shiftbands::Grade::Perfect || g.rate <= 0 || g.perfectRate <= g.rate || g.speedOut <= 0) return 0;
    float saved = g.climbTime * (1 - g.rate / g.perfectRate);
    float climb = std::max(0.0f, g.speedOut - g.speedIn);
    return climb * saved * 0.5f / g.speedOut;
}

// The nitro burns from `factor` down to 1 at `burn` a second; over that burn the car climbs as if it
// had had (factor - 1)^2 / (2 burn) seconds more at its rate.
float NitroWorth(const TimeSlip& s) {
    if (s.nitroFactor <= 1 || s.nitroBurn <= 0) return 0;
    float extra = s.nitroFactor - 1;
    return extra * extra / (2 * s.nitroBurn);
}

std::string Fixed(float v, int decimals) { return SlipNumber(v, decimals); }

}  // namespace

std::string SlipNumber(float v, int decimals) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, static_cast<double>(v));
    return buf;
}

std::string SlipToText(const TimeSlip& s) {
    Json grades = Json::array();
    for (const auto& g : s.grades) grades.push_back(GradeToJson(g));
    Json trace = Json::array();
    for (const auto& p : s.trace) trace.push_back(Json::array({p.at, p.rpm, p.speed}));
    Json j{{"car", s.car},
           {"strip", s.strip},
           {"length", s.stripLength},
           {"reaction", s.reaction},
           {"60ft", s.sixtyFoot},
           {"330ft", s.threeThirty},
           {"eighth", s.eighth},
           {"quarter", s.quarter},
           {"eighthSpeed", s.eighthSpeed},
           {"trap", s.trapSpeed},
           {"grades", grades},
           {"nitroGear", s.nitroGear},
           {"nitroAt", s.nitroAt},
           {"nitroFactor", s.nitroFactor},
           {"nitroBurn", s.nitroBurn},
           {"finished", s.finished},
           {"won", s.won},
           {"marginTime", s.marginTime},
           {"marginDistance", s.marginDistance},
           {"trace", trace}};
    return j.dump();
}

std::optional<TimeSlip> SlipFromText(const std::string& text) {
    std::string error;
    if (!CheckJsonText(text, kMaxJsonDepth, error)) return std::nullopt;
    try {
        Json j = Json::parse(text);
        TimeSlip s;
        s.car = j.at("car").get<std::string>();
        s.strip = j.at("strip").get<std::string>();
        s.stripLength = j.at("length").get<float>();
        s.reaction = j.at("reaction").get<float>();
        s.sixtyFoot = j.at("60ft").get<float>();
        s.threeThirty = j.at("330ft").get<float>();
        s.eighth = j.at("eighth").get<float>();
        s.quarter = j.at("quarter").get<float>();
        s.eighthSpeed = j.at("eighthSpeed").get<float>();
        s.trapSpeed = j.at("trap").get<float>();
        for (const Json& g : j.at("grades")) s.grades.push_back(GradeFromJson(g));
        s.nitroGear = j.at("nitroGear").get<int>();
        s.nitroAt = j.at("nitroAt").get<float>();
        s.nitroFactor = j.at("nitroFactor").get<float>();
        s.nitroBurn = j.at("nitroBurn").get<float>();
        s.finished = j.at("finished").get<bool>();
        s.won = j.at("won").get<bool>();
        s.marginTime = j.at("marginTime").get<float>();
        s.marginDistance = j.at("marginDistance").get<float>();
        for (const Json& p : j.at("trace"))
            s.trace.push_back({p.at(0).get<float>(), p.at(1).get<int>(), p.at(2).get<float>()});
        return s;
    } catch (const Json::exception&) {
        return std::nullopt;
    }
}

std::string WhyILost(const TimeSlip& s) {
    if (!s.finished || s.won) return {};
    std::string cause;
    float worst = kWorthNaming;
    auto consider = [&](float cost, std::string text) {
        if (cost > worst) {
            worst = cost;
            cause = std::move(text);
        }
    };
    // Even a launch at the green holds the car for its gear change; only the wait beyond that is lost.
    consider(s.reaction - dragmotion::kGearChangeSeconds, "late launch: " + Fixed(s.reaction, 2) + " s reaction");
    for (const auto& g : s.grades) {
        float cost = GradeCost(g);
        std::string word = g.grade == shiftbands::Grade::Early ? "early" : "late";
        if (g.fromGear == 0)
            consider(cost, word + " launch cost " + Fixed(cost, 1) + " s");
        else
            consider(cost, word + " shift " + std::to_string(g.fromGear) + "\u2192" + std::to_string(g.toGear) +
                               " cost " + Fixed(cost, 1) + " s");
    }
    if (s.nitroGear == 0) {
        float worth = NitroWorth(s);
        consider(worth, "no nitro: worth " + Fixed(worth, 1) + " s");
    }
    if (cause.empty()) cause = "a clean run: the rival's car was " + Fixed(-s.marginTime, 2) + " s quicker";
    return cause;
}

std::string SlipSeconds(float seconds) { return seconds < 0 ? "-" : Fixed(seconds, 3); }

std::string SlipSpeed(float metresPerSecond, bool miles) {
    if (metresPerSecond < 0) return "-";
    float v = metresPerSecond * (miles ? 2.23694f : 3.6f);
    return std::to_string(static_cast<int>(std::lround(v))) + (miles ? " mph" : " km/h");
}

const char* GradeWord(shiftbands::Grade grade) {
    switch (grade) {
        case shiftbands::Grade::Early:
            return "EARLY";
        case shiftbands::Grade::Perfect:
            return "PERFECT";
        case shiftbands::Grade::Late:
            return "LATE";
        default:
            return "NO GRADE";
    }
}

}  // namespace sl
