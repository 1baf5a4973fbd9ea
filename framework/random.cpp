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
    std::uint64_t generation = ~0ULL;
    std::uint64_t ordinal = 0;
};
}  // namespace

int Rng::Next(int n) {
    if (n <= 0) return 0;
    std::uniform_int_distribution<int> dist(0, n - 1);
    return dist(engine_);
}

void Rng::SetMasterSeed(std::uint64_t seed) {
    masterSeed = seed;
    threadOrdinal = 0;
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
    return *gen.rng;
}
