/*
 * Turns labels into SDL textures and answers how large text will be. Text is first broken into
 * lines and measured in canvas units at a rounded font size, then drawn at the output's pixel
 * size, so wrapping does not depend on the output's scale. Init must succeed first, since it puts
 * the fallback face at index 0, and Render also needs SetRenderer. Measuring, fitting and
 * rendering share one State holding the faces, a small set of open fonts and the result caches, so
 * even the const methods may open fonts and fill caches. A font pointer must be fetched again
 * after a step that may ask for another size.
 */
#include "engine/sdl/text_renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/utf8.h"
#include "engine/sdl/atlas.h"
#include "engine/sdl/line_break.h"
#include "engine/sdl/lru_cache.h"

namespace engine::sdl {

namespace {

// Render charges four bytes a pixel plus 64, so a 400 by 50 label costs 80,064 bytes and about 209
// of them fit.
constexpr std::size_t kDefaultBudget = 16u << 20;  // bytes of text textures (a phone's share)
constexpr int kMaxTexture = 4096;                  // pixels on either side

// syntheticBold marks a face without bold glyphs of its own that SDL_ttf has to thicken. It is
// kept per face, so the regular and thickened uses of one file are separate entries with separate
// open fonts.
struct Face {
    FontFace face;
    bool syntheticBold = false;
};

// The lines are spans into the text given to LayoutText and hold no characters, so that text must
// be at hand to read them. widths has one entry for each line, in the same order.
struct Layout {
    std::vector<LineSpan> lines;
    std::vector<float> widths;  // units
    float lineHeight = 0;       // units, spacing included
    Vec2 size;
};

// Makes floats usable in cache keys: with a step of 0.01, sizes 24.001 and 24.004 both become 2400
// and share an entry, while 24.006 becomes 2401.
int Quantise(float v, float step) {
    return static_cast<int>(std::lround(v / step));
}

}  // namespace

struct TextRenderer::State {
    std::string language = "zh";
    // Positions in this list are part of the font and label keys, so faces are appended and not
    // reordered; Init alone empties it.
    std::vector<Face> faces;  // 0: the language's sans face
    std::map<std::string, int, std::less<>> faceByHint;
    SDL_Renderer* renderer = nullptr;
    // Each open size of a CJK face holds a megabyte or more of FreeType tables: few are kept.
    LruCache<std::uint64_t, std::shared_ptr<TTF_Font>> fonts{6};
    LruCache<std::string, Vec2> measures{4096};
    LruCache<std::string, float> fits{1024};
    LruCache<std::string, TextImage> images{kDefaultBudget};
    std::uint64_t created = 0;
    bool ttfStarted = false;
    // Labels up to 512 pixels a side share atlas pages on a renderer that draws in batches.
    bool atlas = false;
    Atlas pages{4, 512};

    // The fonts have to be closed while SDL_ttf is still running. The members' own destructors run
    // after this body, too late for that, hence the explicit clearing before TTF_Quit.
    ~State() {
        images.Clear();
        pages.Clear();
        fonts.Clear();
        if (ttfStarted) TTF_Quit();
    }

    int FaceIndex(std::string_view hint, bool bold);
    TTF_Font* Font(int face, int px);
    Layout LayoutText(int face, std::string_view text, float size, float maxWidth, float spacing);
};

// Resolves a hint to a position in faces and remembers the answer, failures included, so a missing
// family is searched for and warned about once per hint and weight. Needs faces[0], which the
// fallback uses.
int TextRenderer::State::FaceIndex(std::string_view hint, bool bold) {
    // The weight is part of the key: "serif" gives "serif|r" or "serif|b". An empty regular hint
    // gives "|r", the entry Init fills in beforehand.
    std::string key = std::string(hint) + (bold ? "|b" : "|r");
    if (auto it = faceByHint.find(key); it != faceByHint.end()) return it->second;
    std::string family;
    if (hint.empty() || hint == "sans")
        family = CjkFamily(language, FaceStyle::Sans);
    else if (hint == "serif" || hint == "brush" || hint == "title")
        family = CjkFamily(language, FaceStyle::Serif);  // the CJK package has no brush face
    else
        family = std::string(hint);
    int index = 0;
    std::string why;
    auto found = FindFontFace(family, bold, &why);
    if (found) {
        // The finder may answer a bold request with a regular face; then the weight is
        // synthesised.
        Face f{*found, bold && !found->bold};
        faces.push_back(f);
        index = static_cast<int>(faces.size()) - 1;
    } else {
        LogWarning("text: " + why + "; using '" + faces[0].face.family + "'");
        // A regular request can share entry 0 as it is, but a bold one needs its own copy of that
        // face with the synthetic flag set.
        if (bold) {
            faces.push_back({faces[0].face, true});
            index = static_cast<int>(faces.size()) - 1;
        }
    }
    faceByHint[key] = index;
    return index;
}

// Returns an open font owned by the cache, or null when the file cannot be opened. Callers must
// not close it.
TTF_Font* TextRenderer::State::Font(int face, int px) {
    px = std::clamp(px, 1, 2048);
    // The face sits in the upper 32 bits and the size in the lower: face 2 at 48 pixels is
    // 0x200000030. The reuse check below reads the face back with a shift.
    std::uint64_t key = (static_cast<std::uint64_t>(face) << 32) | static_cast<std::uint32_t>(px);
    if (auto* f = fonts.Find(key)) return f->get();
    // With every slot taken, the least recently used size of the same face is set to the new
    // size: a few microseconds, where opening the collection again and parsing its tables takes
    // half a millisecond or more in the middle of a frame. (What Font returns is used only until
    // the next call, and the most recent size is never the one reused.)
    if (fonts.Size() >= fonts.Budget())
        if (const std::uint64_t* oldest = fonts.OldestKey();
            oldest && (*oldest >> 32) == static_cast<std::uint64_t>(face)) {
            // Both the key and the shared pointer are copied before Erase, which would otherwise
            // take away the key being read and close the font about to be resized.
            std::uint64_t old = *oldest;
            std::shared_ptr<TTF_Font> reused = *fonts.Find(old);
            fonts.Erase(old);
            // Hinting and bold style carry over because the face is the same. If resizing fails,
            // the font is closed when this block ends and a fresh one is opened below in the freed
            // slot.
            if (TTF_SetFontSize(reused.get(), px) == 0)
                return fonts.Insert(key, std::move(reused)).get();
        }
    const Face& fc = faces[static_cast<std::size_t>(face)];
    TTF_Font* font = TTF_OpenFontIndex(fc.face.file.c_str(), px, fc.face.index);
    if (!font) {
        LogWarning("text: cannot open " + fc.face.file + ": " + TTF_GetError());
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    if (fc.syntheticBold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    return fonts.Insert(key, std::shared_ptr<TTF_Font>(font, TTF_CloseFont)).get();
}

Layout TextRenderer::State::LayoutText(int face, std::string_view text, float size, float maxWidth,
                                       float spacing) {
    Layout out;
    int px = std::max(1, static_cast<int>(std::lround(size)));
    TTF_Font* font = Font(face, px);
    if (!font) return out;
    float k = size / static_cast<float>(px);
    std::string buf;
    auto measure = [&](std::string_view piece) -> float {
        // SDL_ttf wants a terminated string, which a view into the text is not; the one buffer is
        // reused for each piece. A piece that cannot be measured counts as width 0.
        buf.assign(piece);
        int w = 0, h = 0;
        if (buf.empty() || TTF_SizeUTF8(font, buf.c_str(), &w, &h) != 0) return 0;
        return static_cast<float>(w) * k;
    };
    out.lines = BreakLines(text, maxWidth, measure);
    out.lineHeight = static_cast<float>(TTF_FontLineSkip(font)) * k * spacing;
    for (const LineSpan& l : out.lines) {
        float w = measure(l.Of(text));
        out.widths.push_back(w);
        out.size.x = std::max(out.size.x, w);
    }
    out.size.y = out.lineHeight * static_cast<float>(out.lines.size());
    return out;
}

TextRenderer::TextRenderer() : s_(std::make_unique<State>()) {}
TextRenderer::~TextRenderer() = default;

// May be called again to change the language: SDL_ttf is started once, while the faces and hints
// are rebuilt from nothing.
bool TextRenderer::Init(std::string_view language, std::string* error) {
    if (!s_->ttfStarted) {
        if (TTF_Init() != 0) {
            if (error) *error = std::string("SDL_ttf: ") + TTF_GetError();
            return false;
        }
        s_->ttfStarted = true;
    }
    // An unknown language code falls back to "zh".
    s_->language =
        (language == "hk" || language == "jp") ? std::string(language) : std::string("zh");
    s_->faces.clear();
    s_->faceByHint.clear();
    ClearCache();
    // Open fonts are keyed by face position, and position 0 is about to stand for a newly found
    // face.
    s_->fonts.Clear();
    std::string family = CjkFamily(s_->language, FaceStyle::Sans);
    auto face = FindFontFace(family, false, error);
    if (!face) return false;
    s_->faces.push_back({*face, false});
    s_->faceByHint["|r"] = 0;
    // Opening one size now makes an unreadable font file fail here, with a message, rather than at
    // the first label.
    if (!s_->Font(0, 32)) {
        if (error)
            *error =
                "cannot open the font file " + face->file + " (package " + kCjkFontPackage + ")";
        return false;
    }
    return true;
}

const std::string& TextRenderer::Language() const {
    return s_->language;
}

// The reference points into the face list, so it holds only until a new hint adds a face or Init
// runs again. Init must have succeeded before.
const FontFace& TextRenderer::FaceFor(std::string_view hint, bool bold) const {
    return s_->faces[static_cast<std::size_t>(s_->FaceIndex(hint, bold))].face;
}

// Textures belong to the renderer that made them, so they are dropped before the new one is
// stored.
void TextRenderer::SetRenderer(SDL_Renderer* renderer) {
    if (renderer != s_->renderer) ClearCache();
    s_->renderer = renderer;
    // SDL's software renderer copies each label on its own anyway.
    SDL_RendererInfo info;
    // Atlas use is decided afresh here, so a SetAtlas choice has to be made after this call. A
    // null renderer or a failed query turns it off.
    s_->atlas = renderer && SDL_GetRendererInfo(renderer, &info) == 0 &&
                (info.flags & SDL_RENDERER_SOFTWARE) == 0;
}

void TextRenderer::SetAtlas(bool on) {
    if (on == s_->atlas) return;
    ClearCache();
    s_->atlas = on;
}

// Measures with face 0, the regular sans face, since no hint or weight is passed in.
Vec2 TextRenderer::Measure(std::string_view text, float fontSize, float maxWidth,
                           float lineSpacing) const {
    if (text.empty() || s_->faces.empty()) return {0, 0};
    std::string key = std::to_string(Quantise(fontSize, 0.01f)) + '|' +
                      std::to_string(Quantise(maxWidth, 0.1f)) + '|' +
                      std::to_string(Quantise(lineSpacing, 0.01f)) + '|';
    // The text goes last, after a fixed number of numeric fields, so a '|' inside it cannot make
    // two different requests share a key.
    key.append(text);
    if (Vec2* v = s_->measures.Find(key)) return *v;
    Vec2 size = s_->LayoutText(0, text, fontSize, maxWidth, lineSpacing).size;
    s_->measures.Insert(key, size);
    return size;
}

// Tries the full size first, then does a binary search over whole sizes. With fontSize 40, minSize
// 20 and 27 the largest that fits, it tries 30, 24, 27 and 28 and returns 27.
float TextRenderer::FitSize(const TextDraw& t, Vec2 box) const {
    if (!t.bestFit || s_->faces.empty()) return t.fontSize;
    int face = s_->FaceIndex(t.font, t.bold);
    std::string key = std::to_string(face) + '|' + std::to_string(Quantise(t.fontSize, 0.01f)) +
                      '|' + std::to_string(Quantise(t.minSize, 0.01f)) + '|' +
                      std::to_string(Quantise(box.x, 0.1f)) + '|' +
                      std::to_string(Quantise(box.y, 0.1f)) + '|' +
                      std::to_string(Quantise(t.lineSpacing, 0.01f)) + (t.wrap ? "|w|" : "|n|");
    key.append(t.text);
    if (float* f = s_->fits.Find(key)) return *f;
    // Wrapped text is judged by height alone, as its lines were already broken to the box's width.
    // The 0.01 allowance keeps rounding noise from rejecting an exact fit.
    auto fits = [&](float size) {
        Layout l = s_->LayoutText(face, t.text, size, t.wrap ? box.x : 0, t.lineSpacing);
        return l.size.y <= box.y + 0.01f && (t.wrap || l.size.x <= box.x + 0.01f);
    };
    float best = t.fontSize;
    if (!fits(best)) {
        int lo = static_cast<int>(std::ceil(std::min(t.minSize, t.fontSize)));
        int hi = static_cast<int>(std::floor(t.fontSize));
        // Stays the answer when no size fits, so the label then overflows the box at its minimum
        // size.
        best = static_cast<float>(lo);
        while (lo <= hi) {  // the largest whole size that fits
            int mid = (lo + hi) / 2;
            if (fits(static_cast<float>(mid))) {
                best = static_cast<float>(mid);
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
    }
    s_->fits.Insert(key, best);
    return best;
}

// Works from glyph metrics at the layout's own size, without drawing. Horizontally a line counts
// with its full advance width; vertically only the reach of its glyphs counts.
Rect TextRenderer::InkRect(const TextDraw& t, Vec2 box) const {
    if (t.text.empty() || s_->faces.empty()) return {};
    int face = s_->FaceIndex(t.font, t.bold);
    float size = FitSize(t, box);
    Layout layout = s_->LayoutText(face, t.text, size, t.wrap ? box.x : 0, t.lineSpacing);
    int px = std::max(1, static_cast<int>(std::lround(size)));
    // Fetched after FitSize and LayoutText, because both may open or resize fonts and make an
    // earlier pointer stale.
    TTF_Font* font = s_->Font(face, px);
    if (!font || layout.lines.empty()) return {};
    float k = size / static_cast<float>(px);
    float ascent = static_cast<float>(TTF_FontAscent(font)) * k;
    // The block as Render places it in the box.
    Vec2 block = layout.size;
    Vec2 origin{t.hAlign == HAlign::Left     ? 0
                : t.hAlign == HAlign::Center ? (box.x - block.x) / 2
                                             : box.x - block.x,
                t.vAlign == VAlign::Top      ? 0
                : t.vAlign == VAlign::Middle ? (box.y - block.y) / 2
                                             : box.y - block.y};
    bool any = false;
    float left = 0, top = 0, right = 0, bottom = 0;
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        std::string_view line = layout.lines[i].Of(t.text);
        int above = 0, below = 0;
        bool glyphs = false;
        for (std::size_t at = 0; at < line.size();) {
            char32_t cp = utf8::Next(line, at);
            int minx, maxx, miny, maxy, advance;
            if (cp == ' ' || TTF_GlyphMetrics32(font, static_cast<Uint32>(cp), &minx, &maxx, &miny,
                                                &maxy, &advance) != 0)
                continue;
            if (maxy <= miny) continue;  // a blank glyph
            // The first glyph sets both bounds instead of widening from 0. A dash reaching from 10
            // to 14 above the baseline thus gives 10 and 14, not 0 and 14.
            above = glyphs ? std::max(above, maxy) : maxy;
            below = glyphs ? std::min(below, miny) : miny;
            glyphs = true;
        }
        // A line without ink adds nothing to the rectangle, yet its index still moves the later
        // baselines down.
        if (!glyphs) continue;
        float w = layout.widths[i];
        float x = t.hAlign == HAlign::Left     ? 0
                  : t.hAlign == HAlign::Center ? (block.x - w) / 2
                                               : block.x - w;
        float baseline = layout.lineHeight * static_cast<float>(i) + ascent;
        float l = origin.x + x, r = l + w;
        // Glyph metrics grow upwards from the baseline while y grows downwards, hence the
        // subtraction: a baseline at 30 with glyphs reaching 22 up puts the top at 8.
        float tp = origin.y + baseline - static_cast<float>(above) * k;
        float bt = origin.y + baseline - static_cast<float>(below) * k;
        left = any ? std::min(left, l) : l;
        right = any ? std::max(right, r) : r;
        top = any ? std::min(top, tp) : tp;
        bottom = any ? std::max(bottom, bt) : bt;
        any = true;
    }
    if (!any) return {};
    return {left, top, right - left, bottom - top};
}

// Looks the label up by what shapes its pixels, renders it on a miss, then works out the offset
// for this particular box. The returned copy shares ownership of the texture, so evicting the
// cache entry does not pull it from under the caller.
TextImage TextRenderer::Render(const TextDraw& t, Vec2 box, float pixelScale) {
    TextImage none;
    if (t.text.empty() || s_->faces.empty() || !s_->renderer || pixelScale <= 0) return none;
    int face = s_->FaceIndex(t.font, t.bold);
    float size = FitSize(t, box);
    float maxWidth = t.wrap ? box.x : 0;
    int px = std::max(1, static_cast<int>(std::lround(size * pixelScale)));
    // Horizontal alignment is in the key because it moves shorter lines inside the texture.
    // Vertical alignment is not, as it changes only the offset computed after the look-up.
    std::string key = std::to_string(face) + '|' + std::to_string(px) + '|' +
                      std::to_string(Quantise(size, 0.01f)) + '|' +
                      std::to_string(Quantise(maxWidth, 0.1f)) + '|' +
                      std::to_string(Quantise(t.lineSpacing, 0.01f)) + '|' +
                      std::to_string(static_cast<int>(t.hAlign)) + '|';
    key.append(t.text);

    TextImage* img = s_->images.Find(key);
    if (!img) {
        Layout layout = s_->LayoutText(face, t.text, size, maxWidth, t.lineSpacing);
        // A huge block is drawn with fewer pixels rather than not at all.
        float scale = pixelScale;
        float longest = std::max(layout.size.x, layout.size.y) * scale;
        // The longest side is brought down to the limit. A block 3000 units long at 2 pixels a
        // unit would need 6000, so scale drops to about 1.365 and a 40-unit font is drawn at 55
        // pixels instead of 80.
        if (longest > kMaxTexture) scale *= kMaxTexture / longest;
        px = std::max(1, static_cast<int>(std::lround(size * scale)));
        // Asked for after LayoutText, which fetches a font of its own, usually at another size.
        TTF_Font* font = s_->Font(face, px);
        // Nothing is cached here, so the next call tries to open the font again.
        if (!font) return none;
        float lineSkip = static_cast<float>(TTF_FontLineSkip(font)) * t.lineSpacing;
        std::vector<SDL_Surface*> rendered;
        std::string buf;
        int width = 0;
        for (const LineSpan& l : layout.lines) {
            buf.assign(l.Of(t.text));
            // White glyphs can be tinted when drawn, and the key holds no colour. An empty line
            // stores null to keep its place, so the lines after it land at the right height.
            SDL_Surface* s = buf.empty() ? nullptr
                                         : TTF_RenderUTF8_Blended(font, buf.c_str(),
                                                                  SDL_Color{255, 255, 255, 255});
            rendered.push_back(s);
            if (s) width = std::max(width, s->w);
        }
        int height =
            static_cast<int>(std::ceil(lineSkip * static_cast<float>(layout.lines.size())));
        TextImage made;
        made.pixelScale = scale;
        if (width > 0 && height > 0) {
            SDL_Surface* block =
                SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
            if (block) {
                // Starts fully transparent, so the gaps beside and between lines stay clear.
                SDL_FillRect(block, nullptr, 0);
                for (size_t i = 0; i < rendered.size(); ++i) {
                    SDL_Surface* s = rendered[i];
                    if (!s) continue;
                    int x = t.hAlign == HAlign::Left     ? 0
                            : t.hAlign == HAlign::Center ? (width - s->w) / 2
                                                         : width - s->w;
                    // Each position is rounded from the exact product rather than added up, so
                    // errors do not grow: a skip of 30.4 puts lines at 0, 30 and 61.
                    SDL_Rect dst{x, static_cast<int>(std::lround(lineSkip * static_cast<float>(i))),
                                 s->w, s->h};
                    // Copies colour and alpha unchanged. Blending onto the transparent block would
                    // already multiply the colour by alpha, and the later draw would do so again,
                    // leaving dark glyph edges.
                    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
                    SDL_BlitSurface(s, nullptr, block, &dst);
                }
                Atlas::Placed at;
                SDL_Texture* tex = nullptr;
                // A label the atlas does not take gets a texture of its own. tex stays null for a
                // placed one, so the block below does not claim ownership of the shared page.
                if (s_->atlas && s_->pages.Place(s_->renderer, block, at)) {
                    made.texture = at.texture;
                    made.width = width;
                    made.height = height;
                    auto page = static_cast<float>(Atlas::kPage);
                    made.uv = {static_cast<float>(at.x) / page, static_cast<float>(at.y) / page,
                               static_cast<float>(at.x + width) / page,
                               static_cast<float>(at.y + height) / page};
                    ++s_->created;
                } else {
                    tex = SDL_CreateTextureFromSurface(s_->renderer, block);
                }
                if (tex) {
                    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
                    made.texture = std::shared_ptr<SDL_Texture>(tex, SDL_DestroyTexture);
                    made.width = width;
                    made.height = height;
                    ++s_->created;
                }
                SDL_FreeSurface(block);
            }
        }
        for (SDL_Surface* s : rendered)
            if (s) SDL_FreeSurface(s);
        // The extra 64 gives entries without a texture a cost too. They are cached as well, so a
        // label with nothing to show is not rendered again on each call.
        std::size_t cost =
            static_cast<std::size_t>(made.width) * static_cast<std::size_t>(made.height) * 4 + 64;
        img = &s_->images.Insert(key, made, cost);
    }
    TextImage out = *img;
    if (!out.texture) return out;
    // Dividing by the scale really used gives the size in units even for a reduced block: 4096
    // pixels at 1.365 are again about 3000 units.
    float bw = static_cast<float>(out.width) / out.pixelScale;
    float bh = static_cast<float>(out.height) / out.pixelScale;
    // Set on the copy, not in the cache, because boxes of different sizes can share one texture.
    // It turns negative when a centred or end-aligned block is larger than the box.
    out.offset.x = t.hAlign == HAlign::Left     ? 0
                   : t.hAlign == HAlign::Center ? (box.x - bw) / 2
                                                : box.x - bw;
    out.offset.y = t.vAlign == VAlign::Top      ? 0
                   : t.vAlign == VAlign::Middle ? (box.y - bh) / 2
                                                : box.y - bh;
    return out;
}

std::uint64_t TextRenderer::TexturesCreated() const {
    return s_->created;
}
std::size_t TextRenderer::CachedTextures() const {
    return s_->images.Size();
}
std::size_t TextRenderer::CachedBytes() const {
    return s_->images.Cost();
}
void TextRenderer::SetCacheBudget(std::size_t bytes) {
    s_->images.SetBudget(bytes);
}
void TextRenderer::BeginFrame() {
    s_->images.NextGeneration();
}
// Call it after the frame's labels have been rendered; straight after BeginFrame no texture counts
// as used yet, and all would go.
std::size_t TextRenderer::ReleaseUnused() {
    return s_->images.EraseUnusedSince(s_->images.Generation());
}
// Drops cached labels and atlas pages together, since the labels refer to places on those pages.
// Textures a caller still holds live until it lets go of them.
void TextRenderer::ClearCache() {
    s_->images.Clear();
    s_->pages.Clear();
}

}  // namespace engine::sdl
