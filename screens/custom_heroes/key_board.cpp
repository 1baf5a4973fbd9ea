/*
 * Shows one page of characters on the key labels and edits a name label that belongs to another
 * dialog. A pressed key types whatever its label currently shows, so switching the page changes
 * both the display and the input without a separate key table. Start has to collect the labels
 * before setName can fill them, and the text being edited lives in inputText, not here.
 */
#include "screens/custom_heroes/key_board.h"

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "framework/localization_manager.h"
#include "framework/ui/ui_manager.h"
#include "screens/custom_heroes/custom_hero_rules.h"
#include "screens/start/click_sound.h"

void KeyBoardScript::Start() {
    textObjs.clear();
    for (engine::GameObject* o : Owner()->FindWithTag("BtnText")) textObjs.emplace_back(o);
    setName(point);
}

void KeyBoardScript::setName(int page) {
    std::vector<std::string> keys = custom_heroes::PageCharacters(page);
    // Labels and characters are paired by position, so the order in which FindWithTag returns the
    // labels decides the layout. The loop stops at the shorter list, and surplus labels keep their
    // old text.
    for (size_t i = 0; i < textObjs.size() && i < keys.size(); ++i)
        if (engine::GameObject* o = textObjs[i].Get())
            if (auto* label = o->GetComponent<engine::Text>()) label->SetText(keys[i]);
}

void KeyBoardScript::switchKey() {
    PlayClick();
    point = custom_heroes::NextPage(point);
    setName(point);
}

void KeyBoardScript::keyOnClick(const std::string& text) {
    // The hint is blanked on every key, even when the name is already full and TypeKey returns it
    // unchanged.
    if (engine::Text* placeholder = placeholderText.Get()) placeholder->SetText("");
    if (engine::Text* input = inputText.Get())
        input->SetText(custom_heroes::TypeKey(input->GetText(), text));
}

void KeyBoardScript::BackSpace() {
    PlayClick();
    engine::Text* input = inputText.Get();
    if (!input) return;
    input->SetText(custom_heroes::BackSpace(input->GetText()));
    // The hint comes back only once the last character is gone, since both labels would otherwise
    // show text together.
    if (input->GetText().empty())
        if (engine::Text* placeholder = placeholderText.Get())
            placeholder->SetText(LocalizationManager::GetInstance().Text("str216"));
}

void KeyBoardScript::Close() {
    PlayClick();
    UIManager::GetInstance().HidePanel("KeyBoard");
}

void KeyBoardScript::OnClick(const std::string& btnName) {
    if (btnName == "SwitchBtn") {
        switchKey();
    } else if (btnName == "BackSpaceBtn") {
        BackSpace();
    } else if (btnName == "CloseButton") {
        Close();
    } else if (btnName.rfind("Key", 0) == 0) {
        // A key: its own label says what it types.
        if (engine::GameObject* key = ControlObject(btnName))
            for (engine::GameObject* label : key->FindWithTag("BtnText"))
                if (auto* t = label->GetComponent<engine::Text>()) {
                    // Only the first tagged child with a Text counts, so one press types one
                    // label's text.
                    keyOnClick(t->GetText());
                    break;
                }
    }
}
