#pragma once
// A label whose text comes from the language resource: when first shown it shows the text of
// its `key` with backslash escapes decoded (an unknown key shows an empty text).

#include <string>

#include "engine/core/component.h"

namespace engine {
class GameObject;
}

class LocalizationText : public engine::Component {
  public:
    std::string key = " ";

    // Sets the label again (after the key changed).
    void Refresh();
    void Start() override { Refresh(); }
    void Load(const engine::Fields& f) override;
};

// Icon captions: an icon button carries its word in a child "Caption" built from
// "Prefabs/IconCaption" (gold, for the dark bars) or "Prefabs/IconCaptionInk" (ink, for parchment),
// with a LocalizationText naming the key:
//   {"prefab": "Prefabs/IconCaption", "components": [{"type": "LocalizationText", "key":
//   "capGuide"}]}
// The caption hangs below the icon, centred; a tap on the word presses the icon.
inline constexpr const char* kIconCaption = "Caption";

// Gives the caption of `icon` the text of `key` (a toggle whose word changes with its state);
// false when the icon has no caption.
bool SetIconCaption(engine::GameObject* icon, const std::string& key);
