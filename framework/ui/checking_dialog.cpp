#include "framework/ui/checking_dialog.h"

#include "engine/audio/audio_source.h"  // music_mgr.h needs the complete type
#include "engine/core/game_object.h"
#include "engine/ui/controls.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/music_mgr.h"

void CheckingDialogScript::Created() {
    // The title strip shows only when a caller gives a title.
    if (engine::Text* t = FindControl<engine::Text>("TitleText"))
        if (t->GetText().empty()) SetControlActive("TitleBg", false);
}

void CheckingDialogScript::SetContent(const std::string& text) {
    SetText("ContentText", text);
    // A long question (the month's end with its reminder, in Japanese) is set smaller rather
    // than run into the buttons beneath.
    engine::Text* label = FindControl<engine::Text>("ContentText");
    if (!label) return;
    if (contentFontSize_ <= 0) contentFontSize_ = label->fontSize;
    label->fontSize = contentFontSize_;
    engine::Vec2 box = label->Owner()->Size();
    while (label->fontSize > kSmallestContentFont && label->PreferredSize(box.x).y > box.y)
        label->fontSize -= 2;
}

void CheckingDialogScript::SetTitle(const std::string& text) {
    SetText("TitleText", text);
    // An empty title hides the strip again. The check keeps templates without a strip from logging
    // a miss.
    if (FindControl<engine::Image>("TitleBg")) SetControlActive("TitleBg", !text.empty());
}

void CheckingDialogScript::Start() {
    Open();
    engine::Ref<CheckingDialogScript> self(this);
    if (auto* ok = GetControl<engine::Button>("OKButton"))
        ok->onClick.AddListener([self] {
            if (auto* d = self.Get()) d->OKOnClick();
        });
    if (auto* cancel = GetControl<engine::Button>("CancelButton"))
        cancel->onClick.AddListener([self] {
            if (auto* d = self.Get()) d->CancelOnClick();
        });
}

void CheckingDialogScript::OKOnClick() {
    if (IsClosing()) return;
    MusicMgr::GetInstance().PlaySound("click");
    // With no action set, a tap only plays the sound and the dialog stays open.
    if (okAction) okAction();
}

void CheckingDialogScript::CancelOnClick() {
    if (IsClosing()) return;
    MusicMgr::GetInstance().PlaySound("click");
    if (cancelAction) cancelAction();
}
