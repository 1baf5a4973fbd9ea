#include "engine/sdl/sdl_backend.h"

#include <SDL.h>
#include <SDL_image.h>
#ifndef __EMSCRIPTEN__
#include <SDL_opengl.h>
#else
#include <emscripten.h>
#endif

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <thread>

#include "engine/core/application.h"
#include "engine/core/draw_list_hash.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/res/preferences.h"
#include "engine/sdl/display_loss.h"
#include "engine/sdl/picture.h"
#include "engine/sdl/renderer_choice.h"
#include "engine/sdl/renderer_probe.h"
#include "engine/thread/main_thread.h"

namespace engine::sdl {

namespace {

// Start reads these keys and SaveWindow writes them; a changed spelling would forget the windows
// players have already saved.
const char* const kPrefX = "WindowX";
const char* const kPrefY = "WindowY";
const char* const kPrefW = "WindowW";
const char* const kPrefH = "WindowH";
const char* const kPrefFullscreen = "WindowFullscreen";

// Seconds from an arbitrary starting point, so only differences between two calls mean anything.
double Now() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

// Keys without an entry give Unknown, which PollInput drops; their characters still arrive as text
// input.
Key MapKey(SDL_Keycode k) {
    switch (k) {
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_HOME:
            return Key::Home;
        case SDLK_END:
            return Key::End;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_F1:
            return Key::F1;
        default:
            return Key::Unknown;
    }
}

// True when at least a good part of `r` lies on some display.
bool OnSomeDisplay(const SDL_Rect& r) {
    // The overlap must reach 100 by 100 on a single display: a window at x 1850 on a display 1920
    // wide shows only 70 columns there and does not count. If the displays cannot be counted, the
    // loop does not run and the answer is false.
    int n = SDL_GetNumVideoDisplays();
    for (int i = 0; i < n; ++i) {
        SDL_Rect b, overlap;
        if (SDL_GetDisplayUsableBounds(i, &b) != 0) continue;
        if (SDL_IntersectRect(&r, &b, &overlap) && overlap.w >= 100 && overlap.h >= 100)
            return true;
    }
    return false;
}

// GL_RENDERER of the current GL context (the one an OpenGL renderer just made); empty when there
// is none.
std::string CurrentGlRenderer() {
#ifdef __EMSCRIPTEN__
    return {};
#else
    if (!SDL_GL_GetCurrentContext()) return {};
    using GetString = const GLubyte*(APIENTRY*)(GLenum);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const GLubyte* r = getString ? getString(GL_RENDERER) : nullptr;
    return r ? reinterpret_cast<const char*>(r) : std::string();
#endif
}

}  // namespace

#ifdef __EMSCRIPTEN__
// The phone's back button (web/pre.js): Escape, pressed and let go, as a keyboard gives it.
extern "C" EMSCRIPTEN_KEEPALIVE void tavrosk_back() {
    for (std::uint32_t type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = SDLK_ESCAPE;
        e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
        SDL_PushEvent(&e);
    }
    Engine::WakeLoop();
}
#endif

std::unique_ptr<SdlBackend> SdlBackend::Create(const SdlOptions& options, StartFailure* failure,
                                               std::string* error) {
    // When Start fails, leaving this function destroys the half-built backend and so releases what
    // had been opened.
    std::unique_ptr<SdlBackend> b(new SdlBackend());
    StartFailure f = StartFailure::None;
    std::string why;
    if (!b->Start(options, &f, &why)) {
        if (failure) *failure = f;
        if (error) *error = why;
        return nullptr;
    }
    if (failure) *failure = StartFailure::None;
    return b;
}

bool SdlBackend::Start(const SdlOptions& options, StartFailure* failure, std::string* error) {
    options_ = options;
    canvasSize_ = options.canvasSize;
    SDL_SetHint(SDL_HINT_APP_NAME, options.title.c_str());
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // SDL's accelerated renderer unless it runs on a software rasteriser anyway (or
    // TAVROSK_RENDERER asks for one or the other); SDL_RENDER_DRIVER is honoured as it stands.
    const char* wanted = SDL_getenv("TAVROSK_RENDERER");
    RendererOverride override = ParseRendererOverride(wanted ? wanted : "");
    if (override == RendererOverride::Unknown) {
        LogWarning(std::string("TAVROSK_RENDERER=") + wanted +
                   " is not software, gpu or auto; the renderer is chosen as usual");
        override = RendererOverride::Auto;
    }
    const char* hint = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    std::string driverHint = hint ? hint : "";
    // What the accelerated renderer runs on is asked in a child process before this one starts
    // its video: when the answer is a software rasteriser, the GL driver is never loaded here.
    std::optional<RendererProbe> probe;
    if (override == RendererOverride::Auto && driverHint.empty())
        probe = ProbeAcceleratedRenderer();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        *failure = StartFailure::NoDisplay;
        *error = std::string("no window system here (") + SDL_GetError() +
                 "); run it in a desktop session, or under xvfb-run";
        return false;
    }
    videoStarted_ = true;
    // Without a window system SDL falls back to drivers that draw nowhere; unless asked for by
    // name (SDL_VIDEODRIVER), that means there is no display.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) &&
        !(asked && SDL_strcasecmp(asked, driver) == 0)) {
        *failure = StartFailure::NoDisplay;
        *error = std::string("no window system here (only SDL's '") + driver +
                 "' driver works); run it in a desktop session, or under xvfb-run";
        return false;
    }

    // The font is checked before the window opens, so a missing package leaves no window behind.
    std::string fontError;
    if (!text_.Init(options.language, &fontError)) {
        *failure = StartFailure::NoFont;
        *error = fontError;
        return false;
    }

    SDL_Rect usable{0, 0, 1280, 1024};
    SDL_GetDisplayUsableBounds(0, &usable);
    WindowSize size = DefaultWindowSize(canvasSize_, usable.w, usable.h);
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    bool fullscreen = options.mode == WindowMode::Fullscreen;
    if (options.rememberWindow) {
        Preferences& prefs = Preferences::Instance();
        if (options.mode == WindowMode::Remembered)
            fullscreen = prefs.GetInt(kPrefFullscreen, 0) != 0;
        if (prefs.HasKey(kPrefW) && prefs.HasKey(kPrefH)) {
            SDL_Rect r{prefs.GetInt(kPrefX, 0), prefs.GetInt(kPrefY, 0), prefs.GetInt(kPrefW, 0),
                       prefs.GetInt(kPrefH, 0)};
            if (r.w >= 200 && r.h >= 200 && r.w <= 16384 && r.h <= 16384) {
                size = {r.w, r.h};
                if (OnSomeDisplay(r)) {  // a screen that was unplugged gets the centre instead
                    x = r.x;
                    y = r.y;
                }
            }
        }
    }
    if (options.windowW > 0 && options.windowH > 0) size = {options.windowW, options.windowH};
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(options.title.c_str(), x, y, size.w, size.h, flags);
    if (!window_) {
        *failure = StartFailure::NoDisplay;
        *error = std::string("cannot open the window: ") + SDL_GetError();
        return false;
    }
    SDL_SetWindowMinimumSize(window_, 180, 320);
    if (!options.iconFile.empty())
        if (SDL_Surface* icon = IMG_Load(options.iconFile.c_str())) {
            SDL_SetWindowIcon(window_, icon);
            SDL_FreeSurface(icon);
        }

    bool vsync = options.vsync && !options.fixedStep;
    Uint32 rflags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE |
                    (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    bool software = ChooseRenderer(override, driverHint, {}, {}) == RendererChoice::Software;
    if (!software && probe)
        software = ChooseRenderer(override, driverHint, probe->rendererName, probe->glRenderer) ==
                   RendererChoice::Software;
    if (!software) {
        sdlRenderer_ = SDL_CreateRenderer(window_, -1, rflags);
        SDL_RendererInfo made;
        if (sdlRenderer_ && SDL_GetRendererInfo(sdlRenderer_, &made) == 0 && made.name) {
            std::string gl = CurrentGlRenderer();
            software =
                ChooseRenderer(override, driverHint, made.name, gl) == RendererChoice::Software;
            if (software) {
                SDL_DestroyRenderer(sdlRenderer_);
                sdlRenderer_ = nullptr;
            }
        }
    }
    if (software && !SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION))
        // The window's own surface straight to the window system, not through the GL driver.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!sdlRenderer_)
        sdlRenderer_ =
            SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!sdlRenderer_) {
        *failure = StartFailure::Other;
        *error = std::string("cannot draw into the window: ") + SDL_GetError();
        return false;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(sdlRenderer_, &info) == 0)
        vsyncActive_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    // Vsync paces a display of about the target rate by itself; faster displays (and no vsync)
    // are held to the target rate by sleeping.
    SDL_DisplayMode mode;
    int refresh = SDL_GetCurrentDisplayMode(0, &mode) == 0 ? mode.refresh_rate : 0;
    int fps = Application::TargetFrameRate() > 0 ? Application::TargetFrameRate() : 60;
    limitFrames_ = !options.fixedStep && !(vsyncActive_ && refresh > 0 && refresh <= fps + 2);

    renderer_ = std::make_unique<Renderer>(text_, images_);
    renderer_->SetTarget(sdlRenderer_);
    UpdateOutputSize();

    if (options.audio) {
        std::string why;
        if (!audio_.Open(&why)) LogWarning("no sound: " + why);
    }
    SDL_StartTextInput();
    // Set once SDL's own connection is open, so that nothing of SDL's replaces it.
    GuardDisplayLoss(options.onDisplayLost);
    // Work posted from another thread wakes the idle wait (SDL_PushEvent is thread safe). One
    // wake-up event at a time is enough.
    wakeEvent_ = SDL_RegisterEvents(1);
    if (wakeEvent_ != static_cast<std::uint32_t>(-1)) {
        std::uint32_t type = wakeEvent_;
        MainThread::SetWakeHook([type] {
            Engine::WakeLoop();  // the browser's loop, paused while idle
            if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, type, type) > 0) return;
            SDL_Event e{};
            e.type = type;
            SDL_PushEvent(&e);
        });
    }
    return true;
}

SdlBackend::~SdlBackend() {
    MainThread::SetWakeHook(nullptr);
    if (window_ && options_.rememberWindow) SaveWindow();
    audio_.Close();
    renderer_.reset();
    images_.Clear();
    text_.ClearCache();
    text_.SetRenderer(nullptr);
    images_.SetRenderer(nullptr);
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_Quit();
}

void SdlBackend::SaveWindow() {
    if (framesDrawn_ == 0) return;  // never shown: nothing the player chose
    Preferences& prefs = Preferences::Instance();
    bool full = IsFullscreen();
    prefs.SetInt(kPrefFullscreen, full ? 1 : 0);
    if (full) return;  // keep the windowed geometry for the way back
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    SDL_GetWindowSize(window_, &w, &h);
    // A size that cannot be used leaves the previously stored geometry untouched.
    if (w <= 0 || h <= 0) return;
    prefs.SetInt(kPrefX, x);
    prefs.SetInt(kPrefY, y);
    prefs.SetInt(kPrefW, w);
    prefs.SetInt(kPrefH, h);
}

void SdlBackend::UpdateOutputSize() {
    // The output is measured in pixels and the window in screen points, and the two differ on
    // high-density displays. The canvas is fitted to the pixels.
    SDL_GetRendererOutputSize(sdlRenderer_, &outW_, &outH_);
    SDL_GetWindowSize(window_, &winW_, &winH_);
    viewport_ = FitCanvas(canvasSize_, outW_, outH_);
    float ddpi = 0;
    int display = SDL_GetWindowDisplayIndex(window_);
    // An unknown density counts as 96. With 96 per point, a window 800 points wide and an output
    // of 1600 pixels, the result is 192.
    if (SDL_GetDisplayDPI(display < 0 ? 0 : display, &ddpi, nullptr, nullptr) != 0 || ddpi <= 0)
        ddpi = 96;
    // The display's density is per window point; the output may have more pixels per point.
    dpi_ = ddpi * (winW_ > 0 ? static_cast<float>(outW_) / static_cast<float>(winW_) : 1.0f);
}

bool SdlBackend::IsFullscreen() const {
    // The desktop fullscreen value has several bits, one of them shared with plain fullscreen, so
    // all of them must match; a test for non-zero would accept either mode.
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
                          SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void SdlBackend::ToggleFullscreen() {
    if (!window_) return;
    if (!IsFullscreen() && options_.rememberWindow) SaveWindow();  // remember where the window was
    // The argument is worked out before the switch, so it still sees the old mode. The sizes are
    // refreshed right after it, without waiting for the window event.
    SDL_SetWindowFullscreen(window_, IsFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    UpdateOutputSize();
    forceRedraw_ = true;
}

Rect SdlBackend::WindowRect() const {
    int x = 0, y = 0, w = 0, h = 0;
    if (window_) {
        SDL_GetWindowPosition(window_, &x, &y);
        SDL_GetWindowSize(window_, &w, &h);
    }
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
            static_cast<float>(h)};
}

Vec2 SdlBackend::WindowToCanvas(float x, float y) const {
    // Mouse positions come in window points while the viewport works in output pixels: with 1600
    // pixels over 800 points, x 100 becomes 200. A window without size keeps a factor of 1.
    float kx = winW_ > 0 ? static_cast<float>(outW_) / static_cast<float>(winW_) : 1;
    float ky = winH_ > 0 ? static_cast<float>(outH_) / static_cast<float>(winH_) : 1;
    return viewport_.ToCanvas({x * kx, y * ky});
}

ScreenInfo SdlBackend::Screen() const {
    ScreenInfo s;
    s.width = outW_;
    s.height = outH_;
    s.dpi = dpi_;
    s.pixelsPerUnit = viewport_.scale;
    return s;
}

std::string SdlBackend::RendererName() const {
    SDL_RendererInfo info;
    if (!sdlRenderer_ || SDL_GetRendererInfo(sdlRenderer_, &info) != 0) return "none";
    return info.name ? info.name : "unknown";
}

void SdlBackend::PollInput(std::vector<InputEvent>& out) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                quit_ = true;
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                // What the kept pictures held is gone: made again with the next frame.
                if (renderer_) renderer_->TargetsLost();
                forceRedraw_ = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED)
                    UpdateOutputSize();
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                    case SDL_WINDOWEVENT_EXPOSED:
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                        forceRedraw_ = true;
                        break;
                    default:
                        break;
                }
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && mouseDown_) {
                    // A press cut off by another window ends where the pointer was last seen.
                    mouseDown_ = false;
                    out.push_back(InputEvent::Up(mouse_));
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                    break;
                mouse_ =
                    WindowToCanvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                mouseDown_ = true;
                out.push_back(InputEvent::Down(mouse_));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                mouse_ =
                    WindowToCanvas(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
                if (mouseDown_) out.push_back(InputEvent::Move(mouse_));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT ||
                    !mouseDown_)
                    break;
                mouse_ =
                    WindowToCanvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                mouseDown_ = false;
                out.push_back(InputEvent::Up(mouse_));
                break;
            case SDL_MOUSEWHEEL: {
                if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
                float dx = e.wheel.preciseX, dy = e.wheel.preciseY;
                if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
                    dx = -dx;
                    dy = -dy;
                }
                // In wheel steps; positive y turned away from the user, positive x shows what
                // lies to the left (the scroll views multiply by their sensitivity).
                out.push_back(InputEvent::Scroll(mouse_, {-dx, dy}));
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Fingers have their normalised place on the window; pointer ids above the mouse's
                // 0.
                Vec2 p = viewport_.ToCanvas({e.tfinger.x * static_cast<float>(outW_),
                                             e.tfinger.y * static_cast<float>(outH_)});
                int id = 1 + static_cast<int>(e.tfinger.fingerId & 0x3fffffff);
                out.push_back(e.type == SDL_FINGERDOWN ? InputEvent::Down(p, id)
                              : e.type == SDL_FINGERUP ? InputEvent::Up(p, id)
                                                       : InputEvent::Move(p, id));
                break;
            }
            case SDL_KEYDOWN: {
                SDL_Keycode k = e.key.keysym.sym;
                bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
                if ((alt && (k == SDLK_RETURN || k == SDLK_KP_ENTER)) || k == SDLK_F11) {
                    if (!e.key.repeat) ToggleFullscreen();
                    break;
                }
                Key key = MapKey(k);
                if (key != Key::Unknown) out.push_back(InputEvent::Press(key));
                break;
            }
            case SDL_KEYUP: {
                SDL_Keycode k = e.key.keysym.sym;
                if (((e.key.keysym.mod & KMOD_ALT) && (k == SDLK_RETURN || k == SDLK_KP_ENTER)) ||
                    k == SDLK_F11)
                    break;
                Key key = MapKey(k);
                if (key != Key::Unknown) out.push_back(InputEvent::Release(key));
                break;
            }
            case SDL_TEXTINPUT:
                out.push_back(InputEvent::Text(e.text.text));
                break;
            default:
                break;
        }
    }
}

bool SdlBackend::InputPending() const {
    SDL_PumpEvents();
    return SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE;
}

double SdlBackend::WaitForEvents(double seconds) {
#ifdef __EMSCRIPTEN__
    // The page may not block: the engine pauses the browser's loop, and the time since the last
    // idle step is the time waited (none when frames ran since: their steps counted it).
    double now = Now();
    double waited =
        lastIdleStep_ < 0 || !resumed_ ? 0 : std::clamp(now - lastIdleStep_, 0.0, seconds);
    lastIdleStep_ = now;
    resumed_ = true;
    return waited;
#endif
    double start = Now();
    if (MainThread::PendingCount() == 0 && seconds > 0) {
        int ms = static_cast<int>(std::ceil(std::min(seconds, 3600.0) * 1000));
        SDL_WaitEventTimeout(nullptr, ms);  // leaves the event in the queue for PollInput
    }
    resumed_ = true;
    return Now() - start;
}

double SdlBackend::NextFrameDelta() {
    int fps = Application::TargetFrameRate() > 0 ? Application::TargetFrameRate() : 60;
    double period = 1.0 / fps;
    if (options_.fixedStep) return period;
    double now = Now();
    if (lastFrameStart_ < 0 || resumed_) {
        // The first frame, or the first after sleeping (the time slept is already game time).
        resumed_ = false;
        lastFrameStart_ = now;
        nextDeadline_ = now + period;
        return period;
    }
    // A skipped frame presented nothing, so vsync did not wait for it either.
    if ((limitFrames_ || !presentedLast_) && now < nextDeadline_) {
        std::this_thread::sleep_for(std::chrono::duration<double>(nextDeadline_ - now));
        now = Now();
    }
    // Frames start a period apart; after a stall the schedule starts again from now.
    nextDeadline_ = std::max(nextDeadline_ + period, now);
    double delta =
        std::clamp(now - lastFrameStart_, 0.0, 0.1);  // a long stall is not a leap in the game
    lastFrameStart_ = now;
    return delta;
}

void SdlBackend::Render(const DrawList& list) {
    if (list.canvasSize != canvasSize_) {
        canvasSize_ = list.canvasSize;
        viewport_ = FitCanvas(canvasSize_, outW_, outH_);
    }
    ++framesRendered_;
    bool last = options_.frames > 0 && framesRendered_ >= options_.frames;
    bool shoot =
        last && !options_.screenshot.empty() && !screenshotDone_ && screenshotError_.empty();
    double start = Now();
    std::uint64_t hash = list.fingerprint != 0 ? list.fingerprint : HashDrawList(list);
    if (std::uint64_t arrivals = ImageCache::Arrivals(); arrivals != seenArrivals_) {
        // A picture that was on its way is here (or may be asked for again): the same list
        // draws something else now, in a kept layer too.
        seenArrivals_ = arrivals;
        forceRedraw_ = true;
        renderer_->TargetsLost();
    }
    if (!forceRedraw_ && !shoot && hash == lastHash_) {
        // What is on the screen is already this frame.
        lastDraw_ = Now() - start;
        lastPresent_ = 0;
        presentedLast_ = false;
        if (last) quit_ = true;
        return;
    }
    forceRedraw_ = false;
    lastHash_ = hash;
    text_.BeginFrame();
    images_.BeginFrame();
    renderer_->Draw(list, viewport_, outW_, outH_);
    lastDraw_ = Now() - start;
    if (shoot) {
        // Drawn again at the canvas's own size, so the picture does not depend on the screen.
        WriteScreenshot(list);
        SDL_SetRenderTarget(sdlRenderer_, nullptr);
        renderer_->Draw(list, viewport_, outW_, outH_);
    }
    double presentStart = Now();
    SDL_RenderPresent(sdlRenderer_);
    lastPresent_ = Now() - presentStart;
    presentedLast_ = true;
    ++framesDrawn_;
    if (framesDrawn_ == 1) SDL_ShowWindow(window_);  // shown with its first picture, not blank
    if (last) quit_ = true;
}

void SdlBackend::Idle() {
    // What the last drawn frame used is what the screen shows; the rest belongs to panels that
    // have closed (or to pictures that will be made again when they come back).
    if (framesDrawn_ == 0) return;
    renderer_->ReleaseUnused();
    std::size_t released = text_.ReleaseUnused() + images_.ReleaseUnused();
#ifdef __GLIBC__
    // Hand the freed pages back to the system rather than keeping them for the next screen.
    if (released > 0) malloc_trim(0);
#else
    (void)released;
#endif
}

// Draws the list into a texture of the canvas's rounded size and saves that. A failure at any step
// leaves its reason in screenshotError_, and the run goes on.
void SdlBackend::WriteScreenshot(const DrawList& list) {
    int w = static_cast<int>(std::lround(list.canvasSize.x)),
        h = static_cast<int>(std::lround(list.canvasSize.y));
    SDL_Texture* target =
        SDL_CreateTexture(sdlRenderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!target || SDL_SetRenderTarget(sdlRenderer_, target) != 0) {
        screenshotError_ = std::string("cannot draw the canvas off screen: ") + SDL_GetError();
        if (target) SDL_DestroyTexture(target);
        return;
    }
    renderer_->Draw(list, Viewport{}, w, h);
    std::string why;
    // Read while the texture is still the target, because ReadRenderer takes its size and pixels
    // from the current one. Only then is the target reset and the texture destroyed.
    auto picture = ReadRenderer(sdlRenderer_, &why);
    SDL_SetRenderTarget(sdlRenderer_, nullptr);
    SDL_DestroyTexture(target);
    if (!picture) {
        screenshotError_ = "cannot read the canvas back: " + why;
        return;
    }
    // Opaque everywhere: the canvas is shown over black.
    for (std::size_t i = 3; i < picture->rgba.size(); i += 4) picture->rgba[i] = 255;
    if (!SavePicture(*picture, options_.screenshot, &why)) {
        screenshotError_ = "cannot write " + options_.screenshot + ": " + why;
        return;
    }
    // Set only once the file has been written.
    screenshotDone_ = true;
}

}  // namespace engine::sdl
