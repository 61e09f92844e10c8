/*
 * Draws the car and star pictures in code and makes the tiles, badges and screens that the car
 * panels share. A picture is made pixel by pixel: a shape test says whether a point is inside,
 * Coverage turns sixteen such tests into a soft edge, and Byte turns the result into a channel
 * value. Finished pictures are kept in static storage and shared, so changing a returned image
 * changes it wherever it is used. MakeScreen builds the heading, adds a fade through Animate and
 * leaves the screen inactive for its caller to fill.
 */
#include "scenes/garage_car_look.h"

#include "core/car_roster.h"
#include "fx/anim_speed.h"
#include "platform/anim/animation.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/image.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace sl::carlook {
namespace {
namespace style = ui::style;

// Coverage of a pixel by a shape, from 4x4 samples, so the pictures have soft edges.
template <class Inside>
float Coverage(int x, int y, Inside inside) {
    // The samples lie at 0.125, 0.375, 0.625 and 0.875 of the pixel on each axis. If 8 of the 16
    // are inside, the coverage is 0.5.
    int hits = 0;
    for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx)
            if (inside(static_cast<float>(x) + (sx + 0.5f) / 4.0f, static_cast<float>(y) + (sy + 0.5f) / 4.0f)) ++hits;
    return static_cast<float>(hits) / 16.0f;
}

bool InStar(float px, float py, float cx, float cy, float outer, float inner) {
    // Inside the polygon of ten points alternating between the two radii.
    constexpr float kPi = 3.14159265f;
    // Even-odd test: each edge crossed by a ray going right from the point flips the answer, so an
    // odd count means inside.
    bool inside = false;
    // j trails k by one and starts at 9, which closes the outline from the last point to the
    // first.
    for (int k = 0, j = 9; k < 10; j = k++) {
        auto point = [&](int n) {
            float r = n % 2 == 0 ? outer : inner;
            // Starting at -pi/2 puts the first outer point straight up, as y grows downwards; each
            // step is 36 degrees.
            float a = -kPi / 2 + static_cast<float>(n) * kPi / 5;
            return Vector2{cx + r * std::cos(a), cy + r * std::sin(a)};
        };
        Vector2 a = point(k), b = point(j);
        // The first half holds just for edges that cross the point's height, so a.y and b.y differ
        // and the division is never by zero.
        if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

bool InRoundRect(float px, float py, float x0, float y0, float x1, float y1, float r) {
    // Finds the nearest point of the rectangle shrunk by r; the pixel is inside if that is within
    // r. For the car body, (7, 31) clamps to (15, 39), and 64 + 64 is more than 81, so the corner
    // is cut. r must not exceed half of either side, or the clamp limits would cross.
    float cx = std::clamp(px, x0 + r, x1 - r), cy = std::clamp(py, y0 + r, y1 - r);
    return px >= x0 && px <= x1 && py >= y0 && py <= y1 && (px - cx) * (px - cx) + (py - cy) * (py - cy) <= r * r;
}

bool InCircle(float px, float py, float cx, float cy, float r) {
    return (px - cx) * (px - cx) + (py - cy) * (py - cy) <= r * r;
}

uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

Color Paint(const std::string& hex) {
    Color c = Color::White();
    // White stands in for text that can't be parsed, whatever the failed call left in c.
    if (!Color::FromHex(hex, c)) return Color::White();
    return c;
}

std::shared_ptr<Image> StarImage() {
    static std::shared_ptr<Image> star = [] {
        constexpr int kSize = 48;
        auto img = Image::Create(kSize, kSize, 0u);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                // White with the shape in the alpha, so the sprite's colour can tint it. The
                // centre is at 26 rather than 24 because the lower points reach less far than the
                // top one: the star spans about 3 to 44.6 of the 48 rows.
                float a = Coverage(x, y, [](float px, float py) { return InStar(px, py, 24, 26, 23, 9.5f); });
                img->SetPixel(x, y, 255, 255, 255, Byte(a));
            }
        return img;
    }();
    return star;
}

namespace {

// A low car in profile: body, cabin with its window, two wheels with light rims.
std::shared_ptr<Image> DrawCar(const RosterCar& car) {
    constexpr int kW = 160, kH = 72;
    const Color paint = Paint(car.look.Paint);
    const bool tall = car.look.Body == "wagon" || car.look.Body == "pickup" || car.look.Body == "hatch";
    // Smaller y is higher, so the tall bodies get a roof 6 pixels higher, and a longer cabin
    // below.
    const float roofTop = tall ? 10.0f : 16.0f;
    auto img = Image::Create(kW, kH, 0u);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            float body = Coverage(x, y, [](float px, float py) { return InRoundRect(px, py, 6, 30, 154, 54, 9); });
            float cabin = Coverage(x, y, [&](float px, float py) {
                // The cabin widens downwards. With the roof at 16 its left edge goes from 44 to
                // 27.8 at row 34. It reaches past the body's top at 30 so that no gap shows
                // between them.
                float slope = (py - roofTop) * 0.9f;
                return py >= roofTop && py <= 34 && px >= 44 - slope && px <= (tall ? 128 : 114) + slope * 0.6f;
            });
            float glass = Coverage(x, y, [&](float px, float py) {
                float slope = (py - roofTop - 4) * 0.9f;
                // The last condition leaves a strip 5 pixels wide around x 84 without glass, which
                // shows as the pillar between the windows.
                return py >= roofTop + 4 && py <= 30 && px >= 52 - slope && px <= (tall ? 122 : 108) + slope * 0.5f &&
                       std::fabs(px - 84) > 2.5f;
            });
            float tyre = Coverage(
                x, y, [](float px, float py) { return InCircle(px, py, 40, 54, 13) || InCircle(px, py, 122, 54, 13); });
            float rim = Coverage(x, y, [](float px, float py) {
                return InCircle(px, py, 40, 54, 6.5f) || InCircle(px, py, 122, 54, 6.5f);
            });
            Color c{0, 0, 0, 0};
            // Lays a colour over what is already there. The alpha builds up without passing 1: 0.5
            // over 0.5 gives 0.75.
            auto over = [&c](Color top, float a) {
                c = Color{c.r + (top.r - c.r) * a, c.g + (top.g - c.g) * a, c.b + (top.b - c.b) * a,
                          c.a + (1 - c.a) * a};
            };
            // A little shading: the lower body darker, a highlight line along the shoulder.
            float shade = 1.0f - 0.35f * std::clamp((static_cast<float>(y) - 30) / 24.0f, 0.0f, 1.0f);
            // The shade falls from 1 at row 30 to 0.65 at row 54, and is 0.825 at row 42.
            Color body_c{paint.r * shade, paint.g * shade, paint.b * shade, 1};
            if (y == 33 || y == 34)
                body_c = Color{std::min(1.0f, paint.r + 0.25f), std::min(1.0f, paint.g + 0.25f),
                               std::min(1.0f, paint.b + 0.25f), 1};
            // Body and cabin go on as one layer with the larger coverage, so their overlap is not
            // blended twice. The layers that follow must keep their order: glass on the paint,
            // tyres on the body, rims on the tyres.
            over(body_c, std::max(body, cabin));
            over(Color{0.55f, 0.7f, 0.85f, 1}, glass * 0.9f);
            over(Color{0.07f, 0.07f, 0.08f, 1}, tyre);
            over(Color{0.78f, 0.8f, 0.84f, 1}, rim);
            img->SetPixel(x, y, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
        }
    return img;
}

}  // namespace

// Drawn once per car and look for the run: every car screen shows the same pictures.
std::shared_ptr<Image> CarImage(const RosterCar& car) {
    static std::map<std::string, std::shared_ptr<Image>> drawn;
    // A new key inserts a null pointer, and the assignment below fills the map through this
    // reference. Body and paint are in the key, so a changed look gets its own picture.
    std::shared_ptr<Image>& image = drawn[car.CarName + "/" + car.look.Body + "/" + car.look.Paint];
    if (!image) image = DrawCar(car);
    return image;
}

// Searches depth first and returns the first match, going through a child's whole branch before
// its next sibling. The root's own name is not tested, and a null root gives null.
GameObject* FindBelow(GameObject* root, const std::string& name) {
    if (!root) return nullptr;
    for (Transform* child : root->transform()->Children()) {
        if (child->gameObject()->Name() == name) return child->gameObject();
        if (GameObject* found = FindBelow(child->gameObject(), name)) return found;
    }
    return nullptr;
}

// Fills rows from left to right, with k counted from zero. Height is the tile's height, which
// differs between the lists; the gap is added here.
Vector2 GridCell(size_t k, float height) {
    return {(kTileWidth + kTileGap) * static_cast<float>(k % kColumns),
            (height + kTileGap) * static_cast<float>(k / kColumns)};
}

Sprite* MakeTile(GameObject* parent, const std::string& name, const ui::Place& place, Color color) {
    Sprite* base = ui::MakeSprite(parent, name, place, color);
    base->cornerRadius = style::kCornerRadius;
    base->borderWidth = style::kBorderWidth;
    base->borderColor = style::kBorder;
    return base;
}

// The button tints a clear sheet over the tile instead of the tile's own sprite, so the base
// colour stays free to show the car's state. Call it once per tile, as it adds a Button component.
Button* MakeTileButton(GameObject* tile) {
    Sprite* glow = ui::MakeSprite(tile, "Highlight", ui::Fill(), Color::Clear());
    glow->cornerRadius = style::kCornerRadius;
    Button* button = tile->AddComponent<Button>();
    button->target = glow;
    button->SetColors(Color::Clear(), Color{1, 1, 1, 0.05f}, Color{1, 1, 1, 0.12f}, Color::Clear());
    return button;
}

void Animate(GameObject* panel, const std::string& clipName, bool pop) {
    auto* anim = panel->AddComponent<Animation>();
    anim->playAutomatically = false;
    anim->AddClip(pop ? clips::ScalePop(clipName, 0.3f, 1.06f) : clips::FadePanel(clipName, 0.25f));
    // AnimSpeed finds the clip by name, so this must be the same name the clip was added under.
    panel->AddComponent<AnimSpeed>()->Anim = clipName;
}

GameObject* MakeScreen(GameObject* parent, const std::string& name, const std::string& title,
                       const std::string& subtitle) {
    GameObject* screen = ui::MakeNode(parent, name, ui::Fill(24, kPanelTop, 24, 24));
    Label* t = ui::MakeLabel(screen, "Title", ui::At(0, 0, 700, 44), title, style::kHeadingSize, style::kText,
                             TextAlign::Left);
    t->bold = true;
    ui::MakeLabel(screen, "Subtitle", ui::At(0, 42, 900, 26), subtitle, style::kSmallSize, style::kTextDim,
                  TextAlign::Left);
    // The clip is named after the screen, so "GarageMain" gets "GarageMainIn". The screen is
    // switched off last, and callers add their content while it is inactive.
    Animate(screen, name + "In", false);
    screen->SetActive(false);
    return screen;
}

Sprite* MakeBadge(ui::Parent parent, const std::string& name, const ui::Place& place, const std::string& caption,
                  Color color, Color textColor) {
    Sprite* badge = ui::MakeSprite(parent, name, place, color);
    // Half the height gives fully round ends: a 28 by 28 badge becomes a circle, a wider one a
    // pill. The place must therefore carry a real height.
    badge->cornerRadius = place.size.y / 2;
    Label* l = ui::MakeLabel(badge, "Caption", ui::Fill(), caption, style::kSmallSize - 2, textColor);
    l->bold = true;
    return badge;
}

}  // namespace sl::carlook
