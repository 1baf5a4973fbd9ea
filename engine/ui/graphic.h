#pragma once
// Something drawn: a colour and whether it takes touches. Image and Text derive from it.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Graphic : public Component {
  public:
    Color color = Color::White();
    // False lets touches through to whatever lies beneath.
    bool raycastTarget = true;
    // Multiplied with the colour by a control showing its state (pressed, disabled).
    Color stateTint = Color::White();

    Color DrawColor() const { return color * stateTint; }
    bool TakesTouches() const override { return raycastTarget; }
    void Load(const Fields& f) override;
};

// Limits drawing and touches of the subtree to this object's rectangle (scroll view viewports).
class RectMask : public Component {
  public:
    bool Clips() const override { return true; }
};

// A still part of a screen (a board's terrain): the subtree is drawn once into a picture of
// its own, drawn again only when what it shows changes or it is scrolled, and that one picture
// is copied each frame. `opaque`: its pictures cover the whole rectangle (copied without
// blending).
class StaticLayer : public Component {
  public:
    bool opaque = false;
    bool CachesDrawing() const override { return true; }
    bool CachedOpaque() const override { return opaque; }
    void Load(const Fields& f) override;
};

// Opacity and touch blocking for a whole subtree.
class CanvasGroup : public Component {
  public:
    float alpha = 1;
    bool interactable = true;    // false: controls below do not react
    bool blocksRaycasts = true;  // false: the subtree lets touches through

    float GroupAlpha() const override { return alpha; }
    bool LetsTouchesThrough() const override { return !blocksRaycasts; }
    void Load(const Fields& f) override;
};

}  // namespace engine
