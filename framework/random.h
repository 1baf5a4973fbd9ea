#pragma once
// The one source of random draws. Every draw is a uniform integer over a half-open range.
// Each thread has its own generator, seeded from the master seed and the order in which threads
// first draw, so a run started with the same seed replays exactly.

#include <cstdint>
#include <random>

class Rng {
  public:
    explicit Rng(std::uint64_t seed) : engine_(seed) {}
    virtual ~Rng() = default;

    // Uniform in [0, n); 0 when n <= 0.
    virtual int Next(int n);
    // Uniform in [a, b); a when b <= a.
    int Range(int a, int b) { return b <= a ? a : a + Next(b - a); }

    // The calling thread's generator.
    static Rng& ThisThread();
    // Sets the master seed; generators made after this (and this thread's, reseeded) follow it.
    static void SetMasterSeed(std::uint64_t seed);
    static std::uint64_t MasterSeed();

  protected:
    Rng() = default;

  private:
    std::mt19937_64 engine_;
};
