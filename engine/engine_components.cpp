// Registration of the engine's own components under the names layout files use.

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component_factory.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/map_drag_area.h"
#include "engine/ui/recycling_list.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"

namespace engine {

// The name given here is the "type" a layout's component entry must carry: the layout builder asks
// ComponentFactory for it and, when it gets null, warns and leaves the component out. So this has
// to run before the first layout is built, and renaming an entry breaks the layout files that use
// it.
void RegisterEngineComponents() {
    ComponentFactory& f = ComponentFactory::Instance();
    f.Register<Image>("Image");
    f.Register<Text>("Text");
    f.Register<CanvasGroup>("CanvasGroup");
    f.Register<RectMask>("RectMask");
    f.Register<StaticLayer>("StaticLayer");
    // Method ties a name to a member function of the type just registered, so each call in a chain
    // belongs to the Register that starts it.
    f.Register<Button>("Button").Method("Press", &Button::Press);
    f.Register<Toggle>("Toggle").Method("SetIsOn", &Toggle::SetIsOn);
    f.Register<ToggleGroup>("ToggleGroup")
        .Method("SetAllTogglesOff", &ToggleGroup::SetAllTogglesOff);
    f.Register<Slider>("Slider").Method("SetValue", &Slider::SetValue);
    f.Register<InputField>("InputField")
        .Method("SetText", &InputField::SetText)
        .Method("Focus", &InputField::Focus)
        .Method("Unfocus", &InputField::Unfocus);
    f.Register<ScrollView>("ScrollView");
    f.Register<RecyclingList>("RecyclingList");
    f.Register<LayoutGroup>("LayoutGroup");
    f.Register<MapDragArea>("MapDragArea");
    f.Register<EventTrigger>("EventTrigger");
    f.Register<Animator>("Animator")
        .Method("Play", &Animator::Play)
        .Method("Stop", &Animator::Stop);
    f.Register<AudioSource>("AudioSource")
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop);
}

}  // namespace engine
