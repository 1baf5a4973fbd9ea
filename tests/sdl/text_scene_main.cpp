// Writes a picture of the CJK text scene through the real SDL backend:
//   tavrosk_text_scene FILE.png
// (run it under xvfb-run when there is no display).
#include <cstdio>
#include <string>

#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/sdl/sdl_backend.h"
#include "text_scene.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE.png\n", argv[0]);
        return 2;
    }
    engine::sdl::SdlOptions options;
    options.title = "Tavrosk: text";
    options.mode = engine::sdl::WindowMode::Windowed;
    options.screenshot = argv[1];
    options.frames = 2;
    options.fixedStep = true;
    options.rememberWindow = false;
    options.audio = false;
    engine::sdl::StartFailure failure;
    std::string error;
    auto backend = engine::sdl::SdlBackend::Create(options, &failure, &error);
    if (!backend) {
        std::fprintf(stderr, "cannot start: %s\n", error.c_str());
        return 1;
    }
    engine::sdl::SdlBackend* sdl = backend.get();
    engine::Engine::Reset(std::move(backend));
    sdl_testing::BuildTextScene();
    engine::Engine::Get().Run();
    bool ok = sdl->ScreenshotDone();
    if (!ok) std::fprintf(stderr, "%s\n", sdl->ScreenshotError().c_str());
    engine::Engine::Reset();
    return ok ? 0 : 1;
}
