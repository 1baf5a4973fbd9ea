/*
 * Draws a list of images, texts, clips and cached layers through an SDL renderer. Drawings pass
 * through a mesh to Emit, which either copies rectangles straight away (software renderer) or
 * lists triangles until Flush. Since listed triangles reach SDL late, whatever changes the clip or
 * target, or draws directly, has to call Flush first or the drawing order breaks. Layers are kept
 * as output-sized pictures, and scaled or tinted parts of textures as ready copies; both are aged
 * by a frame counter that Draw advances. The state is shared by all steps, so Draw has to set up
 * the output size, the base clip and the covers before commands run.
 */
#include "engine/sdl/renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/res/resources.h"
#include "engine/sdl/batch_plan.h"
#include "engine/sdl/cover.h"
#include "engine/sdl/geometry.h"

namespace engine::sdl {

namespace {

// Clamps each channel to 0..1 before scaling, so an overbright colour cannot wrap around in eight
// bits; 0.5 becomes 127.5 and rounds to 128, and 1.7 becomes 255.
SDL_Color ToSdl(const Color& c) {
    auto u8 = [](float v) {
        return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    return {u8(c.r), u8(c.g), u8(c.b), u8(c.a)};
}

// Edges in output pixels, x1 and y1 exclusive. An inverted rectangle counts as empty, which lets
// Intersect return one for inputs that do not meet.
struct PixelRect {
    float x0, y0, x1, y1;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    // Strict comparisons: rectangles that merely share an edge do not overlap.
    bool Overlaps(const PixelRect& o) const {
        return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
    }
    PixelRect Intersect(const PixelRect& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
    // Rounds the edges, not the size, so two rectangles sharing an edge still share it afterwards:
    // 10.4 to 20.6 becomes 10 to 21, width 11. Inverted input gives size zero rather than a
    // negative one.
    SDL_Rect Rounded() const {
        int ix0 = static_cast<int>(std::lround(x0)), iy0 = static_cast<int>(std::lround(y0));
        int ix1 = static_cast<int>(std::lround(x1)), iy1 = static_cast<int>(std::lround(y1));
        return {ix0, iy0, std::max(0, ix1 - ix0), std::max(0, iy1 - iy0)};
    }
};

}  // namespace

// Rounds a text scale up to the next eighth of a doubling, so a smoothly growing label asks for
// few distinct sizes and is shrunk rather than enlarged.
float TextScaleStep(float scale) {
    // Written as a negation so that NaN also ends up here with zero and negative scales.
    if (!(scale > 0) || std::abs(scale - 1) <= 0.01f) return 1;
    // For 1.5, log2 times 8 is about 4.68, which goes up to 5 and gives 2^(5/8), about 1.54. The
    // small subtraction keeps exact steps in place: 2 gives 8 and stays 2 even with a little float
    // noise.
    return std::exp2(std::ceil(std::log2(scale) * 8 - 1e-4f) / 8);
}

// Everything kept between frames plus the scratch buffers of one drawing. `text` and `images` are
// references, so their owners must outlive the renderer.
struct Renderer::State {
    TextRenderer& text;
    ImageCache& images;
    SDL_Renderer* target = nullptr;
    RenderStats stats;
    // The geometry calls of the drawings since the last flush, in drawing order: a drawing goes
    // into an earlier call with its texture when nothing in between overlaps it (BatchPlan).
    struct Pending {
        std::shared_ptr<SDL_Texture> texture;  // kept alive until the call is made
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
    };
    std::vector<Pending> pending;
    // Entries below this index are live; those above are emptied ones whose vectors keep their
    // memory for the next use. It must match the number of calls `plan` knows about.
    std::size_t pendingUsed = 0;
    BatchPlan plan;
    std::vector<SDL_Vertex> placed;             // one drawing's vertices, in pixels
    std::shared_ptr<SDL_Texture> batchTexture;  // the texture of the drawing being listed
    // Clip stack in output pixels. Each entry is already cut to the one below it, and the bottom
    // one is never popped, so back() is valid while commands are drawn.
    std::vector<PixelRect> clips;
    Mesh mesh;
    // SDL's software renderer leaves seams between triangles; its rectangle copies meet exactly.
    bool copyRects = false;
    struct QuadRect {
        Vec2 a, c, uv0, uv1;  // top left and bottom right corners in pixels, and their uv
    };
    // Scratch for Copy: all quads are checked and collected here before the first is drawn.
    std::vector<QuadRect> quadRects;

    // The software renderer's scaled, tinted or flipped blits go through slow general paths; a
    // part of a texture drawn the same way two frames running is kept ready at its drawn size,
    // tint and flip, and blitted one to one from then on. What changes every frame (a fade, a
    // growing label) is drawn directly and kept nowhere.
    struct PreparedKey {
        // Compared by address, which a later texture may reuse; PreparedEntry::source tells the
        // two apart.
        SDL_Texture* source;
        // The part of the source in texture pixels, the drawn size in output pixels, and SDL_FLIP
        // bits.
        int x, y, w, h, dw, dh, flip;
        Uint32 color;
        bool operator==(const PreparedKey&) const = default;
    };
    struct PreparedKeyHash {
        std::size_t operator()(const PreparedKey& k) const {
            std::size_t h = std::hash<const void*>()(k.source);
            for (int v : {k.x, k.y, k.w, k.h, k.dw, k.dh, k.flip, static_cast<int>(k.color)})
                h = h * 1000003u ^ static_cast<std::size_t>(v);
            return h;
        }
    };
    // An entry can exist without `ready`: it then just records when the drawing was last seen,
    // which is how a repeat is recognised.
    struct PreparedEntry {
        std::weak_ptr<SDL_Texture> source;  // expired: the key's texture is gone
        std::shared_ptr<SDL_Texture> ready;
        std::uint64_t lastFrame = 0;
        std::uint64_t layerFrame = 0;  // last drawn into a layer's picture
        std::size_t bytes = 0;
    };
    static constexpr std::size_t kPreparedBudget = 16u << 20;
    std::unordered_map<PreparedKey, PreparedEntry, PreparedKeyHash> prepared;
    // Sum of `bytes` over the entries in `prepared`; whoever removes or resets an entry has to
    // subtract its share, or the budget is used up by copies that no longer exist.
    std::size_t preparedBytes = 0;
    // Zero means "never" in the entries' frame fields; Draw increments before drawing, so real
    // frames start at 1.
    std::uint64_t frame = 0;
    // A new screen makes its copies over a few frames rather than stalling one.
    static constexpr int kPreparedPerFrame = 24;
    int madeThisFrame = 0;
    std::vector<Uint32> pixels;

    // Returns a copy of the texture part with size, tint and flip already applied, or null when
    // the caller should draw directly. The pointer belongs to the entry in `prepared`, so it is
    // meant for immediate use.
    SDL_Texture* Prepared(const std::shared_ptr<SDL_Texture>& texture, const SDL_Rect& src, int dw,
                          int dh, int flip, SDL_Color c) {
        if (dw <= 0 || dh <= 0 || dw > 2048 || dh > 2048) return nullptr;
        bool plain = flip == SDL_FLIP_NONE && src.w == dw && src.h == dh && c.r == 255 &&
                     c.g == 255 && c.b == 255 && c.a == 255;
        if (plain) return nullptr;  // already a one-to-one blit
        PreparedKey key{texture.get(),
                        src.x,
                        src.y,
                        src.w,
                        src.h,
                        dw,
                        dh,
                        flip,
                        static_cast<Uint32>(c.r) << 24 | static_cast<Uint32>(c.g) << 16 |
                            static_cast<Uint32>(c.b) << 8 | c.a};
        // Creates the entry on first sight, even if null is returned below, so that the next frame
        // can see the repeat.
        PreparedEntry& e = prepared[key];
        // A fresh entry's empty weak pointer reports expired too, so the second half of the test
        // is needed to tell it from one whose texture has died.
        if (e.source.expired() && (e.ready || e.lastFrame != 0)) {  // a new texture, same address
            preparedBytes -= e.bytes;
            e = {};
        }
        // This frame or the last; a layer's picture is drawn seldom, its tiles repeat anyway.
        bool again = (e.lastFrame != 0 && e.lastFrame + 1 >= frame) || inLayer;
        e.source = texture;
        // Must follow the computation of `again`, which reads the old value: last seen in frame 7
        // and drawn in frame 8 is a repeat, last seen in frame 6 is not.
        e.lastFrame = frame;
        if (inLayer) e.layerFrame = frame;
        if (e.ready) return e.ready.get();
        if (!again || madeThisFrame >= kPreparedPerFrame) return nullptr;
        std::size_t bytes = static_cast<std::size_t>(dw) * static_cast<std::size_t>(dh) * 4;
        // Nothing is evicted here; a full budget means direct drawing until DropPrepared frees
        // room. A 512 by 512 copy takes 1 MiB, so sixteen of them fill it.
        if (preparedBytes + bytes > kPreparedBudget) return nullptr;
        SDL_Texture* made =
            SDL_CreateTexture(target, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, dw, dh);
        if (!made) return nullptr;
        // Not necessarily the window: while a layer is redrawn, this is the layer's picture, and
        // drawing has to continue there afterwards.
        SDL_Texture* outer = SDL_GetRenderTarget(target);
        if (SDL_SetRenderTarget(target, made) != 0) {
            SDL_DestroyTexture(made);
            return nullptr;
        }
        SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(target, 0, 0, 0, 0);
        SDL_RenderClear(target);
        SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
        // The source's own mode is remembered because the finished copy needs it and the source,
        // shared with other drawings, gets it back.
        SDL_GetTextureBlendMode(texture.get(), &mode);
        SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_NONE);  // the pixels as they are
        SDL_SetTextureColorMod(texture.get(), c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(texture.get(), c.a);
        SDL_RenderCopyEx(target, texture.get(), &src, nullptr, 0, nullptr,
                         static_cast<SDL_RendererFlip>(flip));
        SDL_SetTextureBlendMode(texture.get(), mode);
        SDL_SetTextureColorMod(texture.get(), 255, 255, 255);
        SDL_SetTextureAlphaMod(texture.get(), 255);
        // Opaque everywhere (a terrain tile): copied without blending, a row at a time.
        bool opaque = false;
        // Just for these two modes does fully opaque content look the same when blending is
        // switched off; with another mode the copy keeps that mode. If reading the pixels fails,
        // `opaque` stays false and the copy is blended.
        if (mode == SDL_BLENDMODE_BLEND || mode == SDL_BLENDMODE_NONE) {
            pixels.resize(static_cast<std::size_t>(dw) * static_cast<std::size_t>(dh));
            if (SDL_RenderReadPixels(target, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                                     dw * 4) == 0)
                opaque = std::all_of(pixels.begin(), pixels.end(),
                                     [](Uint32 p) { return (p >> 24) == 0xff; });
        }
        SDL_SetRenderTarget(target, outer);
        SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_BLEND);
        ApplyClip();  // a change of target forgets the clip
        SDL_SetTextureBlendMode(made, opaque ? SDL_BLENDMODE_NONE : mode);
        // Counted after success, so failed attempts do not use up the frame's allowance.
        ++madeThisFrame;
        e.ready = std::shared_ptr<SDL_Texture>(made, SDL_DestroyTexture);
        e.bytes = bytes;
        preparedBytes += bytes;
        return made;
    }

    // Drops what was not drawn in the last `frames` frames.
    // What the kept layer pictures were last drawn from stays: they are drawn again from it.
    void DropPrepared(std::uint64_t frames) {
        // The oldest redraw among the kept layer pictures; with no layers it stays at the maximum
        // and protects nothing. If that redraw was in frame 10, a copy used for a layer in frame
        // 12 is kept although no frame has drawn it since.
        std::uint64_t layerSince = ~std::uint64_t{0};
        for (const LayerPicture& p : layers) layerSince = std::min(layerSince, p.drawnFrame);
        for (auto it = prepared.begin(); it != prepared.end();) {
            bool forLayer = it->second.layerFrame != 0 && it->second.layerFrame >= layerSince;
            // With `frames` 30 in frame 60, an entry last drawn in frame 29 goes and one from
            // frame 30 stays. Entries whose source texture is gone are dropped in either case,
            // layer or not.
            if ((it->second.lastFrame + frames < frame && !forLayer) ||
                it->second.source.expired()) {
                preparedBytes -= it->second.bytes;
                it = prepared.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Cached subtrees (DrawCommand::Layer): each drawn into a picture the size of the output,
    // drawn again when its commands, the viewport or the clip change, copied otherwise.
    struct LayerPicture {
        // Identifies the layer from frame to frame; here it is compared as an address and not
        // followed.
        const GameObject* source = nullptr;
        std::shared_ptr<SDL_Texture> texture;
        int w = 0, h = 0;
        // This and the clip, scale and offsets describe the state the picture was drawn in;
        // DrawLayer compares them with the current ones to decide on a redraw.
        std::uint64_t fingerprint = 0;
        SDL_Rect clip{};
        float scale = 0, offsetX = 0, offsetY = 0;
        // Moves on whenever the layer is shown, while drawnFrame moves only on a redraw; a static
        // layer can have them far apart.
        std::uint64_t lastFrame = 0;
        std::uint64_t drawnFrame = 0;
    };
    std::vector<LayerPicture> layers;
    bool inLayer = false;  // drawing a layer's picture
    int outW = 0, outH = 0;

    State(TextRenderer& t, ImageCache& i) : text(t), images(i) {}

    // Makes the calls listed so far (before a change of clip or target, or a copy).
    void Flush() {
        for (std::size_t i = 0; i < pendingUsed; ++i) {
            Pending& p = pending[i];
            if (!p.indices.empty()) {
                SDL_RenderGeometry(target, p.texture.get(), p.vertices.data(),
                                   static_cast<int>(p.vertices.size()), p.indices.data(),
                                   static_cast<int>(p.indices.size()));
                ++stats.batches;
                stats.vertices += p.vertices.size();
            }
            // Emptied rather than erased, so the buffers are reused and steady drawing needs few
            // allocations.
            p.vertices.clear();
            p.indices.clear();
            p.texture.reset();
        }
        pendingUsed = 0;
        // The plan hands out indices into `pending`, so both have to be reset together.
        plan.Clear();
        batchTexture.reset();
    }

    // Sets the texture for the next Emit; null means a plain coloured mesh. Flush clears it, so
    // Begin belongs directly before Emit.
    void Begin(const std::shared_ptr<SDL_Texture>& texture) { batchTexture = texture; }

    void ApplyClip() {
        SDL_Rect r = clips.back().Rounded();
        SDL_RenderSetClipRect(target, &r);
    }

    // Draws the mesh as rectangle copies when every quad of it lands axis-aligned on the screen,
    // corners on whole pixels so that neighbouring quads meet; false (nothing drawn) otherwise.
    bool Copy(const Mesh& m, const Affine& xf, const Viewport& vp, SDL_Color color, Vec2 snap) {
        // Accepts just the layout of separate quads: four vertices and six indices each. The
        // second quad, for instance, must have indices 4 5 6 4 6 7.
        std::size_t quads = m.vertices.size() / 4;
        if (quads == 0 || m.vertices.size() % 4 != 0 || m.indices.size() != quads * 6) return false;
        // A rotated or skewed transform cannot be shown as upright rectangles.
        if (xf.b != 0 || xf.c != 0) return false;
        quadRects.clear();
        for (std::size_t q = 0; q < quads; ++q) {
            const int* ix = m.indices.data() + q * 6;
            int base = static_cast<int>(q * 4);
            if (ix[0] != base || ix[1] != base + 1 || ix[2] != base + 2 || ix[3] != base ||
                ix[4] != base + 2 || ix[5] != base + 3)
                return false;
            // Corners run around the quad from vertex 0, with 2 opposite it. Once the sides are
            // known to be axis-aligned in position and uv, these two corners describe the quad
            // fully.
            const MeshVertex* v = m.vertices.data() + base;
            if (v[0].pos.x != v[3].pos.x || v[1].pos.x != v[2].pos.x || v[0].pos.y != v[1].pos.y ||
                v[2].pos.y != v[3].pos.y || v[0].uv.x != v[3].uv.x || v[1].uv.x != v[2].uv.x ||
                v[0].uv.y != v[1].uv.y || v[2].uv.y != v[3].uv.y)
                return false;
            quadRects.push_back({vp.ToPixels(xf.Apply(v[0].pos)) + snap,
                                 vp.ToPixels(xf.Apply(v[2].pos)) + snap, v[0].uv, v[2].uv});
        }
        std::shared_ptr<SDL_Texture> texture = batchTexture;  // Flush lets go of it
        // The copies below reach SDL at once, so earlier listed drawings have to go first. It
        // comes after all checks, because a false return promises that nothing was done.
        Flush();
        int tw = 0, th = 0;
        if (texture) {
            SDL_QueryTexture(texture.get(), nullptr, nullptr, &tw, &th);
        } else {
            SDL_SetRenderDrawColor(target, color.r, color.g, color.b, color.a);
        }
        for (const QuadRect& q : quadRects) {
            // Two quads sharing an edge at 10.5 both round it to 11, leaving neither gap nor
            // overlap.
            float x0 = std::round(q.a.x), x1 = std::round(q.c.x), y0 = std::round(q.a.y),
                  y1 = std::round(q.c.y);
            Vec2 uv0 = q.uv0, uv1 = q.uv1;
            int flip = SDL_FLIP_NONE;
            // Rectangles need ascending edges, so mirroring moves into the flip bits. Toggling
            // makes a mirrored position and a mirrored uv cancel out, as they would on triangles.
            if (x1 < x0) std::swap(x0, x1), flip ^= SDL_FLIP_HORIZONTAL;
            if (y1 < y0) std::swap(y0, y1), flip ^= SDL_FLIP_VERTICAL;
            if (uv1.x < uv0.x) std::swap(uv0.x, uv1.x), flip ^= SDL_FLIP_HORIZONTAL;
            if (uv1.y < uv0.y) std::swap(uv0.y, uv1.y), flip ^= SDL_FLIP_VERTICAL;
            // A quad thinner than a pixel can round to nothing.
            if (x1 <= x0 || y1 <= y0) continue;
            SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
            ++stats.copies;
            if (!texture) {
                // An opaque fill is a plain fill: blending it costs several times as much.
                SDL_SetRenderDrawBlendMode(
                    target, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                SDL_RenderFillRectF(target, &dst);
                SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_BLEND);
                continue;
            }
            // Edges are rounded before the size is taken: uv 0.25 to 0.5 on a texture 256 wide
            // gives x 64 and width 64.
            SDL_Rect src{static_cast<int>(std::lround(uv0.x * static_cast<float>(tw))),
                         static_cast<int>(std::lround(uv0.y * static_cast<float>(th))), 0, 0};
            src.w = static_cast<int>(std::lround(uv1.x * static_cast<float>(tw))) - src.x;
            src.h = static_cast<int>(std::lround(uv1.y * static_cast<float>(th))) - src.y;
            if (src.w <= 0 || src.h <= 0) continue;
            if (SDL_Texture* ready = Prepared(texture, src, static_cast<int>(dst.w),
                                              static_cast<int>(dst.h), flip, color)) {
                // Tint and flip are already in the copy, so no modulation or flip is applied
                // again.
                SDL_RenderCopyF(target, ready, nullptr, &dst);
                continue;
            }
            SDL_SetTextureColorMod(texture.get(), color.r, color.g, color.b);
            SDL_SetTextureAlphaMod(texture.get(), color.a);
            if (flip == SDL_FLIP_NONE)
                SDL_RenderCopyF(target, texture.get(), &src, &dst);
            else
                SDL_RenderCopyExF(target, texture.get(), &src, &dst, 0, nullptr,
                                  static_cast<SDL_RendererFlip>(flip));
            // The texture is shared, so the tint must not carry over to its next user.
            SDL_SetTextureColorMod(texture.get(), 255, 255, 255);
            SDL_SetTextureAlphaMod(texture.get(), 255);
        }
        stats.vertices += m.vertices.size();
        return true;
    }

    // Appends the mesh through `xf` (rectangle space to canvas) and the viewport.
    void Emit(const Mesh& m, const Affine& xf, const Viewport& vp, SDL_Color color,
              Vec2 snap = {}) {
        if (copyRects && Copy(m, xf, vp, color, snap)) return;
        if (m.vertices.empty() || m.indices.empty()) return;
        placed.clear();
        // Starts inside out, so the first vertex sets all four sides.
        PixelBox box{1e30f, 1e30f, -1e30f, -1e30f};
        for (const MeshVertex& v : m.vertices) {
            Vec2 p = vp.ToPixels(xf.Apply(v.pos)) + snap;
            placed.push_back({{p.x, p.y}, color, {v.uv.x, v.uv.y}});
            box = {std::min(box.x0, p.x), std::min(box.y0, p.y), std::max(box.x1, p.x),
                   std::max(box.y1, p.y)};
        }
        // Yields the index of an earlier call this drawing may join, or pendingUsed when it needs
        // a new one.
        std::size_t call = plan.Place(batchTexture.get(), box);
        if (call == pendingUsed) {
            if (pending.size() == pendingUsed) pending.emplace_back();
            pending[pendingUsed++].texture = batchTexture;
        }
        Pending& into = pending[call];
        // Mesh indices count from zero, so they are shifted past the vertices already in the call:
        // after 8 vertices, index 2 becomes 10.
        int base = static_cast<int>(into.vertices.size());
        into.vertices.insert(into.vertices.end(), placed.begin(), placed.end());
        for (int i : m.indices) into.indices.push_back(base + i);
    }

    // The opaque layers of the main list (its index, and the pixels its copy replaces), found
    // before it is drawn: a plain fill before one is filled only around it.
    std::vector<std::pair<std::size_t, PixelBox>> covers;
    std::vector<PixelBox> coversLater;

    // Walks the clip commands as DrawCommands will, but without drawing, so each cover is limited
    // to the pixels its layer will really replace. The two walks have to stay in step.
    void FindCovers(const DrawList& list, const Viewport& vp, const PixelRect& canvas) {
        covers.clear();
        std::vector<PixelRect> stack{canvas};
        for (std::size_t i = 0; i < list.commands.size(); ++i) {
            const DrawCommand& c = list.commands[i];
            if (c.kind == DrawCommand::PushClip) {
                Vec2 a = vp.ToPixels(c.clip.Min()), b = vp.ToPixels(c.clip.Max());
                stack.push_back(stack.back().Intersect({a.x, a.y, b.x, b.y}));
            } else if (c.kind == DrawCommand::PopClip) {
                if (stack.size() > 1) stack.pop_back();
            } else if (c.kind == DrawCommand::Layer && c.layer < list.layers.size() &&
                       list.layers[c.layer].opaque && !stack.back().Empty()) {
                // As DrawLayer places its copy.
                Rect bounds = c.transform.Bounds(c.rect);
                Vec2 a = vp.ToPixels(bounds.Min()), b = vp.ToPixels(bounds.Max());
                SDL_Rect shown = PixelRect{a.x, a.y, b.x, b.y}.Intersect(stack.back()).Rounded();
                // An empty cover hides nothing and is left out.
                if (shown.w > 0 && shown.h > 0)
                    covers.push_back(
                        {i, PixelBox{static_cast<float>(shown.x), static_cast<float>(shown.y),
                                     static_cast<float>(shown.x + shown.w),
                                     static_cast<float>(shown.y + shown.h)}});
            }
        }
    }

    // A plain, whole, unrotated fill of the main list at `index` with an opaque layer after it:
    // drawn as the parts the layers leave; false when there is nothing to leave out.
    bool FillAroundCovers(const DrawCommand& c, std::size_t index, const Viewport& vp) {
        // Sprites and other image types would need their uv cut as well, and a turned fill has no
        // upright pixel rectangle; those are drawn whole.
        if (c.image.sprite || c.image.type != ImageType::Simple || c.transform.b != 0 ||
            c.transform.c != 0)
            return false;
        coversLater.clear();
        for (const auto& [at, box] : covers)
            if (at > index) coversLater.push_back(box);
        if (coversLater.empty()) return false;
        Rect bounds = c.transform.Bounds(c.rect);
        Vec2 a = vp.ToPixels(bounds.Min()), b = vp.ToPixels(bounds.Max());
        PixelBox whole{a.x, a.y, b.x, b.y};
        bool hidden = false;
        for (const PixelBox& box : coversLater) hidden = hidden || box.Overlaps(whole);
        // No layer touches the fill, so the ordinary path draws it in one piece.
        if (!hidden) return false;
        ++stats.fillsCut;
        for (const PixelBox& part : Uncovered(whole, coversLater)) {
            // The parts are in pixels, while DrawImage expects canvas units and applies the
            // viewport itself. So each part is converted back, and the transform, already
            // contained in the bounds, is replaced by the identity.
            DrawCommand piece = c;
            piece.transform = Affine{};
            Vec2 p0 = vp.ToCanvas({part.x0, part.y0}), p1 = vp.ToCanvas({part.x1, part.y1});
            piece.rect = {p0.x, p0.y, p1.x - p0.x, p1.y - p0.y};
            DrawImage(piece, vp);
        }
        return true;
    }

    // Runs the main list or a layer's own commands; DrawLayer calls back into it for the latter.
    // `clips` must hold at least one entry.
    void DrawCommands(const std::vector<DrawCommand>& commands, const DrawList& list,
                      const Viewport& vp) {
        // The indices in `covers` refer to the main list, so fills inside a layer must not be
        // tested against them.
        bool main = &commands == &list.commands;
        for (std::size_t index = 0; index < commands.size(); ++index) {
            const DrawCommand& c = commands[index];
            ++stats.commands;
            switch (c.kind) {
                case DrawCommand::PushClip: {
                    // Listed triangles would otherwise be drawn under the new clip instead of the
                    // one they were listed under.
                    Flush();
                    Vec2 a = vp.ToPixels(c.clip.Min()), b = vp.ToPixels(c.clip.Max());
                    // Cut to the enclosing clip, so a nested clip can narrow the area but not
                    // widen it.
                    clips.push_back(clips.back().Intersect({a.x, a.y, b.x, b.y}));
                    ApplyClip();
                    continue;
                }
                case DrawCommand::PopClip:
                    Flush();
                    // A surplus pop leaves the base clip in place.
                    if (clips.size() > 1) clips.pop_back();
                    ApplyClip();
                    continue;
                case DrawCommand::Layer:
                    DrawLayer(c, list, vp);
                    continue;
                case DrawCommand::Image:
                case DrawCommand::Text:
                    break;
            }
            // Whatever lies wholly outside the clip costs nothing more.
            Rect bounds = c.transform.Bounds(c.rect);
            Vec2 a = vp.ToPixels(bounds.Min()), b = vp.ToPixels(bounds.Max());
            const PixelRect& clip = clips.back();
            if (clip.Empty() || !PixelRect{a.x, a.y, b.x, b.y}.Overlaps(clip)) {
                // Text may spill out of its rectangle (no wrap, overflow), so only images are
                // culled.
                if (c.kind == DrawCommand::Image) {
                    ++stats.culled;
                    continue;
                }
                // With an empty clip even overflowing text cannot show.
                if (clip.Empty()) continue;
            }
            if (c.kind == DrawCommand::Image) {
                if (!main || !FillAroundCovers(c, index, vp)) DrawImage(c, vp);
            } else {
                DrawText(c, vp);
            }
        }
    }

    // Shows a layer from its kept picture, redrawing that first if anything it depends on has
    // changed. A layer index out of range is ignored.
    void DrawLayer(const DrawCommand& c, const DrawList& list, const Viewport& vp) {
        if (c.layer >= list.layers.size()) return;
        const engine::DrawLayer& l = list.layers[c.layer];
        // Both the redraw and the copy bypass the pending list.
        Flush();
        const PixelRect& clip = clips.back();
        Rect bounds = c.transform.Bounds(c.rect);
        Vec2 a = vp.ToPixels(bounds.Min()), b = vp.ToPixels(bounds.Max());
        SDL_Rect shown = PixelRect{a.x, a.y, b.x, b.y}.Intersect(clip).Rounded();
        if (clip.Empty() || shown.w <= 0 || shown.h <= 0) return;
        auto it = std::find_if(layers.begin(), layers.end(),
                               [&](const LayerPicture& p) { return p.source == c.source; });
        if (it == layers.end()) {
            LayerPicture fresh;
            fresh.source = c.source;
            it = layers.insert(layers.end(), std::move(fresh));
        }
        LayerPicture& p = *it;
        p.lastFrame = frame;
        // Taken before Redraw, which replaces the `clips` vector and leaves the reference `clip`
        // dangling.
        SDL_Rect clipPixels = clip.Rounded();
        bool stale = !p.texture || p.w != outW || p.h != outH || p.fingerprint != l.fingerprint ||
                     p.scale != vp.scale || p.offsetX != vp.offsetX || p.offsetY != vp.offsetY ||
                     !SDL_RectEquals(&p.clip, &clipPixels);
        if (stale && !Redraw(p, l, list, vp)) {
            DrawCommands(l.commands, list, vp);  // no picture to keep: drawn as it is
            return;
        }
        // Recorded after a successful redraw, so a failed one does not make an outdated picture
        // look current.
        p.fingerprint = l.fingerprint;
        p.clip = clipPixels;
        p.scale = vp.scale;
        p.offsetX = vp.offsetX;
        p.offsetY = vp.offsetY;
        SDL_SetTextureBlendMode(p.texture.get(), l.opaque ? SDL_BLENDMODE_NONE : LayerBlend());
        // The picture has the output's size and coordinates, so the same rectangle serves as
        // source and destination.
        SDL_RenderCopy(target, p.texture.get(), &shown, &shown);
        ++stats.copies;
    }

    // Draws the layer's commands into its picture; false: no picture could be made.
    bool Redraw(LayerPicture& p, const engine::DrawLayer& l, const DrawList& list,
                const Viewport& vp) {
        if (outW <= 0 || outH <= 0) return false;
        if (!p.texture || p.w != outW || p.h != outH) {
            // Releases the old picture before the new one is created, so both need not fit in
            // memory together.
            p.texture.reset();
            SDL_Texture* made = SDL_CreateTexture(target, SDL_PIXELFORMAT_ARGB8888,
                                                  SDL_TEXTUREACCESS_TARGET, outW, outH);
            if (!made) return false;
            p.texture = std::shared_ptr<SDL_Texture>(made, SDL_DestroyTexture);
            p.w = outW;
            p.h = outH;
        }
        SDL_Texture* outer = SDL_GetRenderTarget(target);
        if (SDL_SetRenderTarget(target, p.texture.get()) != 0) {
            // Without a texture the layer counts as stale, so the next frame tries again.
            p.texture.reset();
            return false;
        }
        SDL_RenderSetClipRect(target, nullptr);
        // With blending off, the transparent clear really replaces the old content; drawing then
        // needs blending on again.
        SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(target, 0, 0, 0, 0);
        SDL_RenderClear(target);
        SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_BLEND);
        std::vector<PixelRect> outerClips = clips;
        // The layer starts with the current clip as its base, so a surplus pop inside it cannot
        // reach the outer clips.
        clips.assign(1, outerClips.back());
        ApplyClip();
        inLayer = true;
        DrawCommands(l.commands, list, vp);
        // The last triangles must be made while the picture is still the target, or they would
        // land on the outer one.
        Flush();
        inLayer = false;
        p.drawnFrame = frame;
        SDL_SetRenderTarget(target, outer);
        clips = std::move(outerClips);
        ApplyClip();
        SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_BLEND);
        ++stats.layersDrawn;
        return true;
    }

    // Blended drawing into a clear picture leaves its colours multiplied by their opacity; where
    // the renderer can, the picture is shown as such, otherwise with plain blending (the same
    // wherever the layer is opaque).
    SDL_BlendMode LayerBlend() {
        // Half-opaque white over clear pixels is stored as colour 128, alpha 128. Plain blending
        // would multiply by alpha again and add only 64; the composed mode adds the stored colour
        // as it is. Support is tested once per renderer by trying the mode on the first layer's
        // picture, whose own mode is set again before its copy.
        if (!premultipliedChecked) {
            premultipliedChecked = true;
            premultiplied = SDL_ComposeCustomBlendMode(
                SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
            SDL_Texture* probe = layers.empty() ? nullptr : layers.front().texture.get();
            if (!probe || SDL_SetTextureBlendMode(probe, premultiplied) != 0)
                premultiplied = SDL_BLENDMODE_BLEND;
        }
        return premultiplied;
    }
    bool premultipliedChecked = false;
    SDL_BlendMode premultiplied = SDL_BLENDMODE_BLEND;

    void DrawImage(const DrawCommand& c, const Viewport& vp) {
        Vec2 axis = c.transform.AxisScale();
        // Size on the output, passed to the image cache with the request: a rectangle 100 wide at
        // transform scale 2 and viewport scale 1.5 covers 300 pixels.
        Vec2 drawPixels{c.rect.w * axis.x * vp.scale, c.rect.h * axis.y * vp.scale};
        // `mesh` is one shared scratch buffer; Emit copies out of it, so it can be refilled for
        // the next drawing.
        mesh.Clear();
        if (c.image.sprite) {
            ImageTexture tex = images.Get(*c.image.sprite, drawPixels);
            // An image without a texture is skipped, not drawn as a plain rectangle.
            if (!tex.texture) return;
            BuildImageMesh(c.image, c.rect, tex.spriteSize, tex.uv, mesh);
            Begin(tex.texture);
        } else {
            BuildImageMesh(c.image, c.rect, {}, {}, mesh);
            Begin(nullptr);
        }
        Emit(mesh, c.transform, vp, ToSdl(c.color));
    }

    void DrawText(const DrawCommand& c, const Viewport& vp) {
        Vec2 axis = c.transform.AxisScale();
        // The larger axis decides, so stretched text is not short of pixels. At viewport scale 1.5
        // and transform scale 1.1 the step is about 1.19, which gives about 1.78 pixels per unit.
        float pixelScale = vp.scale * TextScaleStep(std::max(axis.x, axis.y));
        TextImage img = text.Render(c.text, c.rect.Size(), pixelScale);
        if (!img.texture) return;
        // Back from rendered pixels to rectangle units, so the stepped scale changes the sharpness
        // but not the size on screen.
        float w = static_cast<float>(img.width) / img.pixelScale,
              h = static_cast<float>(img.height) / img.pixelScale;
        Rect quad{c.rect.x + img.offset.x, c.rect.y + img.offset.y, w, h};
        mesh.Clear();
        const auto& uv = img.uv;
        mesh.Quad({{quad.x, quad.y}, {uv.u0, uv.v0}}, {{quad.x + w, quad.y}, {uv.u1, uv.v0}},
                  {{quad.x + w, quad.y + h}, {uv.u1, uv.v1}},
                  {{quad.x, quad.y + h}, {uv.u0, uv.v1}});
        // Unrotated text lands on whole pixels, so glyphs keep their crisp edges.
        Vec2 snap;
        const Affine& xf = c.transform;
        // Rotated, skewed or mirrored text is left unsnapped. Otherwise the whole quad moves by
        // one offset: a corner at 10.3 gets -0.3 and lands on 10.
        if (xf.b == 0 && xf.c == 0 && xf.a > 0 && xf.d > 0) {
            Vec2 p = vp.ToPixels(xf.Apply(quad.Min()));
            snap = {std::round(p.x) - p.x, std::round(p.y) - p.y};
        }
        Begin(img.texture);
        Emit(mesh, xf, vp, ToSdl(c.color), snap);
    }
};

Renderer::Renderer(TextRenderer& text, ImageCache& images)
    : s_(std::make_unique<State>(text, images)) {}
// Defined here because State has to be a complete type where it is destroyed.
Renderer::~Renderer() = default;

// Switches to another renderer, or to none with null, after which Draw does nothing. The kept
// textures belong to the previous renderer, so call this while that one still exists. It also
// decides anew on rectangle copies, overriding an earlier SetRectCopies.
void Renderer::SetTarget(SDL_Renderer* renderer) {
    s_->target = renderer;
    SDL_RendererInfo info;
    s_->copyRects = renderer && SDL_GetRendererInfo(renderer, &info) == 0 &&
                    (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    s_->prepared.clear();  // made for the last renderer
    s_->preparedBytes = 0;
    s_->layers.clear();
    s_->premultipliedChecked = false;
    s_->text.SetRenderer(renderer);
    s_->images.SetRenderer(renderer);
}

// Keeps what the latest Draw used, plus the ready copies that kept layer pictures were drawn from,
// and frees the rest without waiting for the periodic cleanup.
void Renderer::ReleaseUnused() {
    s_->DropPrepared(0);
    std::erase_if(s_->layers,
                  [&](const State::LayerPicture& p) { return p.lastFrame < s_->frame; });
}

// For when the renderer has lost the contents of its target textures: ready copies and layer
// pictures are both of that kind and cannot be restored, so they are forgotten and made again by
// later draws.
void Renderer::TargetsLost() {
    s_->layers.clear();
    s_->prepared.clear();
    s_->preparedBytes = 0;
}

// Forces the choice SetTarget made; call it afterwards, since SetTarget sets it again.
void Renderer::SetRectCopies(bool on) {
    s_->copyRects = on;
}

SDL_Renderer* Renderer::Target() const {
    return s_->target;
}
// Counts of the latest Draw; the next one with a target resets them.
const RenderStats& Renderer::LastStats() const {
    return s_->stats;
}

// Draws one frame over the whole output of outW by outH pixels, filling the area around the canvas
// with the bar colour. Presenting the result is left to the caller.
void Renderer::Draw(const DrawList& list, const Viewport& vp, int outW, int outH) {
    State& s = *s_;
    if (!s.target) return;
    s.stats = {};
    // Cleanup runs in every thirtieth frame, so something unused survives for more than 30 frames
    // but fewer than 61.
    if (++s.frame % 30 == 0) {
        s.DropPrepared(30);
        std::erase_if(s.layers,
                      [&](const State::LayerPicture& p) { return p.lastFrame + 30 < s.frame; });
    }
    s.outW = outW;
    s.outH = outH;
    s.madeThisFrame = 0;
    SDL_RenderSetClipRect(s.target, nullptr);
    SDL_Color bar = ToSdl(barColor);
    SDL_SetRenderDrawColor(s.target, bar.r, bar.g, bar.b, 255);
    SDL_RenderClear(s.target);
    SDL_SetRenderDrawBlendMode(s.target, SDL_BLENDMODE_BLEND);

    // The canvas in output pixels: 800 units wide at scale 1.2 and offset 160 spans 160 to 1120.
    // Cut to the output and used as base clip, it keeps drawings off the bars.
    PixelRect canvas{vp.offsetX, vp.offsetY, vp.offsetX + list.canvasSize.x * vp.scale,
                     vp.offsetY + list.canvasSize.y * vp.scale};
    canvas = canvas.Intersect({0, 0, static_cast<float>(outW), static_cast<float>(outH)});
    s.clips.assign(1, canvas);
    s.ApplyClip();
    // Needs the finished canvas rectangle and has to precede DrawCommands, where fills look up the
    // layers that come after them.
    s.FindCovers(list, vp, canvas);

    s.DrawCommands(list.commands, list, vp);
    // Drawings since the last clip or layer command are still merely listed at this point.
    s.Flush();
    SDL_RenderSetClipRect(s.target, nullptr);
}

}  // namespace engine::sdl
