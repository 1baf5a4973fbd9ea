#pragma once
// Which SDL renderer the window draws with. SDL's accelerated renderers are the right choice on
// a real GPU; where the "GPU" is itself a software rasteriser (Mesa's llvmpipe or softpipe,
// SwiftShader, Windows' GDI OpenGL: Xvfb, virtual machines, remote desktops), SDL's own software
// renderer draws the same picture for about half the CPU and without the driver's threads and
// memory. Pure functions, so the decision is tested without a display.

#include <string_view>

namespace engine::sdl {

// TAVROSK_RENDERER: "software", "gpu" (keep SDL's accelerated renderer whatever it runs on) or
// "auto" / unset.
enum class RendererOverride { Auto, Software, Gpu, Unknown };
RendererOverride ParseRendererOverride(std::string_view value);

enum class RendererChoice {
    Accelerated,  // keep the renderer SDL made
    Software,     // SDL's software renderer
};

// True for the renderer strings of the known software rasterisers (GL_RENDERER, any case).
bool IsSoftwareRasteriser(std::string_view glRenderer);

// `driverHint` is SDL_RENDER_DRIVER as the user set it (empty: unset); `rendererName` the name of
// the renderer SDL made (empty: none made yet); `glRenderer` its GL_RENDERER string when it draws
// through OpenGL (empty otherwise). A renderer named in SDL_RENDER_DRIVER is always kept.
RendererChoice ChooseRenderer(RendererOverride override, std::string_view driverHint,
                              std::string_view rendererName, std::string_view glRenderer);

}  // namespace engine::sdl
