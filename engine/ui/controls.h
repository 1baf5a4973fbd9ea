#pragma once
// Button, Toggle, ToggleGroup, Slider and InputField.

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/signal.h"
#include "engine/ui/selectable.h"

namespace engine {

class GameObject;
class Text;
class ToggleGroup;

class Button : public Selectable {
  public:
    Signal<> onClick;

    // What a click does: calls onClick when the button is interactable.
    void Press();

    unsigned HandledPointerEvents() const override {
        return kPointerDown | kPointerUp | kPointerClick;
    }
    void OnPointerClick(PointerEventData&) override;
    void Load(const Fields& f) override;
};

class Toggle : public Selectable {
  public:
    Signal<bool> onValueChanged;
    // Shown while the toggle is on (a check mark, a highlight).
    GameObject* graphic = nullptr;

    bool IsOn() const { return isOn_; }
    // Changes the state and calls onValueChanged when it changed. In a group without
    // switch-off, the only toggle that is on stays on; turning one on turns the others off
    // first.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    ToggleGroup* Group() const { return group_.Get(); }
    void SetGroup(ToggleGroup* group);

    unsigned HandledPointerEvents() const override {
        return kPointerDown | kPointerUp | kPointerClick;
    }
    void OnPointerClick(PointerEventData&) override;
    void Awake() override;
    void OnDestroy() override;
    void Load(const Fields& f) override;

  private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void JoinGroup(ToggleGroup* group, bool notify);
    void ShowGraphic();
    bool isOn_ = false;
    Ref<ToggleGroup> group_;
    ToggleGroup* pendingGroup_ = nullptr;
};

class ToggleGroup : public Component {
  public:
    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    Toggle* ActiveToggle() const;
    void SetAllTogglesOff();
    std::vector<Toggle*> Toggles() const;

    void Load(const Fields& f) override;

  private:
    friend class Toggle;
    void Register(Toggle* t);
    void Unregister(Toggle* t);
    void NotifyToggleOn(Toggle* t, bool notify);
    std::vector<Ref<Toggle>> toggles_;
};

class Slider : public Selectable {
  public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Signal<float> onValueChanged;
    GameObject* fillRect = nullptr;    // its horizontal (or vertical) anchors follow the value
    GameObject* handleRect = nullptr;  // placed at the value
    Direction direction = Direction::LeftToRight;

    float Value() const { return value_; }
    // Clamps (and rounds, for whole numbers) and calls onValueChanged when the value changed.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float MinValue() const { return min_; }
    float MaxValue() const { return max_; }
    // Changing a bound clamps the value again (which may call onValueChanged).
    void SetMinValue(float v);
    void SetMaxValue(float v);
    bool WholeNumbers() const { return whole_; }
    void SetWholeNumbers(bool whole);
    float NormalizedValue() const;
    void SetNormalizedValue(float t);

    unsigned HandledPointerEvents() const override {
        return kPointerDown | kPointerUp | kPointerDragAll;
    }
    void OnPointerDown(PointerEventData&) override;
    void OnDrag(PointerEventData&) override;
    void Awake() override;
    void Load(const Fields& f) override;

  private:
    float Clamp(float v) const;
    void Set(float v, bool notify);
    void UpdateVisuals();
    void SetFromPointer(Vec2 canvasPoint);
    float value_ = 0, min_ = 0, max_ = 1;
    bool whole_ = false;
};

class InputField : public Selectable {
  public:
    enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric };

    Signal<std::string> onValueChanged;
    Signal<std::string> onEndEdit;
    Text* textComponent = nullptr;      // shows the text
    GameObject* placeholder = nullptr;  // shown while the text is empty
    int characterLimit = 0;             // in characters; 0 = none
    ContentType contentType = ContentType::Standard;
    bool readOnly = false;

    const std::string& GetText() const { return text_; }
    // Sets the text (limited and filtered as typing would be); calls onValueChanged when it
    // changed.
    void SetText(const std::string& text);
    bool IsFocused() const;
    // Starts editing (the keyboard goes to this field) / ends it (calls onEndEdit).
    void Focus();
    void Unfocus();

    unsigned HandledPointerEvents() const override {
        return kPointerDown | kPointerUp | kPointerClick;
    }
    void OnPointerClick(PointerEventData&) override;
    bool OnKeyInput(const InputEvent& e) override;
    void OnFocusLost() override;
    void Awake() override;
    void Draw(DrawContext& ctx) const override;
    void Load(const Fields& f) override;

  private:
    std::string Filter(const std::string& typed, const std::string& current) const;
    void Apply(std::string text);
    void UpdateLabel();
    std::string text_;
};

}  // namespace engine
