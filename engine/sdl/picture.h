#pragma once
// Pictures in memory (RGBA, 8 bits a channel), PNG files, and a renderer that draws into memory
// without a window (software rendering), for screenshots and for tests.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;

namespace engine::sdl {

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // rows top to bottom

    std::array<std::uint8_t, 4> At(int x, int y) const {
        const std::uint8_t* p =
            &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                   static_cast<std::size_t>(x)) *
                  4];
        return {p[0], p[1], p[2], p[3]};
    }
};

std::optional<Picture> LoadPicture(const std::string& file, std::string* error = nullptr);
bool SavePicture(const Picture& picture, const std::string& file, std::string* error = nullptr);
// The current render target (or the window) of `renderer`, read back.
std::optional<Picture> ReadRenderer(SDL_Renderer* renderer, std::string* error = nullptr);

// A software renderer drawing into a picture in memory.
class OffscreenCanvas {
  public:
    OffscreenCanvas(int width, int height);
    ~OffscreenCanvas();
    OffscreenCanvas(const OffscreenCanvas&) = delete;
    OffscreenCanvas& operator=(const OffscreenCanvas&) = delete;

    bool Ok() const { return renderer_ != nullptr; }
    SDL_Renderer* Renderer() const { return renderer_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    Picture Read() const;

  private:
    int width_, height_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

}  // namespace engine::sdl
