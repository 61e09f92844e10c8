/*
 * Creates pictures filled with one colour and writes single pixels, four bytes each in row order.
 */
#include "platform/render/image.h"

namespace sl {

// The colour is packed as 0xRRGGBBAA: 0xFF800040 gives red 255, green 128, blue 0, alpha 64.
std::shared_ptr<Image> Image::Create(int w, int h, uint32_t rgba) {
    auto img = std::make_shared<Image>();
    img->width = w;
    img->height = h;
    img->pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    for (size_t i = 0; i < img->pixels.size(); i += 4) {
        img->pixels[i] = static_cast<uint8_t>(rgba >> 24);
        img->pixels[i + 1] = static_cast<uint8_t>(rgba >> 16);
        img->pixels[i + 2] = static_cast<uint8_t>(rgba >> 8);
        img->pixels[i + 3] = static_cast<uint8_t>(rgba);
    }
    return img;
}

// Coordinates outside the picture are ignored; `version` is left alone, so the caller must bump
// it.
void Image::SetPixel(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    pixels[i] = r;
    pixels[i + 1] = g;
    pixels[i + 2] = b;
    pixels[i + 3] = a;
}

}  // namespace sl
