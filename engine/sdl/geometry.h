#pragma once
// Triangles for an image command: plain (optionally keeping the sprite's aspect), nine-sliced,
// or partly filled (horizontal, vertical, radial). Positions are in the command's rectangle
// space; texture coordinates are fractions of the whole texture. The renderer transforms the
// positions to pixels, so rotation and scale come for free.

#include <vector>

#include "engine/core/draw.h"

namespace engine::sdl {

struct MeshVertex {
    Vec2 pos;
    Vec2 uv;
};

struct Mesh {
    std::vector<MeshVertex> vertices;
    std::vector<int> indices;
    void Clear() {
        vertices.clear();
        indices.clear();
    }
    // Appends the quad a-b-c-d (clockwise on screen) as two triangles.
    void Quad(MeshVertex a, MeshVertex b, MeshVertex c, MeshVertex d);
};

// The part of the texture the sprite covers: u0, v0 (top left) to u1, v1, as fractions.
struct UvRect {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

// Appends the triangles of `image` drawn into `rect`. `spriteSize` is the sprite's own size in
// pixels (for nine-slice borders and the aspect ratio; 0 when unknown).
void BuildImageMesh(const ImageDraw& image, const Rect& rect, Vec2 spriteSize, const UvRect& uv,
                    Mesh& out);

// The rectangle a sprite of `spriteSize` takes inside `rect` keeping its aspect ratio, centred.
Rect FitAspect(const Rect& rect, Vec2 spriteSize);

}  // namespace engine::sdl
