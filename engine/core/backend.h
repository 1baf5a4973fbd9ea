#pragma once
// What a backend gives the engine: input, the time step, drawing, text metrics, audio and the
// screen. The headless backend (engine/headless) and the SDL2 backend implement it.

#include <vector>

#include "engine/core/draw.h"
#include "engine/core/input.h"

namespace engine {

class AudioDevice;

struct ScreenInfo {
    int width = 1080;  // pixels
    int height = 1920;
    float dpi = 160;
    float pixelsPerUnit = 1;  // pixels per canvas unit (drag thresholds are in pixels)
};

class Backend {
  public:
    virtual ~Backend() = default;
    // Appends the input that arrived since the last frame, in canvas units.
    virtual void PollInput(std::vector<InputEvent>& out) = 0;
    // Seconds the frame about to run advances the clock by (may wait for the next frame).
    virtual double NextFrameDelta() = 0;
    // Draws the frame.
    virtual void Render(const DrawList& list) = 0;
    virtual const TextMetrics& Metrics() const;
    // Null: the engine uses a silent device.
    virtual AudioDevice* Audio() { return nullptr; }
    virtual ScreenInfo Screen() const { return {}; }
    // The window was closed.
    virtual bool QuitRequested() { return false; }

    // Idle waiting, for a main loop that draws only when something changes (Engine::Step).
    // Input has arrived that the next PollInput will deliver.
    virtual bool InputPending() const { return false; }
    // Blocks until input arrives, work is posted to the main thread (MainThread::Post) or
    // `seconds` pass, and returns the seconds of game time that passed (the default waits on
    // the main-thread queue; a deterministic backend returns `seconds` without waiting). The
    // next NextFrameDelta then returns a normal step, not the time slept.
    virtual double WaitForEvents(double seconds);
    // True when every frame must run even on a still screen (a run of a fixed number of
    // frames, such as a screenshot).
    virtual bool RunsEveryFrame() const { return false; }
    // The loop is about to sleep after drawing: a good moment to free what the screen no longer
    // shows (the textures of closed panels). Not called when it sleeps only until an animation's
    // next picture (a piece's next frame), whose pictures come back a moment later.
    virtual void Idle() {}
};

}  // namespace engine
