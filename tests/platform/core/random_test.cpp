/*
 * These tests fix the exact output of the seeded generators and the bounds of their ranges. Pcg32
 * is checked on its own object, while Random draws from shared state, so the tests using it call
 * Seed first.
 */
#include "platform/core/random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>

namespace sl {
namespace {

TEST(RandomGenerator, MatchesThePublishedPcg32Sequence) {
    // The reference generator seeded with state 42, stream 54.
    Pcg32 g(42u, 54u);
    const uint32_t expected[] = {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u, 0x83d2f293u, 0xbfa4784bu, 0xcbed606eu};
    for (uint32_t e : expected) EXPECT_EQ(g.Next(), e);
}

TEST(RandomGenerator, GoldenFirstDrawsForSeed2024) {
    // Pinned once: a change here changes every seeded run of the game.
    Random::Seed(2024);
    std::vector<int> ints;
    // The draws share one sequence, so their order is part of the pinned result: six integers,
    // three floats, then one value.
    for (int i = 0; i < 6; ++i) ints.push_back(Random::Range(50, 90));
    std::vector<float> floats;
    for (int i = 0; i < 3; ++i) floats.push_back(Random::Range(0.5f, 1.5f));
    const float value = Random::Value();
    EXPECT_EQ(ints, (std::vector<int>{85, 77, 51, 54, 66, 73}));
    ASSERT_EQ(floats.size(), 3u);
    const float goldenFloats[] = {0.802935839f, 1.35116053f, 0.562536895f};
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(floats[i], goldenFloats[i]);
    EXPECT_FLOAT_EQ(value, 0.74076134f);
    EXPECT_EQ(Random::CurrentSeed(), 2024u);
}

TEST(RandomGenerator, SameSeedSameDraws) {
    Random::Seed(7);
    std::vector<int> a;
    for (int i = 0; i < 100; ++i) a.push_back(Random::Range(0, 1000));
    Random::Seed(7);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(Random::Range(0, 1000), a[static_cast<size_t>(i)]);
}

TEST(RandomGenerator, IntegerRangesExcludeTheUpperBound) {
    Random::Seed(99);
    std::set<int> seen;
    for (int i = 0; i < 4000; ++i) {
        int v = Random::Range(50, 90);
        ASSERT_GE(v, 50);
        ASSERT_LT(v, 90);
        seen.insert(v);
    }
    // 90 - 50 gives 40 possible values. With 4000 draws that is about 100 each, and the fixed seed
    // makes the outcome repeatable.
    EXPECT_EQ(seen.size(), 40u) << "every value of 50..89 comes up";
    EXPECT_EQ(Random::Range(5, 5), 5);
    // An empty or reversed range yields its first argument.
    EXPECT_EQ(Random::Range(5, 2), 5);
    for (int i = 0; i < 200; ++i) {
        int v = Random::Range(-3, 3);
        ASSERT_TRUE(v >= -3 && v <= 2);
    }
    // The width here is 4294967295, which does not fit in a signed 32-bit int.
    int extreme = Random::Range(INT32_MIN, INT32_MAX);
    EXPECT_LT(extreme, INT32_MAX);
}

TEST(RandomGenerator, FloatRangesStayWithinBothEnds) {
    Random::Seed(3);
    // Both start at the opposite end, so only actual draws can bring them near 0 and 1.
    float lo = 1, hi = 0;
    for (int i = 0; i < 20000; ++i) {
        float v = Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        float r = Random::Range(-2.0f, 2.0f);
        ASSERT_GE(r, -2.0f);
        ASSERT_LE(r, 2.0f);
    }
    EXPECT_LT(lo, 0.001f);
    EXPECT_GT(hi, 0.999f);
    EXPECT_FLOAT_EQ(Random::Range(4.0f, 4.0f), 4.0f);
}

}  // namespace
}  // namespace sl
