#include "core/percentage_calculate.h"

#include "platform/core/reflection.h"

#include <string>

namespace sl {

SL_REGISTER(PercentageCalculate)
void PercentageCalculate::Reflect(ClassInfo<PercentageCalculate>& c) {
    c.Name("PercentageCalculate")
        .Field("myWayPoint", &PercentageCalculate::myWayPoint)
        .Field("Percentage", &PercentageCalculate::Percentage)
        .Field("TotalWayPoints", &PercentageCalculate::TotalWayPoints)
        .Field("PCLabel", &PercentageCalculate::PCLabel);
}

void PercentageCalculate::Update() {
    // A track without waypoints has no progress to show.
    if (TotalWayPoints <= 0) return;
    float total = static_cast<float>(TotalWayPoints);
    int percent = static_cast<int>(100.0f - (total - static_cast<float>(myWayPoint)) / total * 100.0f);
    Percentage = static_cast<float>(percent);
    // Past the end of the lap the label keeps its last text.
    if (percent <= 100 && PCLabel) PCLabel->text = std::to_string(percent);
}

}  // namespace sl
