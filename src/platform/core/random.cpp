/*
 * Produces repeatable pseudo-random numbers: Random forwards to one shared Pcg32, whose state
 * advances with each draw, so the order of calls affects every later result.
 */
#include "platform/core/random.h"

namespace sl {

void Pcg32::Seed(uint64_t seed, uint64_t stream) {
    state_ = 0;
    // The increment must be odd for the generator to reach its full period.
    inc_ = (stream << 1u) | 1u;
    Next();
    state_ += seed;
    Next();
}

uint32_t Pcg32::Next() {
    uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<uint32_t>(old >> 59u);
    // Rotates right by rot; the mask avoids an undefined shift by 32 when rot is 0.
    return (xorshifted >> rot) | (xorshifted << ((~rot + 1u) & 31u));
}

uint32_t Pcg32::Bounded(uint32_t bound) {
    if (bound == 0) return 0;
    // This is 2^32 mod bound. For bound 10 it is 6, so draws 0 to 5 are rejected and each
    // remainder stays equally likely.
    uint32_t threshold = (~bound + 1u) % bound;
    for (;;) {
        uint32_t r = Next();
        if (r >= threshold) return r % bound;
    }
}

namespace {
struct RandomState {
    Pcg32 gen;
    uint64_t seed = 0;
};
RandomState& State() {
    static RandomState s;
    return s;
}
}  // namespace

void Random::Seed(uint64_t seed) {
    State().seed = seed;
    State().gen.Seed(seed);
}

uint64_t Random::CurrentSeed() { return State().seed; }
Pcg32& Random::Generator() { return State().gen; }

int Random::Range(int lo, int hi) {
    if (hi <= lo) return lo;
    // Widened to 64 bits because hi - lo can exceed the range of int.
    auto span = static_cast<uint32_t>(static_cast<int64_t>(hi) - lo);
    return static_cast<int>(static_cast<int64_t>(lo) + State().gen.Bounded(span));
}

float Random::Value() {
    // 24 bits over [0, 2^24], so that both 0 and 1 can be drawn.
    uint32_t r = State().gen.Bounded((1u << 24) + 1u);
    return static_cast<float>(r) / static_cast<float>(1u << 24);
}

float Random::Range(float lo, float hi) { return lo + (hi - lo) * Value(); }

}  // namespace sl
