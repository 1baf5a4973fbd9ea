/*
 * Fills a label from the language table by key; the text is decoded here because the table keeps
 * escapes as written.
 */
#include "framework/localization_text.h"

#include "engine/core/fields.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "framework/localization_manager.h"

void LocalizationText::Refresh() {
    auto* label = GetComponent<engine::Text>();
    if (!label) return;
    auto value = LocalizationManager::GetInstance().GetValue(key);
    label->SetText(value ? LocalizationManager::Unescape(*value) : std::string());
}

void LocalizationText::Load(const engine::Fields& f) {
    f.Read("key", key);
}

bool SetIconCaption(engine::GameObject* icon, const std::string& key) {
    engine::GameObject* caption = icon ? icon->FindDeep(kIconCaption) : nullptr;
    auto* text = caption ? caption->GetComponent<LocalizationText>() : nullptr;
    if (!text) return false;
    // Storing the key first matters: Refresh reads it, and a Start that comes later shows the same
    // word.
    text->key = key;
    text->Refresh();
    return true;
}
