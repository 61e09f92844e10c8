#pragma once

#include "platform/render/image.h"

#include <array>
#include <memory>

namespace sl {

// A picture a material samples: a flat 2D image, or a cube map of six faces (+x, -x, +y, -y, +z, -z)
// used for reflections. The pictures stay on the CPU; back ends upload them and re-upload when an
// image's `version` changes.
class Texture {
public:
    // Target: a picture a camera renders into (a mirror, a screen in the scene); sampled like a flat one.
    enum class Kind { Flat, Cube, Target };

    static std::shared_ptr<Texture> FromImage(std::shared_ptr<Image> image);
    static std::shared_ptr<Texture> CubeFromFaces(std::array<std::shared_ptr<Image>, 6> faces);
    // A render target of the given size in pixels, for Camera::targetTexture. It lives on the GPU only.
    static std::shared_ptr<Texture> RenderTarget(int width, int height);

    Kind kind() const { return kind_; }
    // The 2D picture; null for a cube map.
    const std::shared_ptr<Image>& image() const { return image_; }
    const std::array<std::shared_ptr<Image>, 6>& faces() const { return faces_; }
    int width() const;
    int height() const;

private:
    Kind kind_ = Kind::Flat;
    std::shared_ptr<Image> image_;
    std::array<std::shared_ptr<Image>, 6> faces_{};
    int targetWidth_ = 0, targetHeight_ = 0;
};

}  // namespace sl
