#pragma once
// A label whose text comes from the language resource: when first shown it shows the text of
// its `key` with backslash escapes decoded (an unknown key shows an empty text).

#include <string>

#include "engine/core/component.h"

class LocalizationText : public engine::Component {
  public:
    std::string key = " ";

    // Sets the label again (after the key changed).
    void Refresh();
    void Start() override { Refresh(); }
    void Load(const engine::Fields& f) override;
};
