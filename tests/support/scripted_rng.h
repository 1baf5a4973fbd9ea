#pragma once
// A random source that answers from a script, for tests that must force every draw.

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/random.h"

class ScriptedRng : public Rng {
  public:
    explicit ScriptedRng(std::vector<int> answers = {})
        : Rng(0), answers_(answers.begin(), answers.end()) {}
    void Push(int v) { answers_.push_back(v); }
    // Each draw takes the next scripted answer (which must lie in [0, n)); once the script is
    // used up every draw gives `fallback` clamped into range.
    int Next(int n) override {
        if (n <= 0) return 0;
        ++draws_;
        if (answers_.empty()) return fallback_ < n ? fallback_ : n - 1;
        int v = answers_.front();
        answers_.pop_front();
        if (v < 0 || v >= n)
            throw std::logic_error("scripted draw " + std::to_string(v) + " outside [0, " +
                                   std::to_string(n) + ")");
        return v;
    }
    void SetFallback(int v) { fallback_ = v; }
    int Draws() const { return draws_; }
    size_t Left() const { return answers_.size(); }

  private:
    std::deque<int> answers_;
    int fallback_ = 0;
    int draws_ = 0;
};
