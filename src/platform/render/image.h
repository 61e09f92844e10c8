#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace sl {

// An RGBA8 picture held on the CPU. Back ends upload it when `version` changes, so code that edits the
// pixels (the glyph atlas, procedural textures) bumps the version afterwards.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4, rows top to bottom
    uint64_t version = 1;
    bool filterLinear = true;
    bool repeat = false;

    static std::shared_ptr<Image> Create(int w, int h, uint32_t rgba = 0xFFFFFFFFu);
    void SetPixel(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
};

}  // namespace sl
