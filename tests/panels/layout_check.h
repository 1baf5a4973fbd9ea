#pragma once
// Checks of a laid-out panel as a player sees it: labels that spill out of their box, labels that
// cover each other or a control they do not belong to, and controls that overlap. Only what is
// shown counts: active objects, inside the clipping of scroll views and masks. Labels are
// measured by the window's own text renderer (its faces, sizes, line breaks and alignment), which
// needs no window; give the same renderer to the harness as its metrics so that the layout is
// the window's too.

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/event_system.h"
#include "engine/core/game_object.h"
#include "engine/sdl/text_renderer.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"

namespace panels_test {

// The window's text renderer for a display language code (1 simplified Chinese, 3 Japanese,
// anything else traditional Chinese), made once; throws when the language's faces are missing.
inline const engine::sdl::TextRenderer& RealText(int languageCode) {
    static std::map<int, std::unique_ptr<engine::sdl::TextRenderer>> renderers;
    const char* faces = languageCode == 1 ? "zh" : languageCode == 3 ? "jp" : "hk";
    auto& r = renderers[languageCode == 1 || languageCode == 3 ? languageCode : 0];
    if (!r) {
        auto made = std::make_unique<engine::sdl::TextRenderer>();
        std::string error;
        if (!made->Init(faces, &error)) throw std::runtime_error(error);
        r = std::move(made);
    }
    return *r;
}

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

// The canvas area that clips `o` (masks and scroll views above it), or the canvas; without the
// canvas, what only the masks and scroll views leave.
inline engine::Rect ClipOf(const engine::GameObject* o, bool withCanvas = true) {
    engine::Vec2 canvas = engine::Engine::Get().CanvasSize();
    engine::Rect clip{0, 0, canvas.x, canvas.y};
    if (!withCanvas) clip = {-1e6f, -1e6f, 2e6f, 2e6f};
    for (const engine::GameObject* p = o->Parent(); p; p = p->Parent()) {
        bool clips = false;
        for (const auto& c : p->Components()) clips = clips || c->Clips();
        if (clips) clip = clip.Intersect(p->CanvasRect());
    }
    return clip;
}

// Where the label's glyphs are drawn, in canvas units.
inline engine::Rect InkBox(const engine::Text& t, const engine::sdl::TextRenderer& text) {
    const engine::GameObject* o = t.Owner();
    engine::Rect box = o->CanvasRect();
    engine::Vec2 local = o->Size();
    float sx = local.x > 0 ? box.w / local.x : 1;
    float sy = local.y > 0 ? box.h / local.y : 1;
    engine::Rect ink = text.InkRect(t.Describe(), local);
    return {box.x + ink.x * sx, box.y + ink.y * sy, ink.w * sx, ink.h * sy};
}

inline bool IsAncestor(const engine::GameObject* a, const engine::GameObject* b) {
    return b->IsDescendantOf(a);
}

// Every problem found below `root`, as readable lines.
inline std::vector<std::string> LayoutProblems(engine::GameObject* root,
                                               const engine::sdl::TextRenderer& text) {
    engine::Engine::Get().UpdateLayout();
    std::vector<std::string> problems;
    std::vector<Shown> labels, controls;
    for (engine::Text* t : root->GetComponentsInChildren<engine::Text>()) {
        if (!t->Owner()->ActiveInHierarchy() || t->GetText().empty() || t->DrawColor().a <= 0.01f)
            continue;
        engine::Rect ink = InkBox(*t, text);
        if (Empty(ink)) continue;
        engine::Rect box = t->Owner()->CanvasRect();
        constexpr float kSlack = 1.5f;
        if (ink.x < box.x - kSlack || ink.y < box.y - kSlack ||
            ink.x + ink.w > box.x + box.w + kSlack || ink.y + ink.h > box.y + box.h + kSlack)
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

// The size a label is drawn at, in canvas units: its font size (fitted, for a label that shrinks
// to fit) times the scale its transform draws it at.
inline float DrawnTextSize(const engine::Text& t, const engine::sdl::TextRenderer& text) {
    const engine::GameObject* o = t.Owner();
    engine::Vec2 local = o->Size();
    engine::Rect box = o->CanvasRect();
    float scale = local.y > 0 ? box.h / local.y : 1;
    engine::TextDraw d = t.Describe();
    float size = d.bestFit ? text.FitSize(d, local) : d.fontSize;
    return size * scale;
}

inline bool InsideCanvas(const engine::Rect& r, float tolerance = 1) {
    engine::Vec2 canvas = engine::Engine::Get().CanvasSize();
    return r.x >= -tolerance && r.y >= -tolerance && r.x + r.w <= canvas.x + tolerance &&
           r.y + r.h <= canvas.y + tolerance;
}

inline float DistanceTo(const engine::Rect& r, engine::Vec2 p) {
    float dx = std::max({r.x - p.x, 0.0f, p.x - (r.x + r.w)});
    float dy = std::max({r.y - p.y, 0.0f, p.y - (r.y + r.h)});
    return std::sqrt(dx * dx + dy * dy);
}

// The control a touch at `p` reaches (the owner of the component that takes its click or
// press), or null.
inline engine::GameObject* ControlAt(engine::Vec2 p, engine::GameObject** hitOut = nullptr) {
    engine::GameObject* hit = engine::Engine::Get().Events().Raycast(p);
    if (hitOut) *hitOut = hit;
    engine::Component* h =
        hit ? engine::EventSystem::FindHandler(hit, engine::kPointerClick | engine::kPointerDown)
            : nullptr;
    return h ? h->Owner() : nullptr;
}

// Points of a square of `side` units about `c`, on a 5 x 5 grid.
inline std::vector<engine::Vec2> SquareGrid(engine::Vec2 c, float side) {
    std::vector<engine::Vec2> out;
    for (int i = 0; i < 25; ++i)
        out.push_back(
            {c.x + (i % 5 - 2) * (side / 2 - 1) / 2, c.y + (i / 5 - 2) * (side / 2 - 1) / 2});
    return out;
}

// A control packed closer to its neighbours than the touch goal: its touch area is the room up
// to them, `side` units each way at least.
struct Packed {
    std::string path;
    float side;
};

// What a player's finger meets below `root`, as readable lines: labels drawn smaller than
// `smallestText`, labels and controls that leave the screen, and controls whose touch area
// falls short of a `touch` x `touch` square about their centre. Each point of that square
// (on a grid, inside the screen and the control's clip) must reach the control, or a control
// at least as near to the point (controls packed closer than the goal share the room between
// them: `packed` gets those, with the square each does hold). A control covered by another
// panel there is not counted. `skip` leaves out what another rule covers.
inline std::vector<std::string> FingerProblems(
    engine::GameObject* root, const engine::sdl::TextRenderer& text, float smallestText,
    float touch, const std::function<bool(const engine::GameObject*)>& skip = nullptr,
    std::vector<Packed>* packed = nullptr) {
    engine::Engine::Get().UpdateLayout();
    std::vector<std::string> problems;
    engine::Vec2 canvas = engine::Engine::Get().CanvasSize();
    engine::Rect screen{0, 0, canvas.x, canvas.y};
    for (engine::Text* t : root->GetComponentsInChildren<engine::Text>()) {
        if (!t->Owner()->ActiveInHierarchy() || t->GetText().empty() || t->DrawColor().a <= 0.01f ||
            (skip && skip(t->Owner())))
            continue;
        engine::Rect ink = InkBox(*t, text).Intersect(ClipOf(t->Owner(), false));
        if (Empty(ink)) continue;
        if (!InsideCanvas(ink))
            problems.push_back("label " + t->Owner()->Path() + " leaves the screen");
        if (Empty(ink.Intersect(screen))) continue;
        float size = DrawnTextSize(*t, text);
        if (size < smallestText - 0.1f)
            problems.push_back("label " + t->Owner()->Path() + " is drawn at " +
                               std::to_string(size) + " units: \"" + t->GetText() + "\"");
    }
    for (engine::Selectable* s : root->GetComponentsInChildren<engine::Selectable>()) {
        engine::GameObject* o = s->Owner();
        if (!o->ActiveInHierarchy() || (skip && skip(o))) continue;
        engine::Rect clip = ClipOf(o, false);
        engine::Rect box = o->CanvasRect();
        engine::Rect shown = box.Intersect(clip);
        if (Empty(shown)) continue;
        if (!InsideCanvas(shown)) problems.push_back("control " + o->Path() + " leaves the screen");
        engine::Vec2 c = box.Center();
        engine::GameObject* centreHit = nullptr;
        if (screen.Contains(c) && clip.Contains(c) && ControlAt(c, &centreHit) != o && centreHit &&
            !centreHit->IsDescendantOf(root) && centreHit != root)
            continue;  // another panel covers it
        bool shared = false;
        for (engine::Vec2 p : SquareGrid(c, touch)) {
            if (!screen.Contains(p) || !clip.Contains(p)) continue;
            engine::GameObject* hit = nullptr;
            engine::GameObject* taker = ControlAt(p, &hit);
            if (taker == o) continue;
            if (hit && hit != root && !hit->IsDescendantOf(root)) continue;  // under a panel above
            float near = taker ? std::min(DistanceTo(taker->CanvasRect(), p),
                                          DistanceTo(hit->CanvasRect(), p))
                               : 1e9f;
            if (near <= DistanceTo(box, p) + 0.5f) {
                shared = true;
                continue;
            }
            problems.push_back("control " + o->Path() + " is not reached " +
                               std::to_string(static_cast<int>(p.x - c.x)) + ", " +
                               std::to_string(static_cast<int>(p.y - c.y)) + " from its centre: " +
                               (hit ? hit->Path() : "nothing") + " takes the touch");
            shared = false;
            break;
        }
        if (shared && packed) {
            float side = touch;
            while (side > 10) {
                side -= 10;
                bool all = true;
                for (engine::Vec2 p : SquareGrid(c, side))
                    if (screen.Contains(p) && clip.Contains(p) && ControlAt(p) != o) all = false;
                if (all) break;
            }
            packed->push_back({o->Path(), side});
        }
    }
    return problems;
}

// The smallest shown label and the smallest shown control seen so far.
struct Smallest {
    float text = 1e9f;
    std::string textWhere;
    engine::Vec2 touch{1e9f, 1e9f};
    std::string touchWhere;

    void Look(engine::GameObject* root, const engine::sdl::TextRenderer& text,
              const std::function<bool(const engine::GameObject*)>& skip = nullptr) {
        engine::Engine::Get().UpdateLayout();
        for (engine::Text* t : root->GetComponentsInChildren<engine::Text>()) {
            if (!t->Owner()->ActiveInHierarchy() || t->GetText().empty() ||
                t->DrawColor().a <= 0.01f || (skip && skip(t->Owner())))
                continue;
            if (Empty(InkBox(*t, text).Intersect(ClipOf(t->Owner())))) continue;
            float size = DrawnTextSize(*t, text);
            if (size < this->text) {
                this->text = size;
                textWhere = t->Owner()->Path() + " \"" + t->GetText() + "\"";
            }
        }
        for (engine::Selectable* s : root->GetComponentsInChildren<engine::Selectable>()) {
            if (!s->Owner()->ActiveInHierarchy() || (skip && skip(s->Owner()))) continue;
            engine::Rect r = s->Owner()->CanvasRect();
            if (Empty(r.Intersect(ClipOf(s->Owner())))) continue;
            if (std::min(r.w, r.h) < std::min(touch.x, touch.y)) {
                touch = {r.w, r.h};
                touchWhere = s->Owner()->Path();
            }
        }
    }
};

}  // namespace panels_test
