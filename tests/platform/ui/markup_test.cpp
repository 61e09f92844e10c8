/*
 * Checks that colour tags split text into coloured runs and that stripping the same input leaves
 * just its visible text. Anything that is not a well-formed tag must come through both functions
 * unchanged, whatever its length or bytes.
 */
#include "platform/ui/markup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sl {
namespace {

// The half alpha makes the multiplication visible: a tag with alpha FF, or with no alpha digits,
// must still give 0.5.
constexpr Color kBase{1, 1, 1, 0.5f};
constexpr Color kRed{1, 0, 0, 0.5f};  // alpha FF times the base's
constexpr Color kGreen{0, 1, 0, 0.5f};

struct ExpectedRun {
    std::string text;
    Color color;
};

TEST(Markup, RunsAndStrippedText) {
    struct Case {
        const char* name;
        const char* input;
        std::vector<ExpectedRun> runs;
        const char* stripped;
    };
    const Case cases[] = {
        {"plain", "CASH 500", {{"CASH 500", kBase}}, "CASH 500"},
        {"one colour", "Win [FF0000FF]500[-] cash", {{"Win ", kBase}, {"500", kRed}, {" cash", kBase}}, "Win 500 cash"},
        {"six digits and lower case", "[00ff00]go", {{"go", kGreen}}, "go"},
        {"nested", "[FF0000]a[00FF00]b[-]c[-]d", {{"a", kRed}, {"b", kGreen}, {"c", kRed}, {"d", kBase}}, "abcd"},
        {"unclosed colour runs to the end", "[FF0000]rest", {{"rest", kRed}}, "rest"},
        {"close with nothing open is text", "a[-]b", {{"a[-]b", kBase}}, "a[-]b"},
        {"bad hex is text", "[GG0000]x", {{"[GG0000]x", kBase}}, "[GG0000]x"},
        {"wrong length is text", "[FF00]x[FF00000]", {{"[FF00]x[FF00000]", kBase}}, "[FF00]x[FF00000]"},
        {"bracket never closed", "1[FF0000", {{"1[FF0000", kBase}}, "1[FF0000"},
        {"empty brackets", "[]", {{"[]", kBase}}, "[]"},
        {"tag inside brackets", "[[FF0000]x]", {{"[", kBase}, {"x]", kRed}}, "[x]"},
        {"only tags", "[FF0000][-]", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto runs = ParseMarkup(c.input, kBase);
        // Stops the test on a count mismatch, because the loop below indexes both lists by the
        // same i.
        ASSERT_EQ(runs.size(), c.runs.size());
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.runs[i].text);
            EXPECT_EQ(runs[i].color, c.runs[i].color);
        }
        EXPECT_EQ(StripMarkup(c.input), c.stripped);
    }
}

TEST(Markup, HostileInputNeverBreaks) {
    std::string deep;
    for (int i = 0; i < 5000; ++i) deep += "[FF00FF]";
    deep += "x";
    // 5000 closes match the opens and the other 1000 stay as literal text after the x, so only the
    // first character is compared.
    for (int i = 0; i < 6000; ++i) deep += "[-]";
    EXPECT_EQ(StripMarkup(deep).substr(0, 1), "x");
    EXPECT_EQ(StripMarkup(std::string(10000, '[')), std::string(10000, '['));
    // The explicit length of 7 keeps the leading zero byte; without it the string would end there
    // and be empty.
    std::string binary("\0[\xff]\x80[-", 7);
    EXPECT_EQ(StripMarkup(binary), binary);
}

}  // namespace
}  // namespace sl
