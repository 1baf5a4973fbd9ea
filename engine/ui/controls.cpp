/*
 * Implements the interactive controls, which share one pattern: Load fills fields without raising
 * events, Awake brings the visuals in line, and later changes go through one private setter that
 * drops no-op changes, refreshes the visuals and then invokes the signal. Toggles and their group
 * call each other, the group holding references to its members and each toggle one to its group.
 * Slider turns pointer positions into values and values into anchors. InputField filters text as
 * it arrives and depends on the engine's event system for keyboard focus.
 */
#include "engine/ui/controls.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/fields.h"
#include "engine/core/utf8.h"
#include "engine/ui/text.h"

namespace engine {

// Button

void Button::Press() {
    TAVROSK_ASSERT_MAIN_THREAD();
    // Checked here as well as by pointer handling, so a direct call to Press on a disabled button
    // does nothing either.
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

void Button::Load(const Fields& f) {
    Selectable::Load(f);
    f.ReadEvent("onClick", onClick);
}

// Toggle

void Toggle::Awake() {
    Selectable::Awake();
    // Load only notes the group; joining waits until now and raises no events, so building a
    // screen does not trigger listeners.
    if (pendingGroup_) {
        JoinGroup(pendingGroup_, false);
        pendingGroup_ = nullptr;
    }
    ShowGraphic();
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = group_.GetEvenIfDestroyed()) g->Unregister(this);
}

void Toggle::SetGroup(ToggleGroup* group) {
    TAVROSK_ASSERT_MAIN_THREAD();
    JoinGroup(group, true);
}

void Toggle::JoinGroup(ToggleGroup* group, bool notify) {
    // Leaves the old group first, so a toggle is listed in one group at a time. A null group just
    // leaves.
    if (ToggleGroup* old = group_.GetEvenIfDestroyed()) old->Unregister(this);
    group_ = group;
    if (!group) return;
    group->Register(this);
    // A toggle that joins while on turns the others of the group off.
    if (isOn_) group->NotifyToggleOn(this, notify);
}

void Toggle::SetIsOn(bool on) {
    TAVROSK_ASSERT_MAIN_THREAD();
    Set(on, true);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void Toggle::Set(bool on, bool notify) {
    ToggleGroup* g = group_.Get();
    // Switching off is refused when the group needs one toggle on and no other member is on.
    // Clicking the lit toggle of such a group therefore changes nothing.
    if (!on && isOn_ && g && !g->allowSwitchOff) {
        bool othersOn = false;
        for (Toggle* t : g->Toggles())
            if (t != this && t->isOn_) othersOn = true;
        if (!othersOn) return;  // the only one on stays on
    }
    if (isOn_ == on) return;
    isOn_ = on;
    // Runs after isOn_ is set and before this toggle's own event. With A on, turning B on sends
    // A's false first, then B's true, so B's listeners already see A off.
    if (on && g) g->NotifyToggleOn(this, notify);
    ShowGraphic();
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
    // A graphic that is the toggle's own object is left alone; deactivating it would take the
    // toggle itself away when switched off.
    if (graphic && graphic != Owner()) graphic->SetActive(isOn_);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::Load(const Fields& f) {
    Selectable::Load(f);
    f.Read("isOn", isOn_);
    f.Read("graphic", graphic);
    ToggleGroup* g = nullptr;
    if (f.Read("group", g)) pendingGroup_ = g;
    f.ReadEvent("onValueChanged", onValueChanged);
}

// ToggleGroup

void ToggleGroup::Register(Toggle* t) {
    // Registering twice keeps a single entry, so a member is not visited twice.
    for (auto& r : toggles_)
        if (r.GetEvenIfDestroyed() == t) return;
    toggles_.emplace_back(t);
}

void ToggleGroup::Unregister(Toggle* t) {
    toggles_.erase(std::remove_if(toggles_.begin(), toggles_.end(),
                                  [t](const Ref<Toggle>& r) {
                                      // Entries that no longer refer to anything are swept out
                                      // along with t.
                                      return r.GetEvenIfDestroyed() == t || !r.GetEvenIfDestroyed();
                                  }),
                   toggles_.end());
}

std::vector<Toggle*> ToggleGroup::Toggles() const {
    std::vector<Toggle*> out;
    for (const auto& r : toggles_)
        if (Toggle* t = r.Get()) out.push_back(t);
    return out;
}

void ToggleGroup::NotifyToggleOn(Toggle* on, bool notify) {
    // Toggles() returns a separate list, so a listener that makes toggles join or leave does not
    // disturb this loop. State is written directly, because going through Set would apply the
    // switch-off rule again.
    for (Toggle* t : Toggles())
        if (t != on && t->isOn_) {
            t->isOn_ = false;
            t->ShowGraphic();
            if (notify) t->onValueChanged.Invoke(false);
        }
}

bool ToggleGroup::AnyTogglesOn() const {
    return ActiveToggle() != nullptr;
}

// With several members on, which allows no events to settle it, the earliest registered one is
// returned.
Toggle* ToggleGroup::ActiveToggle() const {
    for (Toggle* t : Toggles())
        if (t->IsOn()) return t;
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff() {
    // Lifted for the loop, as Set would otherwise refuse to turn off the last toggle that is on.
    // Listeners called meanwhile see it as true.
    bool allow = allowSwitchOff;
    allowSwitchOff = true;
    for (Toggle* t : Toggles()) t->SetIsOn(false);
    allowSwitchOff = allow;
}

void ToggleGroup::Load(const Fields& f) {
    f.Read("allowSwitchOff", allowSwitchOff);
}

// Slider

float Slider::Clamp(float v) const {
    // The bounds may be given in reverse, while std::clamp needs the lower one first.
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = std::clamp(v, lo, hi);
    if (whole_) v = std::round(v);
    return v;
}

void Slider::Set(float v, bool notify) {
    v = Clamp(v);
    // The visuals are refreshed even for an unchanged value because the range may have moved:
    // value 5 in 0..10 fills half, but after the maximum becomes 20 it fills a quarter.
    if (v == value_) {
        UpdateVisuals();
        return;
    }
    value_ = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float v) {
    TAVROSK_ASSERT_MAIN_THREAD();
    Set(v, true);
}

void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Slider::SetMinValue(float v) {
    TAVROSK_ASSERT_MAIN_THREAD();
    // Set runs the current value through Clamp again: with value 2, raising the minimum to 3 moves
    // the value to 3 and notifies.
    min_ = v;
    Set(value_, true);
}

void Slider::SetMaxValue(float v) {
    TAVROSK_ASSERT_MAIN_THREAD();
    max_ = v;
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool whole) {
    whole_ = whole;
    Set(value_, true);
}

float Slider::NormalizedValue() const {
    // An empty range would divide by zero. Reversed bounds do work: min 10, max 0 and value 4 give
    // (4 - 10) / (0 - 10) = 0.6.
    if (max_ == min_) return 0;
    return (value_ - min_) / (max_ - min_);
}

void Slider::SetNormalizedValue(float t) {
    SetValue(min_ + (max_ - min_) * t);
}

void Slider::UpdateVisuals() {
    float t = std::clamp(NormalizedValue(), 0.0f, 1.0f);
    bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    bool reverse = direction == Direction::RightToLeft || direction == Direction::BottomToTop;
    // Canvas y grows downwards, so "bottom to top" runs from anchor 1 to anchor 0.
    if (fillRect) {
        // Only the anchors along the slider's axis are written; the other axis keeps its layout.
        // At t = 0.3 the fill spans 0 to 0.3, or 0.7 to 1 when reversed.
        RectTransform& r = fillRect->Rect();
        if (horizontal) {
            r.anchorMin.x = reverse ? 1 - t : 0;
            r.anchorMax.x = reverse ? 1 : t;
        } else {
            r.anchorMin.y = reverse ? 1 - t : 0;
            r.anchorMax.y = reverse ? 1 : t;
        }
    }
    if (handleRect) {
        RectTransform& r = handleRect->Rect();
        // Both anchors get the same position, so the handle follows a point: 0.3 normally, 0.7
        // when reversed.
        float at = reverse ? 1 - t : t;
        if (horizontal)
            r.anchorMin.x = r.anchorMax.x = at;
        else
            r.anchorMin.y = r.anchorMax.y = at;
    }
}

void Slider::SetFromPointer(Vec2 canvasPoint) {
    GameObject* area = Owner();
    Rect local = area->LocalRect();
    // Bringing the point into the object's own space makes the result independent of where the
    // slider sits on the canvas and how it is scaled.
    Vec2 p = area->LocalToCanvas().Inverse().Apply(canvasPoint);
    bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    // A pointer at 50 along a 200 wide area gives 0.25. Right to left turns that into 0.75, which
    // is 7.5 in a range of 0..10. Positions beyond the ends are clamped, so a drag can leave the
    // area.
    float t = horizontal ? (local.w > 0 ? (p.x - local.x) / local.w : 0)
                         : (local.h > 0 ? (p.y - local.y) / local.h : 0);
    t = std::clamp(t, 0.0f, 1.0f);
    if (direction == Direction::RightToLeft || direction == Direction::BottomToTop) t = 1 - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    // The base class sees the press even when the slider is disabled; only the value change is
    // guarded.
    Selectable::OnPointerDown(e);
    if (IsActiveAndEnabled() && IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsActiveAndEnabled() && IsInteractable()) SetFromPointer(e.position);
}

void Slider::Awake() {
    Selectable::Awake();
    UpdateVisuals();
}

void Slider::Load(const Fields& f) {
    Selectable::Load(f);
    f.Read("minValue", min_);
    f.Read("maxValue", max_);
    f.Read("wholeNumbers", whole_);
    f.Read("value", value_);
    // Must follow the bounds and wholeNumbers, which Clamp uses. No event is raised, and Awake
    // updates the visuals.
    value_ = Clamp(value_);
    f.Read("fillRect", fillRect);
    f.Read("handleRect", handleRect);
    f.ReadEnum("direction", direction,
               {{"leftToRight", Direction::LeftToRight},
                {"rightToLeft", Direction::RightToLeft},
                {"bottomToTop", Direction::BottomToTop},
                {"topToBottom", Direction::TopToBottom}});
    f.ReadEvent("onValueChanged", onValueChanged);
}

// InputField

std::string InputField::Filter(const std::string& typed, const std::string& current) const {
    std::string out;
    // Current text plus what was accepted so far, so the rules also hold within one long input:
    // decimal "1.2.3" on an empty field becomes "1.23".
    std::string sofar = current;
    for (size_t i = 0; i < typed.size();) {
        // isdigit and isalnum are undefined for negative values, which a plain char from a
        // multi-byte character could be.
        unsigned char c = static_cast<unsigned char>(typed[i]);
        size_t len = utf8::Length(typed, i);
        std::string ch = typed.substr(i, len);
        i += len;
        if (characterLimit > 0 && utf8::Count(sofar) >= static_cast<size_t>(characterLimit)) break;
        bool ok = true;
        switch (contentType) {
            case ContentType::Standard:
                ok = ch != "\n" && ch != "\r";
                break;
            case ContentType::IntegerNumber:
                // A minus sign is accepted only as the very first character, so "-1-2" becomes
                // "-12". The length test keeps multi-byte characters out.
                ok = (len == 1 && std::isdigit(c)) || (ch == "-" && sofar.empty());
                break;
            case ContentType::DecimalNumber:
                ok = (len == 1 && std::isdigit(c)) || (ch == "-" && sofar.empty()) ||
                     (ch == "." && sofar.find('.') == std::string::npos);
                break;
            case ContentType::Alphanumeric:
                ok = len == 1 && std::isalnum(c);
                break;
        }
        if (!ok) continue;
        sofar += ch;
        out += ch;
    }
    return out;
}

void InputField::Apply(std::string text) {
    // Unchanged text, such as input that was filtered away completely, raises no event. Otherwise
    // the label is updated before listeners run.
    if (text == text_) return;
    text_ = std::move(text);
    UpdateLabel();
    onValueChanged.Invoke(text_);
}

void InputField::SetText(const std::string& text) {
    TAVROSK_ASSERT_MAIN_THREAD();
    // Filtered against an empty string because the new text replaces the old, whose length must
    // not count towards the limit.
    Apply(Filter(text, ""));
}

void InputField::UpdateLabel() {
    if (textComponent) textComponent->SetText(text_);
    if (placeholder) placeholder->SetActive(text_.empty());
}

bool InputField::IsFocused() const {
    return Engine::Get().Events().Focus() == this;
}

void InputField::Focus() {
    TAVROSK_ASSERT_MAIN_THREAD();
    // readOnly is tested here, so it blocks editing by the user but leaves SetText working.
    if (readOnly || !IsInteractable()) return;
    Engine::Get().Events().SetFocus(this);
}

void InputField::Unfocus() {
    if (IsFocused()) Engine::Get().Events().SetFocus(nullptr);
}

void InputField::OnFocusLost() {
    // Passes the final text whether or not it was changed during editing.
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData&) {
    if (IsActiveAndEnabled()) Focus();
}

bool InputField::OnKeyInput(const InputEvent& e) {
    if (e.type == InputEvent::TextInput) {
        // Text is added at the end; there is no cursor position. The event counts as handled even
        // if the filter rejects everything.
        Apply(text_ + Filter(e.text, text_));
        return true;
    }
    if (e.type != InputEvent::KeyDown) return false;
    switch (e.key) {
        case Key::Backspace: {
            Apply(std::string(utf8::DropLast(text_)));
            return true;
        }
        case Key::Enter:
        case Key::Escape:
            Unfocus();
            return true;
        // Other keys are reported as unhandled.
        default:
            return false;
    }
}

void InputField::Awake() {
    Selectable::Awake();
    UpdateLabel();
}

void InputField::Draw(DrawContext& ctx) const {
    // A blinking caret after the text while editing.
    if (!IsFocused() || !textComponent || std::fmod(ctx.time, 1.0) >= 0.5) return;
    GameObject* label = textComponent->Owner();
    Vec2 size = textComponent->PreferredSize(0);
    // The caret is drawn in the label's space rather than the field's, so it lines up with the
    // text.
    DrawContext at{ctx.list,           *label,    label->LocalToCanvas(),
                   label->LocalRect(), ctx.alpha, ctx.time};
    at.out = ctx.out;
    Rect r = at.rect;
    // Finds the end of the text. For 80 wide text centred in 200, it is (200 + 80) / 2 = 140, the
    // middle plus half the text; right-aligned text ends at the right edge.
    float x = textComponent->hAlign == HAlign::Left     ? r.x + size.x
              : textComponent->hAlign == HAlign::Center ? r.x + (r.w + size.x) / 2
                                                        : r.x + r.w;
    float h = textComponent->fontSize * 1.1f;
    // Centred vertically: font size 20 gives a height of 22, which starts 9 below the top of a
    // label 40 high.
    at.rect = {x, r.y + (r.h - h) / 2, 3, h};
    at.Emit(DrawCommand::Image, textComponent->color);
}

void InputField::Load(const Fields& f) {
    Selectable::Load(f);
    f.Read("textComponent", textComponent);
    f.Read("placeholder", placeholder);
    f.Read("characterLimit", characterLimit);
    f.ReadEnum("contentType", contentType,
               {{"standard", ContentType::Standard},
                {"integer", ContentType::IntegerNumber},
                {"decimal", ContentType::DecimalNumber},
                {"alphanumeric", ContentType::Alphanumeric}});
    f.Read("readOnly", readOnly);
    std::string t;
    // Read after characterLimit and contentType, which Filter needs. The text is stored directly,
    // so no event is raised, and Awake fills the label.
    if (f.Read("text", t)) text_ = Filter(t, "");
    f.ReadEvent("onValueChanged", onValueChanged);
    f.ReadEvent("onEndEdit", onEndEdit);
}

}  // namespace engine
