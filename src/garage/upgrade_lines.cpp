/*
 * Holds the balance table of the upgrade lines and draws random offers and rating gains from it.
 * An offer depends on the line and its level; a rating gain depends on the line alone.
 */
#include "garage/upgrade_lines.h"

#include "core/profile_keys.h"
#include "platform/core/random.h"

namespace sl {
namespace {

// Rows must stay in the order of the UpgradeLine enum, because UpgradeLineInfo uses the enum value
// as the index and never compares the row's own line field.
constexpr std::array<UpgradeLineRow, 6> kLineRows{{
    {UpgradeLine::Engine, keys::kEngineLvl, UpgradeStat::TopSpeed, 5, 12, 20, 32, 33, 47},
    {UpgradeLine::Turbo, keys::kTurboLvl, UpgradeStat::TopSpeed, 6, 9, 20, 32, 34, 49},
    {UpgradeLine::Gearbox, keys::kGearLvl, UpgradeStat::Accel, 8, 11, 21, 37, 34, 49},
    {UpgradeLine::Wheel, keys::kWheelLvl, UpgradeStat::Accel, 4, 14, 20, 32, 34, 49},
    {UpgradeLine::ECU, keys::kECULvl, UpgradeStat::Nitro, 7, 12, 21, 32, 34, 54},
    {UpgradeLine::Nitro, keys::kNitroLvl, UpgradeStat::Nitro, 6, 14, 20, 32, 34, 49},
}};

// A closed range drawn with the engine's half-open one.
int Draw(int lo, int hi) { return Random::Range(lo, hi + 1); }

}  // namespace

const UpgradeLineRow& UpgradeLineInfo(UpgradeLine line) { return kLineRows[static_cast<size_t>(line)]; }

std::string_view StatKey(UpgradeStat stat) {
    switch (stat) {
        case UpgradeStat::TopSpeed:
            return keys::kTopSpeed;
        case UpgradeStat::Accel:
            return keys::kAccel;
        case UpgradeStat::Nitro:
            return keys::kNitro;
    }
    return keys::kTopSpeed;
}

// Engine at level 0 costs 1 token and gains 20 to 32; at level 1 it costs 3 and gains 33 to 47.
UpgradeOffer DrawUpgradeOffer(UpgradeLine line, int level) {
    const UpgradeLineRow& s = UpgradeLineInfo(line);
    if (level == 0) return {kFirstUpgradePrice, Draw(s.firstMin, s.firstMax)};
    return {kLaterUpgradePrice, Draw(s.laterMin, s.laterMax)};
}

int DrawRatingGain(UpgradeLine line) {
    const UpgradeLineRow& s = UpgradeLineInfo(line);
    return Draw(s.ratingMin, s.ratingMax);
}

}  // namespace sl
