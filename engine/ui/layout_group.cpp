/*
 * Places a parent's children in a column, a row or a grid by writing their anchors, positions and,
 * where asked, sizes. Layout first gets the content's length along the flow from ContentExtent,
 * then uses it to align the block or, with fitContent, to resize the parent. Both work on the same
 * filtered child list and must derive the same column count.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>
#include <cmath>

#include "engine/core/fields.h"
#include "engine/core/game_object.h"

namespace engine {

namespace {
// Inactive, destroyed and "IgnoreLayout" children take no space and keep their place.
std::vector<GameObject*> LaidOut(const GameObject* o) {
    std::vector<GameObject*> out;
    for (size_t i = 0; i < o->ChildCount(); ++i) {
        GameObject* c = o->Child(i);
        if (c->ActiveSelf() && !c->IsDestroyed() && !c->HasTag("IgnoreLayout")) out.push_back(c);
    }
    return out;
}

// Content larger than the space gives a negative offset: 140 in 100, centred, starts at -20 and
// overhangs both ends equally.
float Align(float avail, float size, int where) {  // where: 0 start, 1 middle, 2 end
    return where == 0 ? 0 : where == 1 ? (avail - size) / 2 : avail - size;
}
}  // namespace

// Length along the flow including padding: height for columns and grids, width for rows. Without
// children it is just the padding.
float LayoutGroup::ContentExtent(Vec2 ownSize) const {
    auto kids = LaidOut(Owner());
    float pl = padding[0], pt = padding[1], pr = padding[2], pb = padding[3];
    if (kind == Kind::Grid) {
        float innerW = ownSize.x - pl - pr;
        int cols = constraintCount > 0
                       ? constraintCount
                       : std::max(1, static_cast<int>(std::floor((innerW + spacing.x) /
                                                                 (cellSize.x + spacing.x))));
        // Rounds up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows.
        int rows = (static_cast<int>(kids.size()) + cols - 1) / cols;
        return pt + pb + rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
    }
    bool vertical = kind == Kind::Vertical;
    float total = vertical ? pt + pb : pl + pr;
    for (size_t i = 0; i < kids.size(); ++i) {
        Vec2 s = kids[i]->Rect().sizeDelta;
        total += vertical ? s.y : s.x;
        if (i + 1 < kids.size()) total += vertical ? spacing.y : spacing.x;
    }
    return total;
}

void LayoutGroup::Layout(Vec2 ownSize) {
    auto kids = LaidOut(Owner());
    float pl = padding[0], pt = padding[1], pr = padding[2], pb = padding[3];
    float innerW = ownSize.x - pl - pr, innerH = ownSize.y - pt - pb;
    // Align reads these as 0, 1 and 2, so the enumerators must stay in start, middle, end order.
    int h = static_cast<int>(hAlign), v = static_cast<int>(vAlign);
    // Measured before children are resized, which is sound because the sizes changed below lie
    // across the flow or come from cellSize.
    float extent = ContentExtent(ownSize);
    RectTransform& own = Owner()->Rect();

    if (kind == Kind::Grid) {
        int cols = constraintCount > 0
                       ? constraintCount
                       : std::max(1, static_cast<int>(std::floor((innerW + spacing.x) /
                                                                 (cellSize.x + spacing.x))));
        // Fewer children than columns are aligned by the width they really use. A short last row
        // still starts at the first column.
        int used = std::min(cols, static_cast<int>(kids.size()));
        float usedW = used * cellSize.x + std::max(0, used - 1) * spacing.x;
        float x0 = pl + Align(innerW, usedW, h);
        float y0 = pt + (fitContent ? 0 : Align(innerH, extent - pt - pb, v));
        for (size_t i = 0; i < kids.size(); ++i) {
            RectTransform& r = kids[i]->Rect();
            int col = static_cast<int>(i) % cols, row = static_cast<int>(i) / cols;
            // Anchoring at the parent's top left corner makes the positions below plain offsets
            // from it.
            r.anchorMin = r.anchorMax = {0, 0};
            r.sizeDelta = cellSize;
            // anchoredPosition places the pivot, so the pivot's share of the size is added to the
            // cell's corner.
            r.anchoredPosition = {x0 + col * (cellSize.x + spacing.x) + r.pivot.x * cellSize.x,
                                  y0 + row * (cellSize.y + spacing.y) + r.pivot.y * cellSize.y};
        }
        // Adds the difference instead of assigning the extent, so any part of the size that comes
        // from the anchors is kept.
        if (fitContent) own.sizeDelta.y += extent - ownSize.y;
        return;
    }

    bool vertical = kind == Kind::Vertical;
    // With fitContent the parent takes the content's length, so there is no spare room to align in
    // along the flow.
    float flowStart = vertical ? pt + (fitContent ? 0 : Align(innerH, extent - pt - pb, v))
                               : pl + (fitContent ? 0 : Align(innerW, extent - pl - pr, h));
    float at = flowStart;
    for (GameObject* k : kids) {
        RectTransform& r = k->Rect();
        r.anchorMin = r.anchorMax = {0, 0};
        // Stretches children across the flow only; their length along it remains their own.
        if (vertical && controlChildWidth) r.sizeDelta.x = innerW;
        if (!vertical && controlChildHeight) r.sizeDelta.y = innerH;
        Vec2 s = r.sizeDelta;
        if (vertical) {
            float x = pl + Align(innerW, s.x, h);
            r.anchoredPosition = {x + r.pivot.x * s.x, at + r.pivot.y * s.y};
            at += s.y + spacing.y;
        } else {
            float y = pt + Align(innerH, s.y, v);
            r.anchoredPosition = {at + r.pivot.x * s.x, y + r.pivot.y * s.y};
            at += s.x + spacing.x;
        }
    }
    if (fitContent) {
        if (vertical)
            own.sizeDelta.y += extent - ownSize.y;
        else
            own.sizeDelta.x += extent - ownSize.x;
    }
}

void LayoutGroup::Load(const Fields& f) {
    f.ReadEnum(
        "kind", kind,
        {{"vertical", Kind::Vertical}, {"horizontal", Kind::Horizontal}, {"grid", Kind::Grid}});
    std::vector<float> p;
    if (f.Read("padding", p)) {
        // One number sets all four sides. Any count other than one or four warns and leaves the
        // padding unchanged.
        if (p.size() == 1) p = {p[0], p[0], p[0], p[0]};
        if (p.size() == 4)
            for (int i = 0; i < 4; ++i) padding[i] = p[i];
        else
            f.Warn("'padding' should be [left, top, right, bottom]");
    }
    f.Read("spacing", spacing);
    f.Read("cellSize", cellSize);
    f.Read("constraintCount", constraintCount);
    f.ReadEnum("hAlign", hAlign,
               {{"left", HAlign::Left}, {"center", HAlign::Center}, {"right", HAlign::Right}});
    f.ReadEnum("vAlign", vAlign,
               {{"top", VAlign::Top}, {"middle", VAlign::Middle}, {"bottom", VAlign::Bottom}});
    f.Read("controlChildWidth", controlChildWidth);
    f.Read("controlChildHeight", controlChildHeight);
    f.Read("fitContent", fitContent);
}

}  // namespace engine
