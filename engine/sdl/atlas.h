#pragma once
// Atlas pages: small pictures share a few large textures, so a screen of them draws in few
// calls. Each picture keeps a border of its own edge pixels repeated around it, so filtering at
// its edges reads what a texture of its own would (its edge, clamped) and nothing of its
// neighbours. Shelves are filled left to right, top to bottom; the space of a picture let go of
// is not reused on its own, but a page none of whose pictures is held any more (nothing but the
// page list holds its texture) starts again empty. With every page full and held, Place says no
// and the picture takes a texture of its own.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine::sdl {

class Atlas {
  public:
    static constexpr int kPage = 1024;
    static constexpr int kPad = 2;

    // Pictures wider or taller than `largest` keep a texture of their own.
    Atlas(std::size_t maxPages, int largest) : maxPages_(maxPages), largest_(largest) {}

    struct Placed {
        std::shared_ptr<SDL_Texture> texture;  // the page
        int x = 0, y = 0;                      // the picture's top left in it
    };
    // Copies the picture into a page; false when it is too large or there is no room.
    bool Place(SDL_Renderer* renderer, SDL_Surface* surface, Placed& out);
    std::size_t Pages() const { return pages_.size(); }
    void Clear() { pages_.clear(); }

  private:
    struct Page {
        std::shared_ptr<SDL_Texture> texture;
        int x = 0, y = 0, shelf = 0;  // the next free place and the current shelf's height
    };
    std::size_t maxPages_;
    int largest_;
    std::vector<Page> pages_;
    std::vector<std::uint32_t> padded_;
};

}  // namespace engine::sdl
