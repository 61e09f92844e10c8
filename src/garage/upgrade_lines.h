#pragma once

#include <array>
#include <string_view>

namespace sl {

// The six performance lines a built car can buy, each twice, with tokens. Every range is inclusive.
enum class UpgradeLine { Engine, Turbo, Gearbox, Wheel, ECU, Nitro };
enum class UpgradeStat { TopSpeed, Accel, Nitro };

struct UpgradeLineRow {
    UpgradeLine line;
    std::string_view levelKey;  // car name + this: the line's level, 0 to 2
    UpgradeStat stat;           // the displayed stat a purchase raises
    int ratingMin, ratingMax;   // rating gain of a purchase
    int firstMin, firstMax;     // stat gain offered at level 0
    int laterMin, laterMax;     // stat gain offered at levels 1 and 2
};

inline constexpr int kUpgradeMaxLevel = 2;
inline constexpr int kFirstUpgradePrice = 1;  // tokens at level 0
inline constexpr int kLaterUpgradePrice = 3;  // tokens after that
inline constexpr int kMaxCarStars = 5;

const UpgradeLineRow& UpgradeLineInfo(UpgradeLine line);
inline constexpr std::array<UpgradeLine, 6> kUpgradeLines{UpgradeLine::Engine, UpgradeLine::Turbo, UpgradeLine::Gearbox,
                                                          UpgradeLine::Wheel,  UpgradeLine::ECU,   UpgradeLine::Nitro};

// The level field of a line on a component that keeps all six (the upgrade screen and its pop-ups).
template <class T>
int& LevelField(T& c, UpgradeLine line) {
    switch (line) {
        case UpgradeLine::Engine:
            return c.EngineLvl;
        case UpgradeLine::Turbo:
            return c.TurboLvl;
        case UpgradeLine::Gearbox:
            return c.GearLvl;
        case UpgradeLine::Wheel:
            return c.WheelLvl;
        case UpgradeLine::ECU:
            return c.ECULvl;
        case UpgradeLine::Nitro:
            return c.NitroLvl;
    }
    return c.EngineLvl;
}

// The stat's stored key suffix: "TopSpeed", "Accel", "Nitro".
std::string_view StatKey(UpgradeStat stat);

// The offer at a level: its price and a stat gain drawn from the matching range.
struct UpgradeOffer {
    int price = 0;
    int gain = 0;
};
UpgradeOffer DrawUpgradeOffer(UpgradeLine line, int level);
int DrawRatingGain(UpgradeLine line);

}  // namespace sl
