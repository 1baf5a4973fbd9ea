/*
 * Gives the renderer a texture and texture coordinates for a sprite, loading files on first use.
 * Get works out a cache key, the path alone for a raster image or path and pixel size for an SVG,
 * and State::Load finds or creates the entry behind it. A raster picture goes into a shared atlas
 * page if it can, otherwise into its own texture, and Get maps the coordinates to match. Until
 * SetRenderer has supplied a renderer, Get returns an empty result. BeginFrame marks the start of
 * a round of use, against which ReleaseUnused judges what is stale.
 */
#include "engine/sdl/image_cache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <set>

#include "engine/core/log.h"
#include "engine/sdl/atlas.h"
#include "engine/sdl/lru_cache.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "engine/thread/main_thread.h"

// The page fetches some files only when they are first drawn (the portraits): 1 while `file` is
// on its way, and the page calls tavrosk_file_arrived once it is in place.
EM_JS(int, tavrosk_file_pending, (const char* file),
      { return Module.tavroskFilePending ? Module.tavroskFilePending(UTF8ToString(file)) : 0; });
namespace {
std::atomic<std::uint64_t> arrivals{0};
}
extern "C" EMSCRIPTEN_KEEPALIVE void tavrosk_file_arrived() {
    // Counted before the post, so the frame that follows already sees the new number in Arrivals.
    arrivals.fetch_add(1);
    engine::MainThread::Post([] {});  // a frame, which draws it
}
#endif

namespace engine::sdl {

namespace {

// 50,331,648 bytes. A 512 x 512 texture of its own costs 512 * 512 * 4 + 64 = 1,048,640, so 47 of
// them fit.
constexpr std::size_t kDefaultBudget = 48u << 20;  // a phone's share
constexpr float kMaxRaster = 4096;

// A texture of its own has x = y = 0 and tw, th equal to w, h; Get takes any difference between
// the sizes to mean an atlas page.
struct Entry {
    std::shared_ptr<SDL_Texture> texture;
    int w = 0, h = 0;    // the image's size
    int x = 0, y = 0;    // where it lies in the texture (an atlas page)
    int tw = 0, th = 0;  // the texture's size
};

constexpr std::size_t kAtlasPages = 8;  // of small pictures (atlas.h)

bool IsSvg(const std::string& file) {
    if (file.size() < 4) return false;
    std::string ext = file.substr(file.size() - 4);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".svg";
}

}  // namespace

struct ImageCache::State {
    SDL_Renderer* renderer = nullptr;
    LruCache<std::string, Entry> textures{kDefaultBudget};
    // Holds cache keys, not paths, so an SVG that fails at one size is still tried at another.
    std::set<std::string> failed;  // reported once
    std::map<std::string, Vec2> svgSizes;
    // A running total: neither eviction nor Clear lowers it.
    std::uint64_t created = 0;
    bool imgStarted = false;
    bool atlas = false;
    Atlas pages{kAtlasPages, 256};

    ~State() {
        textures.Clear();
        pages.Clear();
        if (imgStarted) IMG_Quit();
    }

    // Puts the picture into an atlas page; false when it is too large or there is no room.
    bool Place(SDL_Surface* surface, Entry& e) {
        Atlas::Placed at;
        if (!atlas || !pages.Place(renderer, surface, at)) return false;
        e.texture = at.texture;
        e.w = surface->w;
        e.h = surface->h;
        e.x = at.x;
        e.y = at.y;
        e.tw = e.th = Atlas::kPage;
        return true;
    }

    // Returns the entry under `key`, creating it if needed; svgW = 0 means a raster file. The
    // pointer leads into the cache and is good only until the entry is evicted or cleared, so Get
    // copies what it needs at once. Null means failed, or on the web still on its way.
    Entry* Load(const std::string& key, const std::string& file, int svgW, int svgH) {
        if (Entry* e = textures.Find(key)) return e;
        if (failed.count(key)) return nullptr;
        SDL_Surface* surface = nullptr;
        if (svgW > 0) {
            if (SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb")) {
                surface = IMG_LoadSizedSVG_RW(rw, svgW, svgH);
                // IMG_LoadSizedSVG_RW leaves the stream open, so it is closed here whether or not
                // the rasterising worked.
                SDL_RWclose(rw);
            }
        } else {
#ifdef __EMSCRIPTEN__
            // Leaves before `failed` is touched, so a later Get asks for the file again.
            if (tavrosk_file_pending(file.c_str())) return nullptr;  // drawn once it is here
#endif
            surface = IMG_Load(file.c_str());
        }
        Entry placed;
        // SVG rasters skip the atlas. When Place refuses, the surface is still ours and goes on to
        // a texture of its own.
        if (surface && svgW <= 0 && Place(surface, placed)) {
            SDL_FreeSurface(surface);
            ++created;
            return &textures.Insert(key, placed,
                                    static_cast<std::size_t>(placed.w + 2 * Atlas::kPad) *
                                            static_cast<std::size_t>(placed.h + 2 * Atlas::kPad) *
                                            4 +
                                        64);
        }
        SDL_Texture* tex = surface ? SDL_CreateTextureFromSurface(renderer, surface) : nullptr;
        // Covers both an unreadable file and a texture the renderer could not create. The key is
        // remembered, so later calls return null without reading the disk or logging again, until
        // Clear.
        if (!tex) {
            LogWarning("image: cannot load " + file + ": " + SDL_GetError());
            failed.insert(key);
            if (surface) SDL_FreeSurface(surface);
            return nullptr;
        }
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
        // Shared ownership lets a texture evicted here live on while a caller still holds it. The
        // entry reads the surface's size, so it has to be built before the surface is freed.
        Entry e{std::shared_ptr<SDL_Texture>(tex, SDL_DestroyTexture),
                surface->w,
                surface->h,
                0,
                0,
                surface->w,
                surface->h};
        SDL_FreeSurface(surface);
        ++created;
        return &textures.Insert(
            key, e, static_cast<std::size_t>(e.w) * static_cast<std::size_t>(e.h) * 4 + 64);
    }
};

ImageCache::ImageCache() : s_(std::make_unique<State>()) {
    int want = IMG_INIT_PNG;
    s_->imgStarted = (IMG_Init(want) & want) == want;
}

// Defined here, where State is a complete type, as unique_ptr needs to delete it.
ImageCache::~ImageCache() = default;

void ImageCache::SetRenderer(SDL_Renderer* renderer) {
    // Textures belong to the renderer that made them, so the old ones go before the new pointer is
    // stored.
    if (renderer != s_->renderer) Clear();
    s_->renderer = renderer;
    // SDL's software renderer copies each picture on its own anyway.
    SDL_RendererInfo info;
    // Decided afresh on each call, so a choice made through SetAtlas has to come after
    // SetRenderer.
    s_->atlas = renderer && SDL_GetRendererInfo(renderer, &info) == 0 &&
                (info.flags & SDL_RENDERER_SOFTWARE) == 0;
}

void ImageCache::SetAtlas(bool on) {
    if (on == s_->atlas) return;
    Clear();
    s_->atlas = on;
}

std::size_t ImageCache::AtlasPages() const {
    return s_->pages.Pages();
}

std::uint64_t ImageCache::Arrivals() {
#ifdef __EMSCRIPTEN__
    return arrivals.load();
#else
    return 0;
#endif
}

float ImageCache::SvgRasterScale(float scale) {
    // Written this way round so that NaN also ends up here, along with zero and negative scales.
    if (!(scale > 0)) return 1;
    // Rounds up to the next power of two in quarter steps: 1.3 has log2 0.379, times 4 is 1.51, up
    // to 2, giving 2^0.5 = 1.414. The small subtraction keeps a scale already on a step from being
    // pushed to the next one by rounding noise.
    return std::exp2(std::ceil(std::log2(scale) * 4 - 1e-4f) / 4);
}

ImageTexture ImageCache::Get(const SpriteInfo& sprite, Vec2 drawPixels) {
    ImageTexture out;
    if (!s_->renderer || sprite.file.empty()) return out;
    Entry* e = nullptr;
    Vec2 docSize;  // the size the sprite's coordinates refer to
    if (IsSvg(sprite.file)) {
        auto known = s_->svgSizes.find(sprite.file);
        if (known == s_->svgSizes.end()) {
            Vec2 size = ReadImageSize(sprite.file);
            if (size.x <= 0 || size.y <= 0) {  // the header did not say: the rasteriser knows
                if (SDL_Surface* probe = IMG_Load(sprite.file.c_str())) {
                    size = {static_cast<float>(probe->w), static_cast<float>(probe->h)};
                    SDL_FreeSurface(probe);
                }
            }
            // The fallback is stored too, so a file that never reveals its size is not probed on
            // every call.
            if (size.x <= 0 || size.y <= 0) size = {256, 256};
            known = s_->svgSizes.emplace(sprite.file, size).first;
        }
        docSize = known->second;
        Vec2 frame = sprite.hasSource ? sprite.source.Size() : docSize;
        // The larger axis wins, and the scale applies to the whole document even if only a part is
        // drawn. A 50 x 50 part of a 200 x 100 document drawn at 130 x 100 needs 2.6, which rounds
        // up to 2.828 and gives a 566 x 283 raster.
        float scale = std::max(frame.x > 0 ? std::abs(drawPixels.x) / frame.x : 1.0f,
                               frame.y > 0 ? std::abs(drawPixels.y) / frame.y : 1.0f);
        scale = std::min(SvgRasterScale(scale), kMaxRaster / std::max(docSize.x, docSize.y));
        scale = std::max(scale, 1.0f / 64);
        // At least one pixel, since a width of 0 would tell Load that this is a raster file.
        int w = std::max(1, static_cast<int>(std::lround(docSize.x * scale)));
        int h = std::max(1, static_cast<int>(std::lround(docSize.y * scale)));
        e = s_->Load(sprite.file + '@' + std::to_string(w) + 'x' + std::to_string(h), sprite.file,
                     w, h);
    } else {
        e = s_->Load(sprite.file, sprite.file, 0, 0);
        if (e) docSize = {static_cast<float>(e->w), static_cast<float>(e->h)};
    }
    if (!e) return out;
    out.texture = e->texture;
    if (sprite.hasSource && docSize.x > 0 && docSize.y > 0) {
        out.uv = {sprite.source.x / docSize.x, sprite.source.y / docSize.y,
                  (sprite.source.x + sprite.source.w) / docSize.x,
                  (sprite.source.y + sprite.source.h) / docSize.y};
        out.spriteSize = sprite.source.Size();
    } else {
        out.spriteSize = docSize;
    }
    // Moves fractions of the picture to fractions of the page. If a picture 64 wide lay at x = 128
    // on a page 1024 wide, 0.5 would become (128 + 32) / 1024 = 0.15625.
    if (e->tw != e->w || e->th != e->h) {  // a part of an atlas page
        auto u = [&](float f) {
            return (static_cast<float>(e->x) + f * static_cast<float>(e->w)) /
                   static_cast<float>(e->tw);
        };
        auto v = [&](float f) {
            return (static_cast<float>(e->y) + f * static_cast<float>(e->h)) /
                   static_cast<float>(e->th);
        };
        out.uv = {u(out.uv.u0), v(out.uv.v0), u(out.uv.u1), v(out.uv.v1)};
    }
    return out;
}

std::uint64_t ImageCache::TexturesCreated() const {
    return s_->created;
}
std::size_t ImageCache::CachedTextures() const {
    return s_->textures.Size();
}
std::size_t ImageCache::CachedBytes() const {
    return s_->textures.Cost();
}
void ImageCache::SetBudget(std::size_t bytes) {
    s_->textures.SetBudget(bytes);
}
void ImageCache::BeginFrame() {
    s_->textures.NextGeneration();
}
std::size_t ImageCache::ReleaseUnused() {
    // Call it after the frame's Get calls: whatever they did not touch since BeginFrame is
    // dropped.
    return s_->textures.EraseUnusedSince(s_->textures.Generation());
}
void ImageCache::Clear() {
    s_->textures.Clear();
    s_->pages.Clear();
    // Forgetting failures and SVG sizes means files are read afresh, so one repaired in the
    // meantime can load.
    s_->failed.clear();
    s_->svgSizes.clear();
}

}  // namespace engine::sdl
