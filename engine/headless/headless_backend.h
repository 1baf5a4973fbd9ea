#pragma once
// A backend without a window: a fixed time step (1/60 s by default), input that tests queue,
// silent audio that keeps time, and a draw list that is counted but not drawn. Every frame is
// the same for the same input, so tests and `tavrosk sim` are deterministic.

#include <cstdint>
#include <deque>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/core/backend.h"

namespace engine {

class HeadlessBackend : public Backend {
  public:
    explicit HeadlessBackend(double step = 1.0 / 60.0) : step_(step) {}

    void PollInput(std::vector<InputEvent>& out) override;
    double NextFrameDelta() override { return step_; }
    void Render(const DrawList& list) override;
    AudioDevice* Audio() override { return &audio_; }
    ScreenInfo Screen() const override { return screen_; }
    // Text is measured by the approximation unless other metrics are given (a window's font
    // metrics, for checks of what players see); `metrics` must outlive the backend's use of it.
    const TextMetrics& Metrics() const override {
        return metrics_ ? *metrics_ : Backend::Metrics();
    }
    void SetMetrics(const TextMetrics* metrics) { metrics_ = metrics; }
    bool InputPending() const override { return !queue_.empty(); }
    // Waits in game time only: returns at once, having "slept" `seconds` unless input or posted
    // work is waiting.
    double WaitForEvents(double seconds) override;

    void SetStep(double step) { step_ = step; }
    double Step() const { return step_; }
    void SetScreen(const ScreenInfo& s) { screen_ = s; }
    // Queues input for the next frame.
    void Push(const InputEvent& e) { queue_.push_back(e); }
    size_t QueuedInput() const { return queue_.size(); }

    NullAudio& SilentAudio() { return audio_; }
    std::uint64_t FramesRendered() const { return frames_; }
    size_t LastCommandCount() const { return lastCommands_; }
    // Seconds spent waiting for events so far.
    double IdleSeconds() const { return idle_; }

  private:
    double step_;
    ScreenInfo screen_;
    std::deque<InputEvent> queue_;
    NullAudio audio_;
    const TextMetrics* metrics_ = nullptr;
    std::uint64_t frames_ = 0;
    size_t lastCommands_ = 0;
    double idle_ = 0;
};

}  // namespace engine
