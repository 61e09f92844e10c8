#pragma once

#include "platform/core/component.h"

namespace sl {

// The earnings of one race, which the finish line pays out: cash from graded shifts and avoided
// police, mod points with each of them, and copies of the win reward from the race setup.
class ScoreManager : public Component {
    SL_COMPONENT(ScoreManager)
public:
    int DriftScore = 0;  // mod points, paid into "ModPoints"
    int CopScore = 0;    // cash bonus, paid into "Money"
    int myBonus = 0;
    int GoldAmount = 0;

    void Start() override;
    // Every graded shift or avoided police car also earns 50 to 89 mod points, won or lost.
    void AddCops(int score);
};

}  // namespace sl
