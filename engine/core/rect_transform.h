#pragma once
// The layout rectangle of a scene object, relative to its parent's rectangle.
//
// Anchors are fractions of the parent's rectangle (0,0 = its top-left corner, 1,1 = its
// bottom-right). When both anchors coincide the object has a fixed size (`sizeDelta`); when they
// differ on an axis the object stretches with the parent on that axis and `sizeDelta` is what is
// added to the stretched size. `anchoredPosition` places the pivot relative to the anchor point
// (the anchors' rectangle interpolated at the pivot). Scale and rotation turn about the pivot.

#include "engine/core/math.h"

namespace engine {

struct RectTransform {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};
    Vec2 localScale{1, 1};
    float rotation = 0;  // degrees, counter-clockwise on screen

    // Distance of the top-left corner from the anchors' top-left corner,
    // and of the bottom-right corner from the anchors' bottom-right corner.
    Vec2 OffsetMin() const { return anchoredPosition - sizeDelta.Scale(pivot); }
    Vec2 OffsetMax() const { return anchoredPosition + sizeDelta.Scale(Vec2{1, 1} - pivot); }
    void SetOffsets(Vec2 offsetMin, Vec2 offsetMax) {
        sizeDelta = offsetMax - offsetMin;
        anchoredPosition = offsetMin + sizeDelta.Scale(pivot);
    }
    // Fill the parent exactly.
    void Stretch() {
        anchorMin = {0, 0};
        anchorMax = {1, 1};
        SetOffsets({0, 0}, {0, 0});
    }

    // Size of this rectangle inside a parent of the given size.
    Vec2 Size(Vec2 parentSize) const { return parentSize.Scale(anchorMax - anchorMin) + sizeDelta; }
    // The rectangle in the object's own space (origin at the pivot).
    Rect LocalRect(Vec2 parentSize) const {
        Vec2 s = Size(parentSize);
        return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
    }
    // From the object's own space to its parent's space, given the parent's own rectangle.
    Affine ToParent(const Rect& parentRect) const {
        Vec2 amin = parentRect.Min() + parentRect.Size().Scale(anchorMin);
        Vec2 amax = parentRect.Min() + parentRect.Size().Scale(anchorMax);
        Vec2 ref = amin + (amax - amin).Scale(pivot);
        return Affine::Compose(ref + anchoredPosition, rotation, localScale);
    }
};

}  // namespace engine
