#pragma once
// The character keyboard, panel "KeyBoard": 45 keys (buttons "Key0" to "Key44", their labels
// tagged "BtnText"), "SwitchBtn" to the next of the six pages, "BackSpaceBtn" and "CloseButton". It
// types into the creation dialog's name label, handed over when it opens; names stop at five
// characters.

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "framework/ui/base_panel.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class KeyBoardScript : public BasePanel {
  public:
    engine::Ref<engine::Text> inputText;
    engine::Ref<engine::Text> placeholderText;
    int point = 0;
    std::vector<engine::Ref<engine::GameObject>> textObjs;

    void setName(int page);
    void switchKey();
    void keyOnClick(const std::string& text);
    void BackSpace();
    void Close();

    void Start() override;
    void OnClick(const std::string& btnName) override;
};
