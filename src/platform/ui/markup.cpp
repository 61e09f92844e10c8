/*
 * Splits text with colour tags into coloured runs, or removes the tags. Scan makes a single pass,
 * keeps a stack of open colours and hands the text between tags to a callback. ParseMarkup
 * collects those pieces as runs and StripMarkup joins them, so both agree on what counts as a tag.
 */
#include "platform/ui/markup.h"

namespace sl {
namespace {
int HexDigit(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

// A colour tag body of 6 or 8 hex digits.
bool ParseColorTag(std::string_view body, Color& out) {
    if (body.size() != 6 && body.size() != 8) return false;
    // Alpha starts at 1 so that a six-digit body is opaque. Two digits make one channel: "80" is 8
    // * 16 + 0 = 128, or about 0.502.
    float ch[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < body.size(); i += 2) {
        int hi = HexDigit(body[i]), lo = HexDigit(body[i + 1]);
        // A bad digit returns before out is written, so the caller's colour is unchanged on
        // failure.
        if (hi < 0 || lo < 0) return false;
        ch[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {ch[0], ch[1], ch[2], ch[3]};
    return true;
}

template <class OnText, class OnColor>
void Scan(std::string_view text, Color base, OnText&& onText, OnColor&& onColor) {
    // The base colour stays at the bottom of the stack; a pop needs more than one entry, so back()
    // is valid throughout.
    std::vector<Color> stack{base};
    size_t runStart = 0;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '[') {
            ++i;
            continue;
        }
        // The longest tag is "[RRGGBBAA]": look no further for its end.
        size_t close = text.substr(0, i + 10).find(']', i + 1);
        // The search window also caps the work per bracket, so a text full of unclosed brackets
        // does not get scanned to its end for each one.
        if (close == std::string_view::npos) {
            ++i;
            continue;
        }
        // In "[[FF0000]x" the first bracket yields the seven-character body "[FF0000", which is no
        // tag. Moving on by one character lets the second bracket match.
        std::string_view body = text.substr(i + 1, close - i - 1);
        Color c;
        bool push = ParseColorTag(body, c);
        bool pop = body == "-" && stack.size() > 1;
        if (!push && !pop) {
            ++i;  // not a tag: the bracket is text, and what follows is scanned again
            continue;
        }
        // The text before the tag must go out before the stack changes, since it belongs to the
        // old colour. It is empty when two tags touch.
        onText(text.substr(runStart, i - runStart), stack.back());
        // A pushed colour is scaled by the base alpha, not by that of the enclosing tag, so nested
        // tags do not grow fainter with depth.
        if (push)
            stack.push_back({c.r, c.g, c.b, c.a * base.a});
        else
            stack.pop_back();
        onColor(stack.back());
        i = close + 1;
        runStart = i;
    }
    onText(text.substr(runStart), stack.back());
}
}  // namespace

std::vector<TextRun> ParseMarkup(std::string_view text, Color base) {
    std::vector<TextRun> runs;
    Scan(
        text, base,
        [&](std::string_view s, Color c) {
            if (s.empty()) return;
            // Neighbouring pieces of equal colour are merged: "ab[FF0000][-]cd" gives the single
            // run "abcd".
            if (!runs.empty() && runs.back().color == c)
                runs.back().text += s;
            else
                runs.push_back({std::string(s), c});
        },
        [](Color) {});
    return runs;
}

std::string StripMarkup(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    Scan(
        text, Color::White(), [&](std::string_view s, Color) { out += s; }, [](Color) {});
    return out;
}

}  // namespace sl
