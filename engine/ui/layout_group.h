#pragma once
// Places the active children in a column, a row or a grid, and can size its own object to fit
// them. Children tagged "IgnoreLayout" are left where they are.

#include "engine/core/component.h"
#include "engine/core/draw.h"

namespace engine {

class LayoutGroup : public Component {
  public:
    enum class Kind { Vertical, Horizontal, Grid };

    Kind kind = Kind::Vertical;
    float padding[4] = {0, 0, 0, 0};  // left, top, right, bottom
    Vec2 spacing;
    Vec2 cellSize{100, 100};       // grid cells
    int constraintCount = 0;       // grid columns; 0: as many as fit
    HAlign hAlign = HAlign::Left;  // where children sit across the column (or in the grid)
    VAlign vAlign = VAlign::Top;
    bool controlChildWidth = false;   // vertical: children take the full inner width
    bool controlChildHeight = false;  // horizontal: children take the full inner height
    bool fitContent = false;          // grow or shrink this object along the flow to fit

    // Size of what the children need along the flow.
    float ContentExtent(Vec2 ownSize) const;
    void Layout(Vec2 ownSize) override;
    void Load(const Fields& f) override;
};

}  // namespace engine
