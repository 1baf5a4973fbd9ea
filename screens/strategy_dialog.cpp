#include "screens/strategy_dialog.h"

#include <algorithm>

#include "engine/audio/audio_source.h"  // music_mgr.h needs the complete type
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "framework/localization_manager.h"
#include "framework/music_mgr.h"
#include "framework/res_mgr.h"

bool StrategyDialogScript::IsHeading(const std::string& line) {
    // rfind with position 0 looks at the start of the line only, so it is a prefix test.
    if (line.rfind("【", 0) == 0) return true;
    // A numeral of one or two characters followed by "、".
    static const std::string kNumerals = "一二三四五六七八九十";
    size_t pos = 0;
    int count = 0;
    // These numerals take three bytes each in UTF-8, so the scan moves in steps of three. At most
    // three are taken.
    while (pos + 3 <= line.size() && kNumerals.find(line.substr(pos, 3)) != std::string::npos &&
           count < 3) {
        pos += 3;
        ++count;
    }
    // For "十二、计略" pos is 6 and the mark follows, so it is a heading. A line that starts with "、"
    // fails because count is 0.
    return count > 0 && line.compare(pos, 3, "、") == 0;
}

std::string StrategyDialogScript::ResourceFor(int languageCode) {
    const char* suffix = languageCode == 3 ? "jp" : languageCode == 1 ? "zh" : "hk";
    return std::string("Language/strategy_") + suffix;
}

std::string StrategyDialogScript::GuideText(int languageCode) {
    std::string path = ResourceFor(languageCode);
    auto text = ResMgr::GetInstance().LoadText(path);
    if (!text) {
        engine::LogWarning("strategy guide " + path + " not found");
        return {};
    }
    return LocalizationManager::Unescape(*text);
}

void StrategyDialogScript::Created() {
    content = GetControl<engine::Text>("Content");
    button = ControlObject("Button");
}

void StrategyDialogScript::Start() {
    Open();
    LocalizationManager::GetInstance();  // the language code is known once the service exists
    ShowText(shownText ? *shownText : GuideText(LocalizationManager::lang()));
    if (engine::GameObject* b = button.Get()) b->SetActive(false);
}

void StrategyDialogScript::ShowText(const std::string& text) {
    engine::Text* first = content.Get();
    if (!first) return;
    engine::GameObject* holder = first->Owner()->Parent();
    // Paragraphs at the line feeds; trailing empty lines dropped.
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        parts.push_back(line);
        start = end + 1;
    }
    while (!parts.empty() && parts.back().empty()) parts.pop_back();
    if (parts.empty()) parts.push_back("");

    float width = first->Owner()->Size().x;
    // The body style is the layout's, taken before any heading styling touches the first label:
    // paragraphs copy it, not whatever the first label shows now.
    if (!bodyStyle_) bodyStyle_ = BodyStyle{first->color, first->bold};
    paragraphs_.clear();
    for (size_t i = 0; i < parts.size(); ++i) {
        engine::Text* label = first;
        if (i > 0) {
            engine::GameObject* o =
                engine::GameObject::Create(first->Owner()->Name() + std::to_string(i), holder);
            o->Rect() = first->Owner()->Rect();
            label = o->AddComponent<engine::Text>();
            label->fontSize = first->fontSize;
            label->hAlign = first->hAlign;
            label->vAlign = first->vAlign;
            label->lineSpacing = first->lineSpacing;
            label->font = first->font;
        }
        // Section headings ("一、胜负", "【攻略指南】") stand out; every other paragraph has the
        // body style.
        bool heading = IsHeading(parts[i]);
        label->bold = heading || bodyStyle_->bold;
        label->color = heading ? headingColor : bodyStyle_->color;
        // An empty line keeps the space of half a line between paragraphs.
        label->SetText(parts[i]);
        float h = parts[i].empty() ? first->fontSize * 0.6f : label->PreferredSize(width).y;
        engine::Vec2 size = label->Owner()->Rect().sizeDelta;
        label->Owner()->Rect().sizeDelta = {size.x, std::max(h, 1.0f)};
        paragraphs_.emplace_back(label);
    }
}

std::vector<engine::Text*> StrategyDialogScript::Paragraphs() const {
    std::vector<engine::Text*> out;
    // References that no longer resolve to a label are left out, so the list can be shorter than
    // paragraphs_.
    for (const auto& p : paragraphs_)
        if (engine::Text* t = p.Get()) out.push_back(t);
    return out;
}

void StrategyDialogScript::OnClick(const std::string& btnName) {
    if (btnName == "CloseButton") {
        MusicMgr::GetInstance().PlaySound("click");
        Close();
    }
}
