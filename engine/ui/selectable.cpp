/*
 * Tracks whether a control can be used and is pressed, and shows this as a tint on a graphic.
 * Pointer events, SetInteractable, Awake and OnDisable end in ApplyTint, which derives the colour
 * from the two flags.
 */
#include "engine/ui/selectable.h"

#include "engine/core/fields.h"
#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"

namespace engine {

bool Selectable::IsInteractable() const {
    if (!interactable_) return false;
    // Walks from this object up to the root; one enabled group that is not interactable blocks the
    // control. The tint ignores such groups.
    for (const GameObject* o = Owner(); o; o = o->Parent())
        for (const auto& c : o->Components())
            if (auto* g = dynamic_cast<const CanvasGroup*>(c.get());
                g && g->Enabled() && !g->interactable)
                return false;
    return true;
}

void Selectable::SetInteractable(bool on) {
    TAVROSK_ASSERT_MAIN_THREAD();
    interactable_ = on;
    if (!on) pressed_ = false;
    ApplyTint();
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
    ApplyTint();
}

void Selectable::OnDisable() {
    // Cleared here so the control does not come back looking pressed.
    pressed_ = false;
    ApplyTint();
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    ApplyTint();
}

void Selectable::OnPointerUp(PointerEventData&) {
    // Needs no IsInteractable test: a control blocked during a press must still be released.
    pressed_ = false;
    ApplyTint();
}

void Selectable::ApplyTint() {
    if (!targetGraphic) return;
    targetGraphic->stateTint = !interactable_ ? disabledColor
                               : pressed_     ? pressedColor
                                              : normalColor;
}

void Selectable::Load(const Fields& f) {
    f.Read("interactable", interactable_);
    f.Read("targetGraphic", targetGraphic);
    f.Read("normalColor", normalColor);
    f.Read("pressedColor", pressedColor);
    f.Read("disabledColor", disabledColor);
}

}  // namespace engine
