/*
 * Folds a draw list into one 64-bit number by mixing its fields word by word, in list order, into
 * a running state. Cached subtrees are hashed first through HashCommands; their results then stand
 * in for their contents when HashDrawList covers the main list. A field that changes the picture
 * must be mixed in here, or the change goes unnoticed.
 */
#include "engine/core/draw_list_hash.h"

#include <cstring>
#include <string_view>

namespace engine {

namespace {

// Mixes 64-bit words (a multiply and a shift each): a list of 1,500 commands takes a few
// hundredths of a millisecond.
struct Hasher {
    std::uint64_t h = 0x243F6A8885A308D3ull;
    void I(std::uint64_t v) {
        h = (h ^ v) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 29;
    }
    // Mixes the exact bits, so 0.0 and -0.0 count as different.
    void F(float v) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        I(bits);
    }
    // The length goes in first, then whole 8-byte words, then a zero-padded tail: a 12-byte text
    // gives 12, one word, and one word holding the last 4 bytes.
    void S(std::string_view s) {
        I(s.size());
        std::size_t i = 0;
        for (; i + 8 <= s.size(); i += 8) {
            std::uint64_t w;
            std::memcpy(&w, s.data() + i, 8);
            I(w);
        }
        std::uint64_t rest = 0;
        if (i < s.size()) std::memcpy(&rest, s.data() + i, s.size() - i);
        I(rest);
    }
    void R(const Rect& r) {
        F(r.x);
        F(r.y);
        F(r.w);
        F(r.h);
    }
};

void HashInto(Hasher& h, const std::vector<DrawCommand>& commands, const DrawList* list) {
    h.I(commands.size());
    for (const DrawCommand& c : commands) {
        h.I(c.kind);
        if (c.kind == DrawCommand::Layer) {
            // A null list or an index out of range counts as fingerprint 0.
            const DrawLayer* l =
                list && c.layer < list->layers.size() ? &list->layers[c.layer] : nullptr;
            h.I(l ? l->fingerprint : 0);
            h.I(l && l->opaque);
            continue;
        }
        if (c.kind == DrawCommand::PushClip) {
            h.R(c.clip);
            continue;
        }
        if (c.kind == DrawCommand::PopClip) continue;
        const Affine& t = c.transform;
        for (float v : {t.a, t.b, t.c, t.d, t.tx, t.ty}) h.F(v);
        h.R(c.rect);
        for (float v : {c.color.r, c.color.g, c.color.b, c.color.a}) h.F(v);
        if (c.kind == DrawCommand::Image) {
            const ImageDraw& im = c.image;
            // The record's address stands for the sprite, so new contents at the same address do
            // not change the hash.
            h.I(reinterpret_cast<std::uintptr_t>(
                im.sprite));  // sprite records live as long as the cache
            h.I(static_cast<std::uint64_t>(im.type) |
                static_cast<std::uint64_t>(im.fillMethod) << 8 |
                static_cast<std::uint64_t>(im.fillClockwise) << 16 |
                static_cast<std::uint64_t>(im.preserveAspect) << 17);
            for (float v : im.border) h.F(v);
            h.F(im.borderScale);
            h.I(static_cast<std::uint64_t>(im.fillOrigin));
            h.F(im.fillAmount);
        } else {
            const TextDraw& tx = c.text;
            h.S(tx.text);
            h.S(tx.font);
            h.F(tx.fontSize);
            h.F(tx.lineSpacing);
            h.F(tx.minSize);
            h.I(static_cast<std::uint64_t>(tx.hAlign) | static_cast<std::uint64_t>(tx.vAlign) << 8 |
                static_cast<std::uint64_t>(tx.wrap) << 16 |
                static_cast<std::uint64_t>(tx.bold) << 17 |
                static_cast<std::uint64_t>(tx.bestFit) << 18);
        }
    }
}

}  // namespace

std::uint64_t HashDrawList(const DrawList& list) {
    Hasher h;
    h.F(list.canvasSize.x);
    h.F(list.canvasSize.y);
    HashInto(h, list.commands, &list);
    return h.h;
}

std::uint64_t HashCommands(const std::vector<DrawCommand>& commands) {
    Hasher h;
    // No list is needed here: DrawTree opens a layer only from the main list, so these commands
    // hold no Layer of their own.
    HashInto(h, commands, nullptr);
    return h.h;
}

}  // namespace engine
