/*
 * Reads the serialised settings of drawable components, cached layers and canvas groups into the
 * public members that their inline overrides report.
 */
#include "engine/ui/graphic.h"

#include "engine/core/fields.h"

namespace engine {

void Graphic::Load(const Fields& f) {
    f.Read("color", color);
    f.Read("raycast", raycastTarget);
}

void StaticLayer::Load(const Fields& f) {
    f.Read("opaque", opaque);
}

void CanvasGroup::Load(const Fields& f) {
    f.Read("alpha", alpha);
    f.Read("interactable", interactable);
    f.Read("blocksRaycasts", blocksRaycasts);
}

}  // namespace engine
