#pragma once

#include <cstdint>

namespace sl {

// PCG32 (XSH-RR), so that one seed gives the same draws on every platform and standard library.
class Pcg32 {
public:
    explicit Pcg32(uint64_t seed = 0x853c49e6748fea9bULL, uint64_t stream = 0xda3e39cb94b95bdbULL) {
        Seed(seed, stream);
    }
    void Seed(uint64_t seed, uint64_t stream = 0xda3e39cb94b95bdbULL);
    uint32_t Next();
    uint32_t Bounded(uint32_t bound);  // uniform in [0, bound), no modulo bias

private:
    uint64_t state_ = 0;
    uint64_t inc_ = 0;
};

// The engine-wide generator. Game rules draw only through it.
class Random {
public:
    static void Seed(uint64_t seed);
    static uint64_t CurrentSeed();
    // Uniform over lo..hi-1 (hi excluded); returns lo when hi <= lo.
    static int Range(int lo, int hi);
    // Uniform over [lo, hi], both ends included.
    static float Range(float lo, float hi);
    // Uniform over [0, 1], both ends included.
    static float Value();
    static Pcg32& Generator();
};

}  // namespace sl
