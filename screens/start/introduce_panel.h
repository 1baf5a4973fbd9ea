#pragma once
// The introduction, panel "IntroducePanel": two pages typed into "Content"; the continue button
// ("ContinueBtn", the `continueBtn` object) shows when a page has been typed. A tap on the page
// while it is being typed shows it whole at once. After the second page the ruler choice follows
// behind the fade-out.

#include <string>

#include "engine/core/object.h"
#include "framework/ui/base_panel.h"

namespace engine {
class GameObject;
}
class TypewriterEffect;

class IntroducePanelScript : public BasePanel {
  public:
    engine::Ref<engine::GameObject> continueBtn;
    int model = 1;
    int index = 1;

    void setWords(int page);
    void continueOnClick();
    void nextJump();
    void Jump();

    void Created() override;
    void Start() override;
    void OnClick(const std::string& btnName) override;
    void Load(const engine::Fields& f) override;

  private:
    TypewriterEffect* Typewriter() const;
    bool leaving_ = false;
    float layoutFontSize_ = 0;
};
