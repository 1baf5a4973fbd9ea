// Controls: slider, toggles and groups, input fields.

#include "engine/ui/controls.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "support/ui_harness.h"

namespace {

using engine::GameObject;

// GoogleTest builds a new fixture for each test, so each one gets its own harness and sees no
// controls, values or listeners from another test.
class Controls : public ::testing::Test {
  protected:
    testing_support::UiHarness ui;
    // Adds the Image before the caller adds its control. The control relies on that graphic to
    // take the touch, because hit testing looks for one.
    GameObject* Make(const char* name) {
        GameObject* o = GameObject::Create(name, ui.Layer(1));
        o->AddComponent<engine::Image>();
        return o;
    }
};

TEST_F(Controls, SliderClampsRoundsAndReportsOnlyChanges) {
    auto* s = Make("Food")->AddComponent<engine::Slider>();
    std::vector<float> seen;
    s->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    s->SetWholeNumbers(true);
    s->SetMaxValue(5000);
    // Rounds to the nearest whole number, so 1234.6 is stored and reported as 1235. The two setup
    // calls above report nothing, since the starting value 0 already fits.
    s->SetValue(1234.6f);
    s->SetValue(1235);  // the same whole number: no call
    s->SetValue(9999);
    s->SetMaxValue(3000);  // the value follows the new bound
    s->SetValue(-5);
    // Stores the value but skips the listeners, so 10 is read back below while being absent from
    // the reported list.
    s->SetValueWithoutNotify(10);
    EXPECT_EQ(seen, (std::vector<float>{1235, 5000, 3000, 0}));
    EXPECT_FLOAT_EQ(s->Value(), 10);
}

TEST_F(Controls, SliderFollowsThePointer) {
    GameObject* o = Make("S");
    o->Rect().sizeDelta = {1000, 80};  // centred on the layer: x from 40 to 1040
    auto* s = o->AddComponent<engine::Slider>();
    s->SetMaxValue(100);
    s->SetWholeNumbers(true);
    GameObject* fill = GameObject::Create("Fill", o);
    s->fillRect = fill;
    // The value comes from where the pointer ends up: (790 - 40) / 1000 = 0.75 of the width, and
    // 0.75 * 100 = 75. The press at 240 alone would have given 20.
    ui.Drag({240, 960}, {790, 960}, 2);
    EXPECT_FLOAT_EQ(s->Value(), 75);
    // The fill is sized through its anchor, which takes the value as a fraction of the range
    // rather than the value itself.
    EXPECT_FLOAT_EQ(fill->Rect().anchorMax.x, 0.75f);
}

TEST_F(Controls, ToggleGroupKeepsExactlyOneOnAndTurnsOthersOffFirst) {
    auto* group = GameObject::Create("Content", ui.Layer(1))->AddComponent<engine::ToggleGroup>();
    std::vector<std::string> calls;
    std::vector<engine::Toggle*> toggles;
    for (int i = 0; i < 3; ++i) {
        GameObject* o = Make(("King" + std::to_string(i)).c_str());
        // Gives y positions of -600, -200 and 200, so no two toggles share a place and a click by
        // name can reach the intended one.
        o->Rect().anchoredPosition = {0, -600.0f + 400 * i};
        auto* t = o->AddComponent<engine::Toggle>();
        // The index is copied because the loop variable changes and ends before the listener runs,
        // while the call list is shared by reference.
        t->onValueChanged.AddListener(
            [&calls, i](bool on) { calls.push_back(std::to_string(i) + (on ? "+" : "-")); });
        t->SetGroup(group);
        toggles.push_back(t);
    }
    toggles[0]->SetIsOn(true);
    ui.Click("King2");
    // The "0-" must come before "2+": a listener that reacts to a toggle turning on can then count
    // on the former one having been turned off.
    EXPECT_EQ(calls, (std::vector<std::string>{"0+", "0-", "2+"}));
    ui.Click("King2");  // the only one on stays on
    EXPECT_TRUE(toggles[2]->IsOn());
    EXPECT_EQ(calls.size(), 3u);
    EXPECT_EQ(group->ActiveToggle(), toggles[2]);
    // The same click that was ignored above now turns the last toggle off and leaves the group
    // with none on.
    group->allowSwitchOff = true;
    ui.Click("King2");
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(Controls, InputFieldTakesTypingWithinItsLimits) {
    GameObject* o = Make("NameInput");
    o->Rect().sizeDelta = {600, 100};
    GameObject* label = GameObject::Create("Text", o);
    label->Rect().Stretch();
    auto* text = label->AddComponent<engine::Text>();
    GameObject* hint = GameObject::Create("Placeholder", o);
    auto* field = o->AddComponent<engine::InputField>();
    field->textComponent = text;
    field->placeholder = hint;
    field->characterLimit = 5;
    std::string ended;
    field->onEndEdit.AddListener([&](std::string s) { ended = s; });
    ui.RunFrames(1);
    // Six characters go in and five stay. The limit counts characters, not bytes: each of these
    // takes three bytes in UTF-8, so a byte limit of 5 would keep only one.
    ui.Type("NameInput", "诸葛孔明先生");
    EXPECT_EQ(field->GetText(), "诸葛孔明先");
    EXPECT_EQ(text->GetText(), "诸葛孔明先");
    EXPECT_EQ(ended, "诸葛孔明先");
    EXPECT_FALSE(field->IsFocused());
    EXPECT_FALSE(hint->ActiveSelf());
    ui.Click("NameInput");
    // Backspace must take off the whole last character, three bytes, or the text would end in a
    // broken sequence.
    ui.PressKey(engine::Key::Backspace);
    EXPECT_EQ(field->GetText(), "诸葛孔明");

    field->contentType = engine::InputField::ContentType::IntegerNumber;
    // Clearing the text from code brings the placeholder back, just as typing hid it.
    field->SetText("");
    EXPECT_TRUE(hint->ActiveSelf());
    // The sign and the digits pass the integer filter and the letter is dropped, so "-12a3"
    // becomes "-123", still under the limit of 5.
    ui.Type("NameInput", "-12a3");
    EXPECT_EQ(field->GetText(), "-123");
}

}  // namespace
