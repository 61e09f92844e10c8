/*
 * Tests how animation clips are read from JSON. One clip that uses each key form is parsed and
 * sampled, a table of broken inputs checks that the error names the place and the reason, and a
 * last test does the same for a file that cannot be opened. The parser returns false on failure
 * and fills the error string, so the tests look at both.
 */
#include "platform/anim/clip_json.h"

#include <gtest/gtest.h>

namespace sl {
namespace {

TEST(ClipJsonTest, ReadsAClipWithEveryKindOfKey) {
    // The clips sit under a "clips" key here, while the broken inputs below are mostly bare lists
    // whose errors come from inside a clip, so both outer forms are accepted.
    Json j = Json::parse(R"({"clips": [{
        "name": "CamToCar", "length": 2, "wrap": "PingPong",
        "tracks": [
          {"field": "Transform.localPosition", "interpolation": "Smooth", "keys": [[0, [0, 2, -6]], [1.5, [3, 1, -3]]]},
          {"path": "Panel/Title", "field": "Label.color", "keys": [[0, "FF000080"], [1, [0, 0, 1, 1]]]},
          {"path": "Panel", "field": "RectTransform.anchoredPosition", "keys": [[0, [10, 20]]]},
          {"path": "Panel", "field": "Sprite.fillAmount", "interpolation": "Step", "keys": [[1, 1], [0, 0.25]]}
        ]}]})");
    std::vector<AnimationClip> clips;
    std::string error;
    ASSERT_TRUE(ParseAnimationClips(j, clips, error)) << error;
    ASSERT_EQ(clips.size(), 1u);
    const AnimationClip& c = clips[0];
    EXPECT_EQ(c.name, "CamToCar");
    // The stated length wins over the latest key, which is at 1.5 s.
    EXPECT_FLOAT_EQ(c.length(), 2.0f);
    EXPECT_EQ(c.wrapMode, WrapMode::PingPong);
    ASSERT_EQ(c.tracks.size(), 4u);
    EXPECT_EQ(c.tracks[0].interpolation, Interpolation::Smooth);
    // The number of channels comes from the key's value: three numbers make three channels, and
    // the two-number position below makes two.
    EXPECT_EQ(c.tracks[0].channels, 3);
    // Four floats fit the widest value in this clip, a colour.
    float v[4];
    c.tracks[1].Sample(0, v);
    EXPECT_FLOAT_EQ(v[0], 1.0f);
    // The last hex pair is alpha: 80 is 128 of 255, about 0.502.
    EXPECT_NEAR(v[3], 128.0f / 255.0f, 1e-3f);
    EXPECT_EQ(c.tracks[2].channels, 2);
    // The file lists the key at 1 before the key at 0. Step at 0.5 must hold the one at 0, which
    // is 0.25.
    c.tracks[3].Sample(0.5f, v);
    EXPECT_FLOAT_EQ(v[0], 0.25f) << "keys are sorted by time";
}

TEST(ClipJsonTest, BadClipsSayWhereAndWhy) {
    struct Case {
        const char* json;
        // Only a part of the message, searched for inside the full text. Some inputs have two
        // faults and so fix the order of the checks: a bad length or wrap is reported before the
        // clip's empty or incomplete tracks.
        const char* error;
    } cases[] = {
        {R"([{"tracks": []}])", "clips[0]: \"name\" is missing"},
        {R"([{"name": "A", "tracks": []}])", "clips[0].tracks: expected a list of at least one track"},
        {R"([{"name": "A", "length": -1, "tracks": []}])", "clips[0].length: expected seconds > 0"},
        {R"([{"name": "A", "wrap": "Bounce", "tracks": [{}]}])", "clips[0].wrap: \"Bounce\" is not Once"},
        {R"([{"name": "A", "tracks": [{"keys": [[0, 1]]}]}])", "clips[0].tracks[0]: \"field\" is missing"},
        {R"([{"name": "A", "tracks": [{"field": "fillAmount", "keys": [[0, 1]]}]}])", "is not Class.field"},
        {R"([{"name": "A", "tracks": [{"field": "S.f", "interpolation": "Cubic", "keys": [[0, 1]]}]}])",
         "tracks[0].interpolation: \"Cubic\" is not Linear"},
        {R"([{"name": "A", "tracks": [{"field": "S.f", "keys": []}]}])", "tracks[0].keys: expected a list"},
        {R"([{"name": "A", "tracks": [{"field": "S.f", "keys": [[0]]}]}])", "keys[0]: expected [time, value]"},
        {R"([{"name": "A", "tracks": [{"field": "S.f", "keys": [[-1, 0]]}]}])", "keys[0]: the time must be"},
        {R"([{"name": "A", "tracks": [{"field": "S.f", "keys": [[0, 1], [1, [1, 2]]]}]}])",
         "keys[1]: a key of 2 values in a track of 1"},
        {R"([{"name": "A", "tracks": [{"field": "S.f", "keys": [[0, "blue"]]}]}])", "\"blue\" is not a colour"},
        {R"([{"name": "A", "tracks": [{"field": "S.f", "keys": [[0, [1, 2, 3, 4, 5]]]}]}])", "must be a number"},
        {R"([{"name": "A", "tracks": [{"field": "S.f", "keys": [[0, 1]]}, {"field": "S.f", "keys": [[0, 1]]}]}])",
         "tracks[1]: a second track"},
        {R"({"name": "A"})", "expected a list of clips"},
    };
    for (const Case& c : cases) {
        // New for each case, so an error left by the case before cannot satisfy the search.
        std::vector<AnimationClip> clips;
        std::string error;
        EXPECT_FALSE(ParseAnimationClips(Json::parse(c.json), clips, error)) << c.json;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.json << "\n  gave: " << error;
    }
}

TEST(ClipJsonTest, AFileErrorNamesTheFile) {
    std::vector<AnimationClip> clips;
    std::string error;
    EXPECT_FALSE(LoadAnimationClips("/nonexistent/clips.json", clips, error));
    EXPECT_NE(error.find("/nonexistent/clips.json"), std::string::npos) << error;
}

}  // namespace
}  // namespace sl
