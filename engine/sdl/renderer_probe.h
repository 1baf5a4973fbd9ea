#pragma once
// What SDL's accelerated renderer would run on, asked in a short-lived child process, so that a
// program which then chooses the software renderer never has the GL driver (about 100 MB of code,
// heap and threads for Mesa's llvmpipe) loaded into itself.

#include <optional>
#include <string>

namespace engine::sdl {

struct RendererProbe {
    std::string rendererName;  // the renderer SDL made ("opengl", "opengles2", ...)
    std::string glRenderer;    // its GL_RENDERER string when it draws through OpenGL, else empty
};

// Runs before SDL's video starts in this process. Nothing when the probe could not run (no
// fork, no display in the child, no accelerated renderer, no answer within a few seconds): the
// caller then checks in its own process as before.
std::optional<RendererProbe> ProbeAcceleratedRenderer();

}  // namespace engine::sdl
