/*
 * Saves and loads RGBA pictures as PNG files through libpng. WritePng checks the picture and
 * target, has EncodeRows fill a temporary file, then closes it and renames it over the target.
 * ReadPng checks the signature, rewinds and has DecodeRows fill the picture. Both return false
 * with a reason in the error string, which OnPngError fills when libpng itself fails.
 */
#include "platform/render/png_file.h"

#include "platform/core/file_target.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <png.h>
#include <vector>

namespace sl {
namespace {

struct FileCloser {
    void operator()(FILE* f) const {
        if (f) std::fclose(f);
    }
};
using File = std::unique_ptr<FILE, FileCloser>;

// libpng requires that an error handler does not return. The message goes into the string given
// when the struct was created, then the jump lands at the setjmp in EncodeRows or DecodeRows,
// which cleans up and returns false.
void OnPngError(png_structp png, png_const_charp message) {
    auto* error = static_cast<std::string*>(png_get_error_ptr(png));
    if (error) *error = message;
    png_longjmp(png, 1);
}
void OnPngWarning(png_structp, png_const_charp) {}

// libpng reports errors by longjmp, so the work is kept in plain functions with no objects that
// need destructors between setjmp and the calls that may jump.
bool EncodeRows(FILE* f, const Image& img, std::string& error) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, OnPngError, OnPngWarning);
    if (!png) {
        error = "out of memory";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    // The rows are allocated and filled before setjmp and not changed after it, so they are still
    // valid after a jump and are freed on return.
    std::vector<png_bytep> rows(static_cast<size_t>(img.height));
    // Each entry points at the start of a row, at 4 bytes a pixel: with a width of 10, row 2
    // starts at byte 80. The cast is there because libpng takes non-const row pointers, though
    // writing only reads them.
    for (int y = 0; y < img.height; ++y)
        rows[static_cast<size_t>(y)] =
            const_cast<png_bytep>(img.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(img.width) * 4);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        if (error.empty()) error = "cannot encode the picture";
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(img.width), static_cast<png_uint_32>(img.height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // A low level trades some file size for faster saving.
    png_set_compression_level(png, 3);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool DecodeRows(FILE* f, Image& img, std::string& error) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, OnPngError, OnPngWarning);
    if (!png) {
        error = "out of memory";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    std::vector<png_bytep> rows;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        if (error.empty()) error = "not a readable PNG file";
        return false;
    }
    png_init_io(png, f);
    png_read_info(png, info);
    // These conversions bring each PNG colour type to 8-bit RGBA: palettes and low-depth greys
    // expand, 16-bit channels shrink, grey becomes RGB, and a missing alpha is filled as opaque.
    // The 4 bytes a pixel allocated below depend on them, and png_read_update_info must follow for
    // them to take effect.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    img.width = static_cast<int>(png_get_image_width(png, info));
    img.height = static_cast<int>(png_get_image_height(png, info));
    img.pixels.assign(static_cast<size_t>(img.width) * static_cast<size_t>(img.height) * 4, 0);
    rows.resize(static_cast<size_t>(img.height));
    for (int y = 0; y < img.height; ++y)
        rows[static_cast<size_t>(y)] = img.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(img.width) * 4;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace

bool WritePng(const std::string& path, const Image& img, std::string& error) {
    error.clear();
    // EncodeRows reads width * height * 4 bytes without checking, so a 2 by 2 picture must bring
    // at least 16; extra bytes are ignored.
    if (img.width <= 0 || img.height <= 0 ||
        img.pixels.size() < static_cast<size_t>(img.width) * static_cast<size_t>(img.height) * 4) {
        error = "the picture is empty";
        return false;
    }
    if (!CheckReplaceableTarget(path, error)) return false;
    // Written beside the target and renamed into place, so a failure leaves no broken file.
    std::string temp = path + ".part";
    bool ok = false;
    {
        // The enclosing block closes the file before the rename or removal below.
        File f(std::fopen(temp.c_str(), "wb"));
        if (!f) {
            error = "cannot write " + path;
            return false;
        }
        ok = EncodeRows(f.get(), img, error);
        // Buffered bytes may fail only when written out, and FileCloser drops the result of
        // fclose, so the flush is what reports it.
        if (ok && std::fflush(f.get()) != 0) {
            error = "cannot write " + path + " (disk full?)";
            ok = false;
        }
    }
    std::error_code ec;
    if (ok) {
        std::filesystem::rename(temp, path, ec);
        if (ec) {
            error = "cannot write " + path + ": " + ec.message();
            ok = false;
        }
    }
    // A failed removal is ignored, so the caller still sees the error that caused it.
    if (!ok) std::filesystem::remove(temp, ec);
    return ok;
}

bool ReadPng(const std::string& path, Image& img, std::string& error) {
    error.clear();
    File f(std::fopen(path.c_str(), "rb"));
    if (!f) {
        error = "cannot open " + path;
        return false;
    }
    unsigned char sig[8] = {};
    // A file shorter than 8 bytes fails here as well, before libpng is started.
    if (std::fread(sig, 1, 8, f.get()) != 8 || png_sig_cmp(sig, 0, 8) != 0) {
        error = path + " is not a PNG file";
        return false;
    }
    // DecodeRows expects to read the signature itself, so the file goes back to the start.
    std::rewind(f.get());
    if (!DecodeRows(f.get(), img, error)) {
        error = path + ": " + error;
        return false;
    }
    // Raised only after a full decode, so that code comparing versions, as GlOverlayCache does,
    // sees the new pixels.
    ++img.version;
    return true;
}

}  // namespace sl
