/*
 * Builds the three kinds of texture and answers their size from whichever fields the matching
 * factory filled.
 */
#include "platform/render/texture.h"

#include <algorithm>

namespace sl {

std::shared_ptr<Texture> Texture::FromImage(std::shared_ptr<Image> image) {
    auto t = std::make_shared<Texture>();
    t->kind_ = Kind::Flat;
    t->image_ = std::move(image);
    return t;
}

std::shared_ptr<Texture> Texture::CubeFromFaces(std::array<std::shared_ptr<Image>, 6> faces) {
    auto t = std::make_shared<Texture>();
    t->kind_ = Kind::Cube;
    t->faces_ = std::move(faces);
    return t;
}

std::shared_ptr<Texture> Texture::RenderTarget(int width, int height) {
    auto t = std::make_shared<Texture>();
    t->kind_ = Kind::Target;
    // A zero or negative size becomes 1, so a target asked for as 0 by 720 is 1 by 720.
    t->targetWidth_ = std::max(width, 1);
    t->targetHeight_ = std::max(height, 1);
    return t;
}

int Texture::width() const {
    if (kind_ == Kind::Target) return targetWidth_;
    if (kind_ == Kind::Flat) return image_ ? image_->width : 0;
    // A cube map answers with its first face alone, and 0 when that face is null.
    return faces_[0] ? faces_[0]->width : 0;
}

int Texture::height() const {
    if (kind_ == Kind::Target) return targetHeight_;
    if (kind_ == Kind::Flat) return image_ ? image_->height : 0;
    return faces_[0] ? faces_[0]->height : 0;
}

}  // namespace sl
