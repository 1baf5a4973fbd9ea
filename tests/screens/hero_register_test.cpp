// The hero register opened from the map screen by a tap, and sorted by a tap.
#include <gtest/gtest.h>

#include "db/table.h"
#include "engine/ui/recycling_list.h"
#include "engine/ui/text.h"
#include "screens/hero_register_dialog.h"
#include "screens/map_fixture.h"

namespace {

class HeroRegisterTest : public screens_test::MapFixture {
  protected:
    // Looks through the indexes the scroll list has on view and skips those without a row. A name
    // that is not found records a failure and returns null, which Of turns into "(hidden)" so that
    // the test goes on instead of crashing.
    engine::GameObject* RowOf(const std::string& name) {
        auto* d = Panel<HeroRegisterDialogScript>("HeroRegisterDialog");
        for (int i : d->Scroll->VisibleIndexes())
            if (engine::GameObject* row = d->Scroll->RowAt(i);
                row && row->FindDeep("Name")->GetComponent<engine::Text>()->GetText() == name)
                return row;
        ADD_FAILURE() << "no row of " << name;
        return nullptr;
    }
    // "(hidden)" covers three cases alike: no row, no such part, or a part that is inactive itself
    // or through a parent.
    static std::string Of(engine::GameObject* row, const char* part) {
        engine::GameObject* o = row ? row->FindDeep(part) : nullptr;
        return o && o->ActiveInHierarchy() ? o->GetComponent<engine::Text>()->GetText()
                                           : "(hidden)";
    }
};

TEST_F(HeroRegisterTest, OneTapOpensItAndTheSortButtonsReorderIt) {
    Hero zhang = HeroNamed("张辽");
    zhang.soldiers = 9000;  // the most soldiers of all
    zhang.strength = 99;    // stronger than the player's heroes, which must not show
    store->UpdateHero(zhang);
    Hero xu = testing_support::MakeHero("徐庶", 0, 2);  // a wanderer in the player's city
    db::Insert(store->Db(), xu);
    Hero zhao = testing_support::MakeHero("赵云", 0, 3);  // out of sight
    db::Insert(store->Db(), zhao);

    OpenMap();
    ui.Click("RegisterButton");
    // Waits for a filled list as well as for the panel, because the lookups below need rows.
    ASSERT_TRUE(ui.RunUntil([&] {
        auto* d = Panel<HeroRegisterDialogScript>("HeroRegisterDialog");
        return d && d->Scroll->Count() > 0;
    }));
    auto* d = Panel<HeroRegisterDialogScript>("HeroRegisterDialog");
    // The store holds eight heroes, six from the fixture and two added here. 赵云, of no kingdom and
    // in 曹操's city, is the one left out: 8 - 1 = 7.
    EXPECT_EQ(d->Scroll->Count(), 7) << "three of his, two of 曹操's, 颜良, the wanderer 徐庶";

    engine::GameObject* row = RowOf("张辽");
    EXPECT_EQ(Of(row, "Stringth"), Text("str22") + Text("registerHidden"));
    EXPECT_EQ(Of(row, "Wit"), Text("str23") + Text("registerHidden"));
    EXPECT_EQ(Of(row, "Loyal"), Text("str24") + Text("registerHidden"));
    EXPECT_EQ(Of(row, "Exp"), "(hidden)");
    std::string of = Text("registerOf");
    // The 3 is the length of "{0}"; a text without that placeholder would make replace throw.
    of.replace(of.find("{0}"), 3, "曹操");
    EXPECT_EQ(Of(row, "Whose"), of);
    EXPECT_EQ(Of(row, "Solder"), Text("str27") + "9000");
    EXPECT_EQ(Of(RowOf("关羽"), "Stringth"),
              Text("str22") + std::to_string(HeroNamed("关羽").strength));
    EXPECT_EQ(Of(RowOf("徐庶"), "Whose"), Text("registerWanderer"));

    // Asks for row 0 afresh at each call, so the same lambda reads the order before and after the
    // sort tap.
    auto first = [&] { return Of(d->Scroll->RowAt(0), "Name"); };
    EXPECT_NE(first(), "张辽") << "by strength his hidden strength does not count";
    ui.Click("SortSoldiers");
    EXPECT_EQ(d->sort, commands::RegisterSort::Soldiers);
    EXPECT_EQ(first(), "张辽");

    ui.Click("CloseButton");
    ui.RunSeconds(0.5);
    EXPECT_FALSE(ui.IsShown("HeroRegisterDialog"));
}

}  // namespace
