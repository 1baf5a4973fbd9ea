/*
 * Reveals a text in its label by growing a prefix one character at each update, and fits a label's
 * font to its final text beforehand. startText resets the state and the updates advance it until
 * OnFinish, which goes idle before it runs the completion.
 */
#include "screens/start/typewriter_effect.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "screens/start/characters.h"

void TypewriterEffect::startText(const std::string& text, std::function<void()> done) {
    words = text;
    action = std::move(done);
    // Counted in characters, not bytes, so that no step cuts a multi-byte character.
    length_ = characters::Count(words);
    isActive = true;
    currentPos = 0;
    myText = GetComponent<engine::Text>();
    if (engine::Text* t = myText.Get()) t->SetText("");
}

void TypewriterEffect::Update(double) {
    if (!isActive) return;
    currentPos = std::min(currentPos + 1, length_);
    if (engine::Text* t = myText.Get()) t->SetText(characters::First(words, currentPos));
    if (currentPos >= length_) OnFinish();
}

void TypewriterEffect::OnFinish() {
    currentPos = 0;
    isActive = false;
    if (engine::Text* t = myText.Get()) t->SetText(words);
    // The completion may start the next text; take it first.
    auto done = std::move(action);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly.
    action = nullptr;
    if (done) done();
}

void FitFontToText(engine::Text& label, const std::string& whole, float minSize) {
    engine::Vec2 box = label.Owner()->Size();
    float size = label.fontSize;
    while (size > minSize) {
        engine::Vec2 need = engine::Engine::Get().Metrics().Measure(
            whole, size, label.wrap ? box.x : 0, label.lineSpacing);
        if (need.x <= box.x && need.y <= box.y) break;
        size -= 2;
    }
    // Steps of 2 can pass the minimum: 31, 29, 27 ends at 28.
    label.fontSize = std::max(size, minSize);
}
