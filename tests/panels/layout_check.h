#pragma once
// Checks of a laid-out panel as a player sees it: labels that spill out of their box, labels that
// cover each other or a control they do not belong to, and controls that overlap. Only what is
// shown counts: active objects, inside the clipping of scroll views and masks.

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"

namespace panels_test {

struct Shown {
    const engine::GameObject* object;
    engine::Rect box;  // canvas units, clipped
};

inline bool Overlap(const engine::Rect& a, const engine::Rect& b, float tolerance = 1) {
    return a.x + tolerance < b.x + b.w && b.x + tolerance < a.x + a.w &&
           a.y + tolerance < b.y + b.h && b.y + tolerance < a.y + a.h;
}

inline bool Empty(const engine::Rect& r) {
    return r.w <= 0.5f || r.h <= 0.5f;
}

// The canvas area that clips `o` (masks and scroll views above it), or the canvas.
inline engine::Rect ClipOf(const engine::GameObject* o) {
    engine::Vec2 canvas = engine::Engine::Get().CanvasSize();
    engine::Rect clip{0, 0, canvas.x, canvas.y};
    for (const engine::GameObject* p = o->Parent(); p; p = p->Parent()) {
        bool clips = false;
        for (const auto& c : p->Components()) clips = clips || c->Clips();
        if (clips) clip = clip.Intersect(p->CanvasRect());
    }
    return clip;
}

// Where the label's text is drawn (its measured size placed in its box by the alignment).
inline engine::Rect InkBox(const engine::Text& t) {
    const engine::GameObject* o = t.Owner();
    engine::Rect box = o->CanvasRect();
    engine::Vec2 local = o->Size();
    float sx = local.x > 0 ? box.w / local.x : 1;
    float sy = local.y > 0 ? box.h / local.y : 1;
    engine::Vec2 ink = t.PreferredSize(t.wrap ? local.x : 0);
    // The glyphs of the last line are one font size high; the leading below them is no ink.
    float line = t.fontSize * 1.2f * t.lineSpacing;
    int lines = std::max(1, static_cast<int>(ink.y / line + 0.5f));
    ink.y = (lines - 1) * line + t.fontSize;
    float w = ink.x * sx, h = ink.y * sy;
    float x = t.hAlign == engine::HAlign::Left     ? box.x
              : t.hAlign == engine::HAlign::Center ? box.x + (box.w - w) / 2
                                                   : box.x + box.w - w;
    float y = t.vAlign == engine::VAlign::Top      ? box.y
              : t.vAlign == engine::VAlign::Middle ? box.y + (box.h - h) / 2
                                                   : box.y + box.h - h;
    return {x, y, w, h};
}

inline bool IsAncestor(const engine::GameObject* a, const engine::GameObject* b) {
    return b->IsDescendantOf(a);
}

// Every problem found below `root`, as readable lines.
inline std::vector<std::string> LayoutProblems(engine::GameObject* root) {
    engine::Engine::Get().UpdateLayout();
    std::vector<std::string> problems;
    std::vector<Shown> labels, controls;
    for (engine::Text* t : root->GetComponentsInChildren<engine::Text>()) {
        if (!t->Owner()->ActiveInHierarchy() || t->GetText().empty() || t->DrawColor().a <= 0.01f)
            continue;
        engine::Rect ink = InkBox(*t);
        engine::Rect box = t->Owner()->CanvasRect();
        if (ink.w > box.w + 1.5f || ink.h > box.h + 1.5f)
            problems.push_back("label " + t->Owner()->Path() + " spills out of its box: \"" +
                               t->GetText() + "\"");
        engine::Rect shown = ink.Intersect(ClipOf(t->Owner()));
        if (!Empty(shown)) labels.push_back({t->Owner(), shown});
    }
    for (engine::Selectable* s : root->GetComponentsInChildren<engine::Selectable>()) {
        if (!s->Owner()->ActiveInHierarchy()) continue;
        engine::Rect shown = s->Owner()->CanvasRect().Intersect(ClipOf(s->Owner()));
        if (!Empty(shown)) controls.push_back({s->Owner(), shown});
    }
    for (size_t i = 0; i < labels.size(); ++i)
        for (size_t j = i + 1; j < labels.size(); ++j)
            if (Overlap(labels[i].box, labels[j].box))
                problems.push_back("labels " + labels[i].object->Path() + " and " +
                                   labels[j].object->Path() + " overlap");
    for (size_t i = 0; i < controls.size(); ++i)
        for (size_t j = i + 1; j < controls.size(); ++j) {
            const auto* a = controls[i].object;
            const auto* b = controls[j].object;
            if (a == b || IsAncestor(a, b) || IsAncestor(b, a)) continue;
            if (Overlap(controls[i].box, controls[j].box))
                problems.push_back("controls " + a->Path() + " and " + b->Path() + " overlap");
        }
    for (const Shown& l : labels)
        for (const Shown& c : controls) {
            if (l.object == c.object || IsAncestor(c.object, l.object)) continue;
            if (Overlap(l.box, c.box))
                problems.push_back("label " + l.object->Path() + " lies over control " +
                                   c.object->Path());
        }
    return problems;
}

}  // namespace panels_test
