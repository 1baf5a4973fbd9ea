#pragma once
// Types a text into the label of its own object, one character per frame (60 a second at 60
// frames a second), then shows the whole text and runs the completion. An empty text finishes on
// the first frame.

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Text;
}

class TypewriterEffect : public engine::Component {
  public:
    std::string words;
    bool isActive = false;
    engine::Ref<engine::Text> myText;
    size_t currentPos = 0;
    std::function<void()> action;

    void startText(const std::string& text, std::function<void()> done);
    void OnFinish();

    void Update(double dt) override;
    bool WantsFrames() const override { return isActive; }

  private:
    size_t length_ = 0;  // characters of `words`
};

// Shrinks the label's font, from its layout size down to `minSize` at most, until `whole` fits its
// box, so a text typed into it never outgrows the box as it grows (some languages say more).
void FitFontToText(engine::Text& label, const std::string& whole, float minSize = 28);
