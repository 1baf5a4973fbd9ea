/*
 * Decides between SDL's accelerated and software renderers by comparing lower-cased text with
 * fixed words. ChooseRenderer tries its rules in order and the first that fits wins: the override,
 * the driver hint, then the GL string. Nothing is kept between calls, so a caller can ask again
 * once it knows more.
 */
#include "engine/sdl/renderer_choice.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace engine::sdl {

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    // std::tolower is undefined for negative values, which a plain char can hold, hence the
    // unsigned parameter.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

}  // namespace

RendererOverride ParseRendererOverride(std::string_view value) {
    std::string v = Lower(Trim(value));
    if (v.empty() || v == "auto") return RendererOverride::Auto;
    if (v == "software" || v == "sw") return RendererOverride::Software;
    if (v == "gpu" || v == "accelerated" || v == "hardware") return RendererOverride::Gpu;
    return RendererOverride::Unknown;
}

bool IsSoftwareRasteriser(std::string_view glRenderer) {
    std::string r = Lower(glRenderer);
    // Lower case, to match the lowered input, and searched for anywhere, as drivers put versions
    // around the name.
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "swiftshader", "software rasterizer",
                             "gdi generic", "apple software renderer"})
        if (r.find(name) != std::string::npos) return true;
    return false;
}

RendererChoice ChooseRenderer(RendererOverride override, std::string_view driverHint,
                              std::string_view rendererName, std::string_view glRenderer) {
    if (override == RendererOverride::Software) return RendererChoice::Software;
    if (override == RendererOverride::Gpu || !Trim(driverHint).empty())
        return RendererChoice::Accelerated;
    std::string name = Lower(rendererName);
    bool gl = name.rfind("opengl", 0) == 0;  // "opengl", "opengles2", "opengles"
    // Without an OpenGL name the GL string is ignored, so empty names give Accelerated.
    if (gl && IsSoftwareRasteriser(glRenderer)) return RendererChoice::Software;
    return RendererChoice::Accelerated;
}

}  // namespace engine::sdl
