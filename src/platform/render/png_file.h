#pragma once

#include "platform/render/image.h"

#include <string>

namespace sl {

// PNG files of RGBA images (screenshots, and tests that read them back). Both report why they
// failed in `error`; nothing is left half-written under `path` when writing fails.
bool WritePng(const std::string& path, const Image& image, std::string& error);
bool ReadPng(const std::string& path, Image& image, std::string& error);

}  // namespace sl
