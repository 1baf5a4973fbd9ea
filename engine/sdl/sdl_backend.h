#pragma once
// The SDL2 backend: a resizable window that shows the canvas scaled to fit and letterboxed,
// sharp on HiDPI screens; the mouse acting as a finger (and real fingers as more pointers);
// the wheel, keys and text input; SDL_mixer audio; 60 frames a second with vsync where the
// display has it, sleeping (never spinning) for the rest of the frame. Alt+Enter (or F11)
// switches between the window and desktop full screen. The window's size, place and full-screen
// state are kept in the stored preferences.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/backend.h"
#include "engine/sdl/canvas_fit.h"
#include "engine/sdl/image_cache.h"
#include "engine/sdl/mixer_audio.h"
#include "engine/sdl/renderer.h"
#include "engine/sdl/text_renderer.h"

struct SDL_Window;
struct SDL_Renderer;

namespace engine::sdl {

enum class WindowMode { Remembered, Windowed, Fullscreen };

struct SdlOptions {
    std::string title = "Tavrosk";
    std::string language = "zh";  // display language: "zh", "hk" or "jp"
    WindowMode mode = WindowMode::Remembered;
    Vec2 canvasSize{1080, 1920};   // for the window's first shape
    int windowW = 0, windowH = 0;  // the first window's size in points instead (0: unset)
    bool vsync = true;
    // Each frame advances the clock by exactly one frame of the target rate and nobody waits:
    // screenshots and benchmarks come out the same on every run.
    bool fixedStep = false;
    // After this many frames the backend asks to quit (0: run until the window is closed).
    int frames = 0;
    // When set, the canvas of the last of `frames` frames is written there as a PNG.
    std::string screenshot;
    bool rememberWindow = true;  // read and store the window's geometry in the preferences
    bool audio = true;
    std::string iconFile;  // PNG; empty: none
    // Runs when the connection to the display breaks, just before the process ends
    // (display_loss.h); the program closes its store there.
    std::function<void()> onDisplayLost;
};

// Why the backend could not start (the program's message names it).
enum class StartFailure { None, NoDisplay, NoFont, Other };

class SdlBackend : public Backend {
  public:
    static std::unique_ptr<SdlBackend> Create(const SdlOptions& options, StartFailure* failure,
                                              std::string* error);
    ~SdlBackend() override;

    void PollInput(std::vector<InputEvent>& out) override;
    double NextFrameDelta() override;
    void Render(const DrawList& list) override;
    const TextMetrics& Metrics() const override { return text_; }
    AudioDevice* Audio() override { return audio_.IsOpen() ? &audio_ : nullptr; }
    ScreenInfo Screen() const override;
    bool QuitRequested() override { return quit_; }
    bool InputPending() const override;
    // SDL's event wait; MainThread::Post wakes it with an event of its own.
    double WaitForEvents(double seconds) override;
    bool RunsEveryFrame() const override { return options_.frames > 0; }
    // Drops the text and image textures the picture on the screen does not use.
    void Idle() override;

    void RequestQuit() { quit_ = true; }
    void ToggleFullscreen();
    bool IsFullscreen() const;

    // The screenshot was asked for and written (false with the reason when writing failed).
    bool ScreenshotDone() const { return screenshotDone_; }
    const std::string& ScreenshotError() const { return screenshotError_; }

    // The output in pixels and where the canvas sits in it.
    int OutputWidth() const { return outW_; }
    int OutputHeight() const { return outH_; }
    const Viewport& CurrentViewport() const { return viewport_; }
    // The window's place and size in the window system's points.
    Rect WindowRect() const;
    // Converts a window position (in the window system's points) to canvas units.
    Vec2 WindowToCanvas(float x, float y) const;

    TextRenderer& Text() { return text_; }
    ImageCache& Images() { return images_; }
    const RenderStats& LastStats() const { return renderer_->LastStats(); }
    std::string RendererName() const;
    // Seconds the last frame spent turning the draw list into SDL's geometry (the backend's own
    // work) and presenting it (the driver's), for the benchmark.
    double LastDrawSeconds() const { return lastDraw_; }
    // Frames actually drawn: a frame that shows exactly what the last one showed is skipped,
    // unless the window needs repainting (shown, exposed, resized).
    int FramesDrawn() const { return framesDrawn_; }
    void ForceRedraw() { forceRedraw_ = true; }
    double LastPresentSeconds() const { return lastPresent_; }
    bool VsyncActive() const { return vsyncActive_; }

  private:
    SdlBackend() = default;
    bool Start(const SdlOptions& options, StartFailure* failure, std::string* error);
    void UpdateOutputSize();
    void SaveWindow();
    void WriteScreenshot(const DrawList& list);

    SdlOptions options_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    TextRenderer text_;
    ImageCache images_;
    std::unique_ptr<Renderer> renderer_;
    MixerAudio audio_;
    bool videoStarted_ = false;
    bool quit_ = false;
    bool vsyncActive_ = false;
    bool limitFrames_ = true;      // sleep to the target rate (vsync does not already)
    double lastFrameStart_ = -1;   // seconds
    bool resumed_ = false;         // the loop slept: the next frame starts a new schedule
    double lastIdleStep_ = -1;     // the web build: when the last idle step ran
    std::uint32_t wakeEvent_ = 0;  // SDL event type of MainThread::Post's wake-up
    double nextDeadline_ = 0;
    int framesRendered_ = 0;
    int outW_ = 0, outH_ = 0;
    int winW_ = 0, winH_ = 0;
    Vec2 canvasSize_{1080, 1920};
    Viewport viewport_;
    bool mouseDown_ = false;
    Vec2 mouse_;
    bool screenshotDone_ = false;
    std::string screenshotError_;
    float dpi_ = 96;
    double lastDraw_ = 0, lastPresent_ = 0;
    int framesDrawn_ = 0;
    bool forceRedraw_ = true;
    bool presentedLast_ = false;
    std::uint64_t lastHash_ = 0;
    std::uint64_t seenArrivals_ = 0;  // ImageCache::Arrivals() when last drawn
};

}  // namespace engine::sdl
