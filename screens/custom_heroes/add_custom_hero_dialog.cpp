/*
 * Lets the player put together a hero: sliders, toggles and the name label feed plain fields,
 * which Draft() copies into the struct the custom_heroes rules work on. Start pushes the initial
 * values through the same handlers that later answer the player, so fields and labels agree from
 * the first moment. OKButton only checks the name and asks for confirmation; nothing is stored
 * until AddHero is called, and that uses the fields as they stand then. After storing, AddHero
 * raises CustomHeroDialogRefresh and closes the dialog.
 */
#include "screens/custom_heroes/add_custom_hero_dialog.h"

#include "data/data_service.h"
#include "engine/core/game_object.h"
#include "engine/core/number_text.h"
#include "engine/ui/controls.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/call_native.h"
#include "framework/event_center.h"
#include "framework/hero_image_utils.h"
#include "framework/localization_manager.h"
#include "framework/random.h"
#include "framework/ui/checking_dialog.h"
#include "framework/ui/toast_mgr.h"
#include "framework/ui/ui_manager.h"
#include "screens/custom_heroes/key_board.h"
#include "screens/screen_store.h"
#include "screens/start/click_sound.h"

namespace {
std::string Text(const std::string& key) {
    return LocalizationManager::GetInstance().Text(key);
}
void Toast(const std::string& key) {
    ToastMgr::GetInstance().ShowToast(Text(key));
}
}  // namespace

std::string SliderText(float v) {
    return engine::NumberText(v);
}

// The method has the same name as the struct and hides it inside the class, so the type must be
// written custom_heroes::Draft here.
custom_heroes::Draft AddCustomHeroDialogScript::Draft() const {
    custom_heroes::Draft d;
    d.imageId = imageId;
    d.heroName = heroName;
    d.strength = strength;
    d.wit = wit;
    d.loyal = loyal;
    d.ap = ap;
    d.soloer = soloer;
    d.arm = arm;
    d.leader = leader;
    return d;
}

void AddCustomHeroDialogScript::Start() {
    Open();
    SetHeadImg(custom_heroes::RandomPortrait(Rng::ThisThread()));
    SetupSlider("StrengthSlider", custom_heroes::kStrengthRange, strength,
                &AddCustomHeroDialogScript::StrengthValueChange);
    SetupSlider("WitSlider", custom_heroes::kWitRange, wit,
                &AddCustomHeroDialogScript::WitText2ValueChange);
    SetupSlider("LoyalSlider", custom_heroes::kLoyalRange, loyal,
                &AddCustomHeroDialogScript::LoyalValueChange);
    SetupSlider("ApSlider", custom_heroes::kApRange, ap, &AddCustomHeroDialogScript::ApValueChange);
    // Set up after strength and wit, whose fields give the upper end: with 10 and 10 it is (10 +
    // 10 + 10) * 10 = 300.
    SetupSlider("SolderSlider", {0, static_cast<float>(custom_heroes::SoldierLimit(strength, wit))},
                soloer, &AddCustomHeroDialogScript::SolderValueChange);
    if (engine::Text* placeholder = FindControl<engine::Text>("Placeholder"))
        placeholder->SetText(Text("str216"));
    // The toggles report to OnValueChanged by their names; start from the layout's choices.
    for (const char* name : {"Toggle1", "Toggle2", "Toggle3", "Toggle4", "Toggle5", "Toggle6",
                             "LeaderToggle1", "LeaderToggle2"})
        if (auto* t = FindControl<engine::Toggle>(name))
            if (t->IsOn()) OnValueChanged(name, true);
}

void AddCustomHeroDialogScript::SetupSlider(const std::string& name, custom_heroes::Range range,
                                            int value,
                                            void (AddCustomHeroDialogScript::*handler)(float)) {
    auto* slider = GetControl<engine::Slider>(name);
    if (!slider) return;
    slider->SetWholeNumbers(true);
    // The bounds go in before the value, so that the value is placed in the final range and not in
    // the layout's.
    slider->SetMinValue(range.min);
    slider->SetMaxValue(range.max);
    // This sends no notification, so the handler is called by hand with what the slider now holds;
    // that fills the label and brings the field into line.
    slider->SetValueWithoutNotify(static_cast<float>(value));
    (this->*handler)(slider->Value());
    // The slider keeps the listener, so it holds a Ref and checks it instead of relying on `this`
    // still being there.
    engine::Ref<AddCustomHeroDialogScript> self(this);
    slider->onValueChanged.AddListener([self, handler](float v) {
        if (auto* d = self.Get()) (d->*handler)(v);
    });
}

void AddCustomHeroDialogScript::SetHeadImg(int id) {
    imageId = id;
    if (auto* head = GetControl<engine::Image>("HeadImage"))
        HeroImageUtils::GetInstance().SetSprite(head, id);
}

void AddCustomHeroDialogScript::changeHeadImg() {
    SetHeadImg(custom_heroes::RandomPortrait(Rng::ThisThread()));
}

// The field must be assigned before UpdateSoldierLimit, which reads it. Going from 10 to 50 with
// wit 10 raises the soldier limit from 300 to 700.
void AddCustomHeroDialogScript::StrengthValueChange(float v) {
    strength = static_cast<int>(v);
    SetText("StrengthText2", SliderText(v));
    UpdateSoldierLimit();
}
void AddCustomHeroDialogScript::WitText2ValueChange(float v) {
    wit = static_cast<int>(v);
    SetText("WitText2", SliderText(v));
    UpdateSoldierLimit();
}
void AddCustomHeroDialogScript::LoyalValueChange(float v) {
    loyal = static_cast<int>(v);
    SetText("LoyalText2", SliderText(v));
}
void AddCustomHeroDialogScript::ApValueChange(float v) {
    ap = static_cast<int>(v);
    SetText("ApText2", SliderText(v));
}
void AddCustomHeroDialogScript::SolderValueChange(float v) {
    soloer = static_cast<int>(v);
    SetText("SolderText2", SliderText(v));
}

// With strength 50 and wit 10 the limit is 700. Lowering strength to 20 makes it 400, and a slider
// standing at 700 drops to 400 with it.
void AddCustomHeroDialogScript::UpdateSoldierLimit() {
    // Lowering the limit clamps the soldiers, which reports the new value to SolderValueChange.
    if (auto* slider = FindControl<engine::Slider>("SolderSlider"))
        slider->SetMaxValue(static_cast<float>(custom_heroes::SoldierLimit(strength, wit)));
}

void AddCustomHeroDialogScript::OnValueChanged(const std::string& toggleName, bool value) {
    // Only the toggle that is switched on carries a choice; the report of one going off is
    // ignored.
    if (!value) return;
    // ApplyToggle works on a Draft, so the fields are copied out and only the two that a toggle
    // can change are taken back.
    custom_heroes::Draft d = Draft();
    if (!custom_heroes::ApplyToggle(d, toggleName)) return;
    arm = d.arm;
    leader = d.leader;
}

// The keyboard gets the labels themselves and types into them. heroName does not follow the
// typing; OkOnClick reads the label.
void AddCustomHeroDialogScript::NameOnClick() {
    engine::Ref<AddCustomHeroDialogScript> self(this);
    UIManager::GetInstance().ShowPanel<KeyBoardScript>(
        "KeyBoard", E_UI_Layer::Top, [self](KeyBoardScript* keyboard) {
            auto* d = self.Get();
            if (!d) return;
            keyboard->inputText = d->GetControl<engine::Text>("InputText");
            keyboard->placeholderText = d->GetControl<engine::Text>("Placeholder");
        });
}

void AddCustomHeroDialogScript::OkOnClick() {
    PlayClick();
    if (auto* input = GetControl<engine::Text>("InputText")) heroName = input->GetText();
    // Checked before the confirmation, so the reward is not requested for a hero that the rules
    // would refuse for lack of a name.
    if (heroName.empty()) {
        Toast("str229");
        return;
    }
    UIManager::GetInstance().ShowPanel<CheckingDialogScript>(
        "CheckingDialog", E_UI_Layer::Top, [](CheckingDialogScript* dialog) {
            engine::Ref<CheckingDialogScript> c(dialog);
            dialog->SetContent(Text("str228"));
            // Confirming only asks the host for the reward. The listeners hold the confirmation
            // box and not this dialog, whose part resumes in AddHero or OnSescureFail.
            dialog->SetOKOnClickListener([c] {
                CallNative::ShowCustomHeroReward();
                if (auto* d = c.Get()) d->Close();
            });
            dialog->SetCancelOnClickListener([c] {
                if (auto* d = c.Get()) d->Close();
            });
        });
}

void AddCustomHeroDialogScript::AddHero() {
    if (stored_ || IsClosing()) return;  // a late second answer from the host
    custom_heroes::AddOutcome out =
        custom_heroes::AddHero(ScreenStore(), Draft(), Rng::ThisThread());
    // A refusal, such as a ruler too many, leaves stored_ false and the dialog open, so the player
    // can change the draft and try again.
    if (!out.done) {
        Toast(out.toastKey);
        return;
    }
    // Set before the event and Close, so that a call arriving during either already finds the hero
    // marked as stored.
    stored_ = true;
    // Raised only after the store has the hero, because the list answers by reading the store
    // again.
    EventCenter::GetInstance().EventTrigger(events::CustomHeroDialogRefresh);
    Close();
    Toast(out.toastKey);
}

// The fields and stored_ stay as they are, so OK can be pressed again with the same hero.
void AddCustomHeroDialogScript::OnSescureFail() {
    Toast("str247");
}

void AddCustomHeroDialogScript::OnClick(const std::string& btnName) {
    // OkOnClick plays the click itself; the other branches play it here.
    if (btnName == "OKButton") {
        OkOnClick();
    } else if (btnName == "NameBtn") {
        PlayClick();
        NameOnClick();
    } else if (btnName == "ChangeHeadBtn") {
        PlayClick();
        changeHeadImg();
    } else if (btnName == "CloseButton") {
        PlayClick();
        // The keyboard types into this dialog's label, so it is hidden before the dialog closes.
        UIManager::GetInstance().HidePanel("KeyBoard");
        Close();
    }
}
