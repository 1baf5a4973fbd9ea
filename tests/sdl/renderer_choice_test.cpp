/*
 * Table tests for the choice between accelerated and software rendering. One function turns a
 * setting's text into an override; the other weighs that override, SDL's hint, the renderer's name
 * and the GL string. The rows fix the precedence: a Software or Gpu override decides first, then a
 * hint naming a renderer keeps the accelerated choice, and only then can a software rasteriser in
 * the GL string lead to Software.
 */
#include "engine/sdl/renderer_choice.h"

#include <gtest/gtest.h>

namespace engine::sdl {
namespace {

// Case and surrounding spaces are ignored, but the whole word must match: "soft" gives Unknown,
// not Software.
TEST(RendererChoice, ParsesTheOverride) {
    struct Case {
        const char* value;
        RendererOverride want;
    } cases[] = {
        {"", RendererOverride::Auto},
        {"auto", RendererOverride::Auto},
        {" Software ", RendererOverride::Software},
        {"sw", RendererOverride::Software},
        {"GPU", RendererOverride::Gpu},
        {"accelerated", RendererOverride::Gpu},
        {"opengl", RendererOverride::Unknown},
        {"soft", RendererOverride::Unknown},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseRendererOverride(c.value), c.want) << c.value;
}

// The radeonsi row holds "LLVM" and the Intel row "Mesa", as software rows do, so neither word
// alone may decide for Software.
TEST(RendererChoice, SoftwareOnlyWhereTheGpuIsItselfSoftware) {
    using O = RendererOverride;
    using C = RendererChoice;
    struct Case {
        O override;
        const char* hint;
        const char* renderer;
        const char* gl;
        C want;
    } cases[] = {
        // Xvfb, virtual machines: Mesa's and Google's rasterisers.
        {O::Auto, "", "opengl", "llvmpipe (LLVM 15.0.6, 256 bits)", C::Software},
        {O::Auto, "", "opengles2", "softpipe", C::Software},
        {O::Auto, "", "opengl", "Mesa X11 swrast", C::Software},
        {O::Auto, "", "opengles2", "ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device))",
         C::Software},
        {O::Auto, "", "opengl", "GDI Generic", C::Software},
        // Real GPUs keep the accelerated renderer.
        {O::Auto, "", "opengl", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", C::Accelerated},
        {O::Auto, "", "opengl", "NVIDIA GeForce RTX 3060/PCIe/SSE2", C::Accelerated},
        {O::Auto, "", "opengl", "AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)",
         C::Accelerated},
        // Not drawn through GL, or the GL string unknown: SDL's choice stands.
        {O::Auto, "", "direct3d11", "", C::Accelerated},
        {O::Auto, "", "metal", "", C::Accelerated},
        {O::Auto, "", "opengl", "", C::Accelerated},
        {O::Auto, "", "", "", C::Accelerated},
        // The overrides, and SDL's own hint, win over the detection.
        {O::Gpu, "", "opengl", "llvmpipe (LLVM 15.0.6, 256 bits)", C::Accelerated},
        {O::Software, "", "opengl", "NVIDIA GeForce RTX 3060/PCIe/SSE2", C::Software},
        {O::Software, "", "", "", C::Software},
        {O::Auto, "opengl", "opengl", "llvmpipe (LLVM 15.0.6, 256 bits)", C::Accelerated},
        {O::Auto, "opengles2", "opengles2", "softpipe", C::Accelerated},
        {O::Software, "opengl", "", "", C::Software},
    };
    // Every row fails at this same line, so the streamed inputs are what identify the row.
    for (const Case& c : cases)
        EXPECT_EQ(ChooseRenderer(c.override, c.hint, c.renderer, c.gl), c.want)
            << "hint '" << c.hint << "' renderer '" << c.renderer << "' gl '" << c.gl << "'";
}

}  // namespace
}  // namespace engine::sdl
