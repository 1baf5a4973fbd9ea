/*
 * Registers the scripts of the start flow and describes the panels they run on. The first half
 * gives each script class a name in the component factory, with its base where it has one and the
 * methods that can be reached by name. The second half adds an entry to PanelCatalogue for each
 * panel or prefab: its name, its path, its script and the controls it needs, each with a kind. The
 * script named in an entry is a name registered in the first half, so a rename has to be made in
 * both.
 */
#include "screens/start/start_components.h"

#include "engine/core/component_factory.h"
#include "framework/ui/panel_catalogue.h"
#include "framework/ui/ui_components.h"
#include "screens/custom_heroes/add_custom_hero_dialog.h"
#include "screens/custom_heroes/custom_hero_dialog.h"
#include "screens/custom_heroes/key_board.h"
#include "screens/start/game_over_panel.h"
#include "screens/start/history_dialog.h"
#include "screens/start/introduce_panel.h"
#include "screens/start/lv_select_dialog.h"
#include "screens/start/select_king_panel.h"
#include "screens/start/start_panel.h"
#include "screens/start/start_scene.h"
#include "screens/start/typewriter_effect.h"

void RegisterStartFlowComponents() {
    // The registrations below name BasePanel and DialogScript as bases, and this function
    // registers neither of them itself.
    RegisterUiComponents();
    auto& f = engine::ComponentFactory::Instance();
    f.Register<StartScene>("StartScene")
        .Method("PlayBg", &StartScene::PlayBg)
        .Method("StopBg", &StartScene::StopBg);
    f.Register<TypewriterEffect>("TypewriterEffect");
    // The compiler checks the method pointers but not the strings beside them. A respelled string
    // still builds, while a binding that uses the old spelling no longer matches, so odd spellings
    // have to stay as the bindings have them.
    f.Register<StartPanel>("StartPanel")
        .Extends<BasePanel>()
        .Method("priviceOnCkick", &StartPanel::priviceOnCkick)
        .Method("loginOutOnCkick", &StartPanel::loginOutOnCkick)
        .Method("Tip", &StartPanel::Tip)
        .Method("StartNewGame", &StartPanel::StartNewGame);
    // One method serves all three level buttons, since each binding passes its own number as the
    // argument.
    f.Register<LvSelectDialogScript>("LvSelectDialogScript")
        .Extends<DialogScript>()
        .Method("BtnOnClick", &LvSelectDialogScript::BtnOnClick);
    // "model" leads to the setter SetModel, not to the field of that name. This lets an opener
    // without the class's header choose the mode, which Start reads for the title and BtnOnClick
    // reads to decide whether to save.
    f.Register<HistoryDialogScript>("HistoryDialogScript")
        .Extends<DialogScript>()
        .Method("BtnOnClick", &HistoryDialogScript::BtnOnClick)
        .Method("model", &HistoryDialogScript::SetModel);
    f.Register<IntroducePanelScript>("IntroducePanelScript")
        .Extends<BasePanel>()
        .Method("continueOnClick", &IntroducePanelScript::continueOnClick)
        .Method("nextJump", &IntroducePanelScript::nextJump);
    // SelectKingPanel calls these two directly through its marker references; the registration
    // makes them reachable by name as well.
    f.Register<PointScript>("PointScript")
        .Method("StartAnim", &PointScript::StartAnim)
        .Method("StopAnim", &PointScript::StopAnim);
    // The template's toggle finds KingOnClick through this entry. Without it, choosing a ruler
    // would neither recolour the label nor raise the selection event.
    f.Register<KingButtonScript>("KingButtonScript")
        .Method("KingOnClick", &KingButtonScript::KingOnClick);
    // Registers no methods because its buttons are told apart by control name in OnClick.
    f.Register<SelectKingPanel>("SelectKingPanel").Extends<BasePanel>();
    f.Register<GameOverPanelScript>("GameOverPanelScript")
        .Extends<BasePanel>()
        .Method("continueOnClick", &GameOverPanelScript::continueOnClick)
        .Method("nextJump", &GameOverPanelScript::nextJump);
    // The custom hero screens and their keyboard are registered here too, so this one call covers
    // them along with the start flow.
    f.Register<CustomHeroItemScript>("CustomHeroItemScript")
        .Extends<BasePanel>()
        .Method("HeroOnClick", &CustomHeroItemScript::HeroOnClick);
    f.Register<CustomHeroDialogScript>("CustomHeroDialogScript")
        .Extends<DialogScript>()
        .Method("ShowAddCustomHeroDialog", &CustomHeroDialogScript::ShowAddCustomHeroDialog);
    f.Register<AddCustomHeroDialogScript>("AddCustomHeroDialogScript")
        .Extends<DialogScript>()
        .Method("AddHero", &AddCustomHeroDialogScript::AddHero)
        .Method("OnSescureFail", &AddCustomHeroDialogScript::OnSescureFail)
        .Method("changeHeadImg", &AddCustomHeroDialogScript::changeHeadImg)
        .Method("NameOnClick", &AddCustomHeroDialogScript::NameOnClick)
        .Method("OkOnClick", &AddCustomHeroDialogScript::OkOnClick);
    // Its base is BasePanel, not DialogScript, and Close is registered on the script itself.
    f.Register<KeyBoardScript>("KeyBoardScript")
        .Extends<BasePanel>()
        .Method("switchKey", &KeyBoardScript::switchKey)
        .Method("keyOnClick", &KeyBoardScript::keyOnClick)
        .Method("BackSpace", &KeyBoardScript::BackSpace)
        .Method("Close", &KeyBoardScript::Close);

    using K = ControlKind;
    // Lists numbered controls of one kind, with both ends included: named("Slot", 1, 6, K::Button)
    // gives Slot1 to Slot6. When `from` is greater than `to` the list is empty.
    auto named = [](const std::string& prefix, int from, int to, K kind) {
        std::vector<ControlNeed> out;
        for (int i = from; i <= to; ++i) out.push_back({prefix + std::to_string(i), kind});
        return out;
    };
    // Takes `a` by value and returns it with `b` appended, so neither argument of the caller
    // changes and calls can be nested.
    auto join = [](std::vector<ControlNeed> a, const std::vector<ControlNeed>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // The pairs are control name and kind. A control is listed under the name its object has in
    // the layout, so renaming one there means changing it here and in the script that uses it.
    PanelCatalogue::Add({"StartPanel",
                         "Panels/StartPanel",
                         "StartPanel",
                         {{"StartBtn", K::Button},
                          {"RestartBtn", K::Button},
                          {"HeroBtn", K::Button},
                          {"PriviceBtn", K::Button},
                          {"LoginOutBtn", K::Button},
                          {"TipBtn", K::Button}}});
    PanelCatalogue::Add({"LvSelectDialog",
                         "Panels/LvSelectDialog",
                         "LvSelectDialogScript",
                         {{"Lv1Btn", K::Button},
                          {"Lv2Btn", K::Button},
                          {"Lv3Btn", K::Button},
                          {"CloseButton", K::Button}}});
    PanelCatalogue::Add(
        {"IntroducePanel",
         "Panels/IntroducePanel",
         "IntroducePanelScript",
         {{"Content", K::Text}, {"ContinueBtn", K::Button}, {"SkipArea", K::Button}}});
    // The panel's script tests for a missing strip, arrow or hint and carries on without it, so a
    // gap in the layout would pass unnoticed there; this list states that they are needed.
    // "Points" is a plain object because the script only searches it for markers.
    PanelCatalogue::Add({"SelectKingPanel",
                         "Panels/SelectKingPanel",
                         "SelectKingPanel",
                         {{"Content", K::ToggleGroup},
                          {"HeadImage", K::Image},
                          {"KingNameText", K::Text},
                          {"CityNumText", K::Text},
                          {"MoneyAllText", K::Text},
                          {"HeroNumText", K::Text},
                          {"PoPulationAllText", K::Text},
                          {"SocialAllText", K::Text},
                          {"Back", K::Button},
                          {"StartBtn", K::Button},
                          {"KingScroll", K::ScrollView},
                          {"MoreLeft", K::Button},
                          {"MoreRight", K::Button},
                          {"ScrollHint", K::Text},
                          {"Points", K::Object}}});
    // Uses the same constant that BuildKingList loads, so the template described here is the one
    // that gets instantiated. BuildKingList looks for the toggle on the new entry itself, hence
    // the toggle under the template's own name.
    PanelCatalogue::Add({"KingButton",
                         SelectKingPanel::kKingButtonPrefab,
                         "KingButtonScript",
                         {{"KingButton", K::Toggle}, {"TitleLabel", K::Text}}});
    // PointScript::Awake looks for its animator on its own object, which is why the Animator is
    // listed under the prefab's own name.
    PanelCatalogue::Add(
        {"SelectPoint",
         "Prefabs/SelectPoint",
         "PointScript",
         {{"SelectPoint", K::Animator}, {"SelectRing", K::Image}, {"IvFlag", K::Image}}});
    PanelCatalogue::Add(
        {"GameOverPanel",
         "Panels/GameOverPanel",
         "GameOverPanelScript",
         {{"Content", K::Text}, {"ContinueBtn", K::Button}, {"LeaveBtn", K::Button}}});
    // Three lists of six and two single controls make 20 needs. The "Number" marks and the
    // "Export" and "Import" buttons are left out: initData tests for each of them and works
    // without them.
    PanelCatalogue::Add(
        {"HistoryDialog", "Panels/HistoryDialog", "HistoryDialogScript",
         join(join(join(named("Slot", 1, 6, K::Button), named("Head", 1, 6, K::Image)),
                   named("Text", 1, 6, K::Text)),
              {{"TitleText", K::Text}, {"CloseButton", K::Button}})});
    // "Scroll" appears twice because an entry holds one kind and this object has to be both a
    // ScrollView and a RecyclingList.
    PanelCatalogue::Add({"CustomHeroDialog",
                         "Panels/CustomHeroDialog",
                         "CustomHeroDialogScript",
                         {{"AddButton", K::Button},
                          {"CloseButton", K::Button},
                          {"Scroll", K::ScrollView},
                          {"Scroll", K::RecyclingList}}});
    // The strings have to match the prefab letter for letter: this one has "Stringth", while the
    // dialog in the next entry has "StrengthSlider".
    PanelCatalogue::Add({"CustomHeroItem",
                         "Prefabs/CustomHeroItem",
                         "CustomHeroItemScript",
                         {{"CustomHeroItem", K::Button},
                          {"HeadImage", K::Image},
                          {"Name", K::Text},
                          {"Stringth", K::Text},
                          {"Wit", K::Text},
                          {"Loyal", K::Text},
                          {"Ap", K::Text},
                          {"Solder", K::Text},
                          {"Arm", K::Text},
                          {"DeleteButton", K::Button}}});
    // Six numbered toggles and 19 single controls make 25 needs. Each of the five sliders has a
    // text with the same beginning and the ending "Text2", so a new slider needs an entry in both
    // groups.
    PanelCatalogue::Add({"AddCustomHeroDialog", "Panels/AddCustomHeroDialog",
                         "AddCustomHeroDialogScript",
                         join(named("Toggle", 1, 6, K::Toggle), {{"HeadImage", K::Image},
                                                                 {"ChangeHeadBtn", K::Button},
                                                                 {"NameBtn", K::Button},
                                                                 {"InputText", K::Text},
                                                                 {"Placeholder", K::Text},
                                                                 {"StrengthSlider", K::Slider},
                                                                 {"WitSlider", K::Slider},
                                                                 {"LoyalSlider", K::Slider},
                                                                 {"ApSlider", K::Slider},
                                                                 {"SolderSlider", K::Slider},
                                                                 {"StrengthText2", K::Text},
                                                                 {"WitText2", K::Text},
                                                                 {"LoyalText2", K::Text},
                                                                 {"ApText2", K::Text},
                                                                 {"SolderText2", K::Text},
                                                                 {"LeaderToggle1", K::Toggle},
                                                                 {"LeaderToggle2", K::Toggle},
                                                                 {"OKButton", K::Button},
                                                                 {"CloseButton", K::Button}})});
    // The keys count from 0, unlike the slots and toggles above: Key0 to Key44 are 45 buttons, and
    // 48 with the three named ones. A change in the number of keys has to be made in this range
    // too.
    PanelCatalogue::Add({"KeyBoard", "Panels/KeyBoard", "KeyBoardScript",
                         join(named("Key", 0, 44, K::Button), {{"SwitchBtn", K::Button},
                                                               {"BackSpaceBtn", K::Button},
                                                               {"CloseButton", K::Button}})});
}
