#include "framework/random.h"

#include <atomic>
#include <chrono>
#include <memory>

namespace {
std::atomic<std::uint64_t> masterSeed{
    static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())};
std::atomic<std::uint64_t> generation{0};
std::atomic<std::uint64_t> threadOrdinal{0};

std::uint64_t Mix(std::uint64_t x) {  // splitmix64 finaliser
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

struct ThreadGenerator {
    std::unique_ptr<Rng> rng;
    // Differs from the starting generation 0, so a thread's first call builds its generator.
    std::uint64_t generation = ~0ULL;
    std::uint64_t ordinal = 0;
};
}  // namespace

// Our own mapping from the generator's 64-bit words to [0, n), so a seed gives the same draws with
// every standard library (the library's distributions are free to differ). The generator itself is
// fully defined by the language. Words in the short top range that would favour the low values are
// drawn again, so the result stays exactly uniform.
int Rng::Next(int n) {
    if (n <= 0) return 0;
    const std::uint64_t range = static_cast<std::uint64_t>(n);
    // 2^64 mod n, computed without 128-bit arithmetic: (2^64 - n) mod n.
    const std::uint64_t skew = (0 - range) % range;
    std::uint64_t word = engine_();
    while (word < skew) word = engine_();
    return static_cast<int>(word % range);
}

void Rng::SetMasterSeed(std::uint64_t seed) {
    masterSeed = seed;
    threadOrdinal = 0;
    // Raised last: a thread that sees the new generation also reads the new seed and the restarted
    // ordinals.
    ++generation;
}

std::uint64_t Rng::MasterSeed() {
    return masterSeed;
}

Rng& Rng::ThisThread() {
    thread_local ThreadGenerator gen;
    std::uint64_t g = generation.load();
    if (gen.generation != g) {
        gen.ordinal = threadOrdinal++;
        gen.rng = std::make_unique<Rng>(Mix(masterSeed.load() ^ Mix(gen.ordinal)));
        gen.generation = g;
    }
    // gen is thread_local: it outlives this call, whatever the analyzer assumes of its end.
    return *gen.rng;  // NOLINT(clang-analyzer-cplusplus.NewDelete)
}
