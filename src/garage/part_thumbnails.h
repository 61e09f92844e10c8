#pragma once

#include "garage/part_kind.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

#include <memory>

namespace sl {

class CarCustomizationData;
class Sprite;
class Label;
struct Image;

// A picture of one design of a car's part, drawn from the model's own meshes (its paint in a neutral
// primer, so the picture holds whatever the car is painted): rims from the side, bonnets, the
// right-hand lamp and scoops from the front, spoilers from behind, a body kit's pieces picked out on
// the car's dark silhouette. Drawn once per car, kind and design and kept for the rest of the run;
// null for a design with nothing to draw (no spoiler).
std::shared_ptr<Image> PartThumbnail(const CarCustomizationData& car, PartKind kind, int index);

// A mod shop tile's picture: fills its sprite the first time the tile shows, and shows its stand-in
// label (the design's number) only when the design has nothing to draw.
class PartThumbnailIcon : public Component {
    SL_COMPONENT(PartThumbnailIcon)
public:
    Ref<CarCustomizationData> car;
    PartKind kind = PartKind::Rim;
    int index = 0;
    Ref<Sprite> picture;
    Ref<Label> standIn;

    void OnEnable() override;

private:
    bool drawn_ = false;
};

}  // namespace sl
