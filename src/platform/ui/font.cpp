/*
 * Rasterizes glyphs on demand and packs them into one shared alpha atlas. A request for a glyph
 * goes through the one-time start-up, then the glyph cache, and on a miss opens the face for that
 * weight and size, renders the glyph, trims it and copies it into a free spot. When no spot is
 * left the whole atlas is emptied and the generation number goes up, which makes every uv handed
 * out earlier stale. All state sits in one process-wide struct without locking, so calls must not
 * overlap.
 */
#include "platform/ui/font.h"

#include "platform/core/content.h"
#include "platform/core/log.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <tuple>
#include <unordered_map>

namespace sl {
namespace {
constexpr int kAtlasSize = 1024;
// Free pixels kept to the right of and below each glyph, so that neighbours do not touch in the
// atlas.
constexpr int kPadding = 1;
constexpr int kMinSize = 6;
constexpr int kMaxSize = 160;
constexpr const char* kDefaultDirectory = "/usr/share/fonts/truetype/dejavu";

struct FontState {
    bool initTried = false;
    bool ok = false;
    std::string directory;
    // A face that failed to open is stored as null, so the file is not tried again for that weight
    // and size.
    std::map<std::pair<bool, int>, TTF_Font*> faces;
    std::unordered_map<uint64_t, Glyph> glyphs;
    std::shared_ptr<Image> atlas;
    // Starts at 1 so that a text layout cache that begins at 0 counts as out of date.
    uint64_t generation = 1;
    // The next free spot on the current shelf, and the height of that shelf's tallest glyph so
    // far, padding included.
    int shelfX = 0, shelfY = 0, shelfH = 0;
};

// Lives for the whole process: the faces are never closed while labels may still draw.
FontState& S() {
    static auto* s = new FontState();
    return *s;
}

// The faces installed with the game when they are there, else the system's.
std::string FontDirectory() {
    FontState& s = S();
    // The first answer is kept, so a directory set beforehand wins and the disk is probed once.
    if (!s.directory.empty()) return s.directory;
    const std::string installed = InstalledDataDir();
    if (!installed.empty()) {
        const std::string bundled = installed + "/fonts";
        if (std::FILE* f = std::fopen((bundled + "/DejaVuSans.ttf").c_str(), "rb")) {
            std::fclose(f);
            return s.directory = bundled;
        }
    }
    return s.directory = kDefaultDirectory;
}

// Packs bold into bit 63, the size into the bits from 32 up and the code point into the low 32.
// Bold "A" (0x41) at size 24 gives 0x8000001800000041.
uint64_t Key(bool bold, int size, uint32_t cp) {
    return (static_cast<uint64_t>(bold) << 63) | (static_cast<uint64_t>(size) << 32) | cp;
}

bool Init() {
    FontState& s = S();
    // A failed start is remembered too: later calls return false without trying or logging again.
    if (s.initTried) return s.ok;
    s.initTried = true;
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        Log::Warning(std::string("text: SDL_ttf failed to start: ") + TTF_GetError());
        return false;
    }
    const std::string dir = FontDirectory();
    // Both files must open before text counts as available; the size used here does not matter, as
    // the probe is closed at once.
    for (const char* file : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
        std::string path = dir + "/" + file;
        TTF_Font* probe = TTF_OpenFont(path.c_str(), 16);
        if (!probe) {
            Log::Warning("text: cannot open the font " + path + " (install fonts-dejavu-core): labels stay empty");
            return false;
        }
        TTF_CloseFont(probe);
    }
    Log::Info("text: fonts from " + dir);
    // Created on success alone, so the atlas pointer stays null after a failed start.
    s.atlas = Image::Create(kAtlasSize, kAtlasSize, 0x00000000u);
    s.ok = true;
    return true;
}

TTF_Font* Face(bool bold, int size) {
    FontState& s = S();
    auto key = std::make_pair(bold, size);
    if (auto it = s.faces.find(key); it != s.faces.end()) return it->second;
    std::string path = FontDirectory() + (bold ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf");
    TTF_Font* f = TTF_OpenFont(path.c_str(), size);
    if (f) {
        TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
        TTF_SetFontKerning(f, 1);
    }
    s.faces[key] = f;
    return f;
}

// Pixels, cached glyphs and shelf position must be reset together, or a cached glyph would point
// at pixels that now belong to another. Needs an existing atlas.
void ClearAtlas() {
    FontState& s = S();
    std::fill(s.atlas->pixels.begin(), s.atlas->pixels.end(), 0);
    s.glyphs.clear();
    s.shelfX = s.shelfY = s.shelfH = 0;
    ++s.generation;
    ++s.atlas->version;
}

// A free spot of w x h in the atlas, on shelves of rows; false when the atlas is full.
bool Allocate(int w, int h, int& x, int& y) {
    FontState& s = S();
    // Refuses what would not fit even in an empty atlas; the largest side that passes is 1023.
    if (w + kPadding > kAtlasSize || h + kPadding > kAtlasSize) return false;
    // Starts a new shelf below when the row is used up: at shelfX 1000 a glyph 30 wide needs 1031,
    // more than 1024.
    if (s.shelfX + w + kPadding > kAtlasSize) {
        s.shelfY += s.shelfH;
        s.shelfX = 0;
        s.shelfH = 0;
    }
    if (s.shelfY + h + kPadding > kAtlasSize) return false;
    x = s.shelfX;
    y = s.shelfY;
    s.shelfX += w + kPadding;
    s.shelfH = std::max(s.shelfH, h + kPadding);
    return true;
}

// Returns an invisible glyph when a step fails; once the metrics were read, it still carries the
// advance, so the pen moves on.
Glyph Rasterize(TTF_Font* face, uint32_t cp) {
    Glyph g;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(face, cp, &minx, &maxx, &miny, &maxy, &advance) != 0) return g;
    g.advance = advance;
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surf = TTF_RenderGlyph32_Blended(face, cp, white);
    if (!surf) return g;
    // RGBA32 fixes the byte order in memory on every platform, which is why alpha can be read at
    // offset 3 below.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surf);
    if (!rgba) return g;
    // Trim to the inked part.
    int x0 = rgba->w, y0 = rgba->h, x1 = -1, y1 = -1;
    const auto* px = static_cast<const uint8_t*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y)
        for (int x = 0; x < rgba->w; ++x)
            if (px[y * rgba->pitch + x * 4 + 3] != 0) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    // Without ink x1 and y1 are still -1, so a space skips the atlas and keeps just its advance.
    if (x1 >= x0 && y1 >= y0) {
        int w = x1 - x0 + 1, h = y1 - y0 + 1;
        int ax = 0, ay = 0;
        FontState& s = S();
        // One retry is enough: after clearing, only a glyph too large for the whole atlas can
        // fail.
        if (!Allocate(w, h, ax, ay)) {
            ClearAtlas();
            if (!Allocate(w, h, ax, ay)) {
                SDL_FreeSurface(rgba);
                return g;
            }
        }
        Image& img = *s.atlas;
        // Copies alpha alone; the colour bytes stay zero, so the tint has to come from whoever
        // draws.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                img.pixels[static_cast<size_t>(((ay + y) * img.width + ax + x) * 4 + 3)] =
                    px[(y0 + y) * rgba->pitch + (x0 + x) * 4 + 3];
        ++img.version;
        g.width = w;
        g.height = h;
        // The rendered surface starts at the pen, or further left for glyphs that reach behind it,
        // and its top is the line's top.
        g.left = std::min(0, minx) + x0;
        g.top = y0;
        float inv = 1.0f / static_cast<float>(kAtlasSize);
        // For example, a glyph 16 wide at ax 512 gets u0 = 0.5 and u1 = 528 / 1024 = 0.515625.
        g.u0 = static_cast<float>(ax) * inv;
        g.v0 = static_cast<float>(ay) * inv;
        g.u1 = static_cast<float>(ax + w) * inv;
        g.v1 = static_cast<float>(ay + h) * inv;
        g.visible = true;
    }
    SDL_FreeSurface(rgba);
    return g;
}
}  // namespace

void Fonts::SetFontDirectory(const std::string& directory) { S().directory = directory; }

bool Fonts::Available() { return Init(); }

int Fonts::ClampSize(int pixelSize) { return std::clamp(pixelSize, kMinSize, kMaxSize); }

FontMetrics Fonts::Metrics(bool bold, int size) {
    FontMetrics m;
    if (!Init()) return m;
    TTF_Font* f = Face(bold, ClampSize(size));
    if (!f) return m;
    m.ascent = TTF_FontAscent(f);
    m.lineSkip = TTF_FontLineSkip(f);
    return m;
}

Glyph Fonts::GetGlyph(bool bold, int size, uint32_t cp) {
    FontState& s = S();
    if (!Init()) return {};
    // Clamped before the key is built, so sizes 160 and 200 share one entry.
    size = ClampSize(size);
    uint64_t key = Key(bold, size, cp);
    if (auto it = s.glyphs.find(key); it != s.glyphs.end()) return it->second;
    TTF_Font* f = Face(bold, size);
    if (!f) return {};
    // The result is cached under the requested code point, so a missing character goes through
    // this fallback once per atlas generation.
    uint32_t use = TTF_GlyphIsProvided32(f, cp) ? cp : 0xFFFDu;  // the replacement mark for what the face lacks
    if (!TTF_GlyphIsProvided32(f, use)) use = '?';
    Glyph g = Rasterize(f, use);
    // Stored after rasterizing, since that may have emptied the map.
    s.glyphs[key] = g;
    return g;
}

int Fonts::Kerning(bool bold, int size, uint32_t left, uint32_t right) {
    if (!Init()) return 0;
    TTF_Font* f = Face(bold, ClampSize(size));
    return f ? TTF_GetFontKerningSizeGlyphs32(f, left, right) : 0;
}

const std::shared_ptr<Image>& Fonts::Atlas() {
    // Lets the first caller get the atlas even before any glyph was requested.
    Init();
    return S().atlas;
}

uint64_t Fonts::Generation() { return S().generation; }

}  // namespace sl
