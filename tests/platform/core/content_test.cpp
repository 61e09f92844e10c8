/*
 * Tests how JSON content is loaded and which paths may be overwritten. The parameterised cases
 * write a text to a temporary file, load it with LoadJsonFile, and check both the result and the
 * message, which comes through `error` on failure and through the log when a load succeeds with a
 * warning. A separate test checks that cutting a long text respects UTF-8, and the last one runs
 * CheckReplaceableTarget over real files, links and special files.
 */
#include "platform/core/content.h"

#include "platform/core/file_target.h"
#include "platform/core/log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace sl {
namespace {

struct ContentCase {
    const char* name;
    std::string text;
    bool loads;
    const char* said;  // in the error, or in the log when it loads
};

// Brackets alone, so depth is the one thing wrong with the text. At 100000 levels a recursive
// reader without a limit could exhaust the stack.
std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

class ContentFile : public ::testing::TestWithParam<ContentCase> {
protected:
    // The process id keeps test processes running side by side from sharing a file.
    std::string path =
        (std::filesystem::temp_directory_path() / ("content-" + std::to_string(::getpid()) + ".json")).string();
    void TearDown() override { std::filesystem::remove(path); }
};

TEST_P(ContentFile, LoadsOrSaysWhereAndWhy) {
    const ContentCase& c = GetParam();
    // The temporary stream closes at the end of this statement, so the text is on disk before it
    // is loaded.
    std::ofstream(path, std::ios::binary) << c.text;
    Log::ClearSink();
    Json j;
    std::string error;
    EXPECT_EQ(LoadJsonFile(path, j, error), c.loads) << error;
    // An empty `said` on a loading case means that no cut may be reported.
    if (c.loads && *c.said) {
        EXPECT_TRUE(Log::Contains(c.said)) << "nothing said about " << c.said;
    } else if (c.loads) {
        EXPECT_FALSE(Log::Contains("was cut"));
    } else {
        // rfind from position 0 can match just at the start, so this asks for the path as a
        // prefix.
        EXPECT_EQ(error.rfind(path + ": ", 0), 0u) << error;  // names the file
        EXPECT_NE(error.find(c.said), std::string::npos) << error;
    }
}

// Sizes are chosen to hit one limit each: 9 << 20 is 9 MB of spaces, over the 8 MB file limit,
// while 10 << 20 >> 2 is 2.5 MB, which passes that limit but exceeds the 4096 bytes for one text.
// The lambda turns each case name into a test name, so names must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContentFile,
    ::testing::Values(ContentCase{"NumberTooLarge", R"({"HouseAds": {"FillRate": 1e999}})", false, "number overflow"},
                      ContentCase{"KeyGivenTwice", R"({"cars": [{"CarName": "ZR3", "CarName": "ZR4"}]})", false,
                                  "cars[0]: the key \"CarName\" is given twice"},
                      ContentCase{"KeyTwiceAtTheTop", R"({"tips": [], "tips": []})", false,
                                  "the key \"tips\" is given twice"},
                      ContentCase{"NestedTooDeep", Nested(100000), false, "nested deeper than 64 levels"},
                      ContentCase{"BrokenSyntax", R"({"cars": [)", false, "parse error"},
                      ContentCase{"TooLarge", std::string(9 << 20, ' '), false, "larger than 8 MB"},
                      ContentCase{"HugeTextIsCut", "{\"tips\": [\"ok\", \"" + std::string(10 << 20 >> 2, 'x') + "\"]}",
                                  true, "tips[1]: the text is longer than 4096 bytes and was cut"},
                      ContentCase{"SameKeyInTwoObjectsIsFine", R"({"a": {"k": 1}, "b": {"k": 2}})", true, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ContentFile, ACutTextKeepsWholeCharacters) {
    const std::string path = (std::filesystem::temp_directory_path() / "content-utf8.json").string();
    std::string text;
    while (text.size() < 5000) text += "\xc3\xa9";  // é, two bytes each
    // The leading one-byte "x" shifts the two-byte characters to odd offsets, so byte 4096 falls
    // in the middle of one: 1 + 2 * 2047 = 4095.
    std::ofstream(path, std::ios::binary) << "[\"x" << text << "\"]";
    Json j;
    std::string error;
    ASSERT_TRUE(LoadJsonFile(path, j, error)) << error;
    const std::string got = j[0].get<std::string>();
    EXPECT_EQ(got.size(), 4095u);     // "x" and 2047 whole characters
    EXPECT_NO_THROW((void)j.dump());  // valid UTF-8 all through
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace sl

namespace sl {
namespace {

TEST(FileTarget, OnlyFilesAndLinksMayBeReplaced) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("targets-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "file") << "x";
    // The link is allowed although it points to a device, while /dev/null itself is refused: the
    // link is judged, not its target.
    std::filesystem::create_symlink("/dev/null", dir / "link");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    struct Case {
        std::string path;
        bool allowed;
        const char* kind;
    };
    for (const Case& c : {Case{(dir / "missing").string(), true, ""}, Case{(dir / "file").string(), true, ""},
                          Case{(dir / "link").string(), true, ""}, Case{dir.string(), false, "is a folder"},
                          Case{(dir / "fifo").string(), false, "is a FIFO"}, Case{"/dev/null", false, "is a device"}}) {
        std::string error;
        EXPECT_EQ(CheckReplaceableTarget(c.path, error), c.allowed) << c.path;
        if (!c.allowed) {
            EXPECT_NE(error.find(c.path + " " + c.kind), std::string::npos) << error;
        }
    }
    // Removes the link itself and leaves its target alone.
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace sl
