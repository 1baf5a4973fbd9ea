#pragma once
// Base of the controls that react to touches: the interactable switch (also honouring canvas
// groups above) and a colour tint on the target graphic for the pressed and disabled states.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Graphic;

class Selectable : public Component {
  public:
    bool IsInteractable() const;
    void SetInteractable(bool on);
    bool Interactable() const { return interactable_; }

    // The graphic that shows the state (default: the first one on this object).
    Graphic* targetGraphic = nullptr;
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    bool IsPressed() const { return pressed_; }

    void Awake() override;
    void OnDisable() override;
    void OnPointerDown(PointerEventData&) override;
    void OnPointerUp(PointerEventData&) override;
    void Load(const Fields& f) override;

  protected:
    void ApplyTint();
    bool interactable_ = true;
    bool pressed_ = false;
};

}  // namespace engine
