// What the player sees of a command's result: a tip with the hero, a toast with a key's text looked
// up when shown, and "GAME_REFRESH" only for a done command that changed a city.

#include "commands/show_command_result.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/text.h"
#include "framework/event_center.h"
#include "framework/localization_manager.h"
#include "framework/ui/toast_mgr.h"
#include "panels/panel_fixture.h"

namespace {

using commands::CommandResult;

class ShowCommandResultTest : public panels_test::PanelFixture {
  protected:
    ShowCommandResultTest() {
        EventCenter::GetInstance().AddEventListener(
            events::GAME_REFRESH, Listener<int>::Of(this, &ShowCommandResultTest::Refreshed));
    }
    ~ShowCommandResultTest() override {
        EventCenter::GetInstance().RemoveEventListener(
            events::GAME_REFRESH, Listener<int>::Of(this, &ShowCommandResultTest::Refreshed));
    }
    void Refreshed(int city) { refreshes.push_back(city); }
    std::vector<std::string> Toasts() {
        std::vector<std::string> out;
        for (engine::GameObject* o : UI().GetLayerFather(E_UI_Layer::Top)->Children())
            if (o->ActiveInHierarchy() && o->GetComponent<ToastScript>())
                out.push_back(o->GetComponentInChildren<engine::Text>(true)->GetText());
        return out;
    }
    std::vector<int> refreshes;
};

TEST_F(ShowCommandResultTest, EachKindShowsItsTextAndRefreshesOnlyWhenDone) {
    Hero hero = testing_support::MakeHero("关羽", 1, 1);
    hero.id = 4;
    hero.imgid = 12;
    struct Case {
        CommandResult result;
        bool tip;
        std::string shown;
        std::vector<int> refreshes;
    } cases[] = {
        {CommandResult::RefusedKey("str40"), false, "行动力不足", {}},
        {CommandResult::RefusedText("没有足够金钱～"), false, "没有足够金钱～", {}},
        {CommandResult::DoneWithToast("str62", 3), false, "援军到达", {3}},
        {CommandResult::DoneWithTip(hero, "开垦完毕", 2), true, "开垦完毕", {2}},
        {CommandResult::Done(), false, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // The key is looked up when the result is shown, in the language in use then.
        LocalizationManager::UseText(1, "str40=行动力不足\nstr62=援军到达\nspeakerName={0}：\n");
        refreshes.clear();
        commands::ShowCommandResult(c.result);
        ui.RunFrames(2);
        ui.RunSeconds(0.4);
        EXPECT_EQ(refreshes, c.refreshes);
        const std::string base = "Top/ActionDetialDialog/Frame/";
        if (c.tip) {
            EXPECT_EQ(ui.TextOf(base + "Name"), "关羽：");
            EXPECT_EQ(ui.TextOf(base + "Content"), c.shown);
            EXPECT_TRUE(Toasts().empty());
        } else {
            EXPECT_FALSE(UI().IsRegistered("ActionDetialDialog"));
            std::vector<std::string> expected;
            if (!c.shown.empty()) expected.push_back(c.shown);
            EXPECT_EQ(Toasts(), expected);
        }
        UI().HidePanel("ActionDetialDialog");
        ui.RunSeconds(2.5);  // the toasts go back to the pool
    }
}

}  // namespace
