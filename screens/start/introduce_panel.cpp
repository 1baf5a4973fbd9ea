/*
 * Types the introduction pages and then leads through a fade to the ruler choice. The member index
 * tracks progress: setWords types a page, its completion shows the continue button and raises
 * index, and continueOnClick reads index to choose between page 2 and leaving.
 */
#include "screens/start/introduce_panel.h"

#include "engine/core/fields.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "framework/localization_manager.h"
#include "framework/res_mgr.h"
#include "framework/ui/fad_out.h"
#include "framework/ui/ui_manager.h"
#include "screens/start/click_sound.h"
#include "screens/start/select_king_panel.h"
#include "screens/start/start_rules.h"
#include "screens/start/typewriter_effect.h"

void IntroducePanelScript::Load(const engine::Fields& f) {
    engine::GameObject* o = nullptr;
    if (f.Read("continueBtn", o)) continueBtn = o;
}

void IntroducePanelScript::Created() {
    // A button given by the layout's field takes precedence, and the lookup by name is the
    // fallback.
    if (!continueBtn.Get()) continueBtn = ControlObject("ContinueBtn");
    if (engine::GameObject* b = continueBtn.Get()) b->SetActive(false);
}

void IntroducePanelScript::Start() {
    setWords(index);
}

TypewriterEffect* IntroducePanelScript::Typewriter() const {
    engine::GameObject* content = ControlObject("Content");
    if (!content) return nullptr;
    auto* t = content->GetComponent<TypewriterEffect>();
    return t ? t : content->AddComponent<TypewriterEffect>();
}

void IntroducePanelScript::setWords(int page) {
    std::string path =
        start_rules::LongTextPath("introduct" + std::to_string(page), LocalizationManager::lang());
    std::string text = ResMgr::GetInstance().LoadText(path).value_or("");
    TypewriterEffect* typewriter = Typewriter();
    if (!typewriter) return;
    if (auto* label = typewriter->Owner()->GetComponent<engine::Text>()) {
        // Fitting can change the label's size, so the layout's own size is kept from the first
        // page and restored before each fit. Otherwise page 2 would start from the size fitted to
        // page 1.
        if (layoutFontSize_ == 0) layoutFontSize_ = label->fontSize;
        label->fontSize = layoutFontSize_;
        FitFontToText(*label, text);
    }
    // Typing can outlast the panel, so the callback goes through a Ref and checks it.
    engine::Ref<IntroducePanelScript> self(this);
    typewriter->startText(text, [self] {
        auto* p = self.Get();
        if (!p) return;
        if (engine::GameObject* b = p->continueBtn.Get()) b->SetActive(true);
        ++p->index;
    });
}

void IntroducePanelScript::continueOnClick() {
    PlayClick();
    // With index at 1 for the first page, its completion makes it 2 and this click types page 2.
    // That completion makes it 3, and the next click leaves.
    if (index != 2) {
        nextJump();
        return;
    }
    setWords(2);
    if (engine::GameObject* b = continueBtn.Get()) b->SetActive(false);
}

void IntroducePanelScript::nextJump() {
    if (leaving_) return;
    leaving_ = true;
    PlayClick();
    engine::Ref<IntroducePanelScript> self(this);
    UIManager::GetInstance().ShowPanel<FadOutScript>("FadOut", E_UI_Layer::Top,
                                                     [self](FadOutScript* fade) {
                                                         fade->PlayAnim([self] {
                                                             if (auto* p = self.Get()) p->Jump();
                                                         });
                                                     });
}

void IntroducePanelScript::Jump() {
    // Copied to a local, so the callback doesn't need this panel, which it hides itself.
    int level = model;
    UIManager::GetInstance().ShowPanel<SelectKingPanel>(
        "SelectKingPanel", E_UI_Layer::Mid, [level](SelectKingPanel* panel) {
            panel->model = level;
            UIManager& ui = UIManager::GetInstance();
            ui.HidePanel("IntroducePanel");
            ui.HidePanel("FadOut");
        });
}

void IntroducePanelScript::OnClick(const std::string& btnName) {
    if (btnName == "ContinueBtn") {
        continueOnClick();
    } else if (btnName == "SkipArea") {
        TypewriterEffect* t = Typewriter();
        // Skipping works only while a page is being typed. If a completion ran twice for page 1,
        // index would go from 1 to 3 and page 2 would be passed over.
        if (t && t->isActive) t->OnFinish();
    }
}
