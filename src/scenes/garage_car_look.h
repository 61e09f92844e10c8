#pragma once

#include "platform/core/math.h"
#include "platform/ui/layout.h"

#include <memory>
#include <string>

namespace sl {

struct RosterCar;
class GameObject;
struct Image;

// The look of the garage's car screens: the roster tints, the star and car pictures, and the small
// pieces every car screen repeats.
namespace carlook {

inline constexpr Color kNotFound{0.075f, 0.085f, 0.11f, 0.95f};  // no blueprints yet
inline constexpr Color kFound{0.07f, 0.13f, 0.22f, 0.96f};       // collecting, or complete
inline constexpr Color kBuilt{0.06f, 0.19f, 0.15f, 0.96f};       // in the garage
inline constexpr Color kLockedIcon{0.16f, 0.18f, 0.23f, 1.0f};
inline constexpr Color kStarOff{1.0f, 1.0f, 1.0f, 0.14f};
inline constexpr float kPanelTop = 112.0f;  // below the top bar

// A white five-pointed star, tinted by its sprite's colour.
std::shared_ptr<Image> StarImage();
// A side view of the car in its stock paint, for the car's tiles.
std::shared_ptr<Image> CarImage(const RosterCar& car);
// A colour from "RRGGBB", white when it does not parse.
Color Paint(const std::string& hex);

// The grid the car screens lay their per-car tiles in: four columns across the screen.
inline constexpr int kColumns = 4;
inline constexpr float kTileGap = 14.0f;
inline constexpr float kTileWidth = (1232.0f - kTileGap * (kColumns - 1)) / kColumns;
// The top-left corner of tile `k` of a grid of tiles `height` high.
Vector2 GridCell(size_t k, float height);
// A tile's background, which the game tints, and the button over the whole tile. The background keeps
// the game's tints, so the button tints a clear highlight of its own.
Sprite* MakeTile(GameObject* parent, const std::string& name, const ui::Place& place, Color color);
Button* MakeTileButton(GameObject* tile);

// The first object named `name` below `root` (depth first), or null.
GameObject* FindBelow(GameObject* root, const std::string& name);

// A full-screen panel under the top bar with a title and a line under it; hidden. Its entry clip
// fades it in, and closing plays it backwards.
GameObject* MakeScreen(GameObject* parent, const std::string& name, const std::string& title,
                       const std::string& subtitle);
// Gives a panel an entry clip played by its AnimSpeed.
void Animate(GameObject* panel, const std::string& clipName, bool pop);
// A small rounded badge with a caption.
Sprite* MakeBadge(ui::Parent parent, const std::string& name, const ui::Place& place, const std::string& caption,
                  Color color, Color textColor = ui::style::kText);

}  // namespace carlook
}  // namespace sl
