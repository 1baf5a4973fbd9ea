// The scenes behind the pictures of the screens open what they say.

#include "screens/showcase.h"

#include <gtest/gtest.h>

#include "screens/map_fixture.h"
#include "screens/month_end/loading_dialog.h"

namespace {

class ShowcaseTest : public screens_test::MapFixture {};

TEST_F(ShowcaseTest, EachSceneOpensItsPanelOverTheMap) {
    // The panel name each scene must leave registered. A scene without a row here still has to
    // bring up the map. Several scenes share a name (all four menus give MenuDialog), so a match
    // proves which panel is open, not what it shows.
    const std::map<std::string, std::string> panels = {
        {"chronicle", "MessageDialog"},    {"city-info", "CityInfoDialog"},
        {"confirm", "CheckingDialog"},     {"tip", "ActionDetialDialog"},
        {"strategy", "StrategyDialog"},    {"settings", "MusicDialog"},
        {"transfer", "ChangeDialog"},      {"transport", "TransportDialog"},
        {"map-select", "MapDialog"},       {"equip", "EquipDialog"},
        {"enemy", "EnemyDialog"},          {"captives", "CaptureDialog"},
        {"month-end", "CheckingDialog"},   {"loading", "LoadingDialog"},
        {"load-list", "HistoryDialog"},    {"message", "ActionDetialDialog"},
        {"defence", "ActionDetialDialog"}, {"ending", "GameOverPanel"},
        {"menu-interior", "MenuDialog"},   {"menu-military", "MenuDialog"},
        {"menu-diplomacy", "MenuDialog"},  {"menu-personnel", "MenuDialog"},
        {"action", "ActionDialog"},        {"register", "HeroRegisterDialog"}};
    for (const std::string& scene : ShowcaseScenes()) {
        SCOPED_TRACE(scene);
        std::string error;
        // ASSERT rather than EXPECT: a scene that was not built would make every later check in
        // this pass meaningless.
        ASSERT_TRUE(BuildShowcase(scene, &error)) << error;
        ui.RunSeconds(1);
        GamePanel* map = Panel<GamePanel>("GamePanel");
        ASSERT_NE(map, nullptr);
        if (auto it = panels.find(scene); it != panels.end()) {
            EXPECT_TRUE(UI().IsRegistered(it->second));
        }
        if (scene == "map-zoomed") {
            EXPECT_FLOAT_EQ(map->MapRect->Rect().localScale.x, GamePanel::kMapZoom * kMapRestScale);
        }
        if (scene == "toast") {
            EXPECT_FALSE(UI().GetLayerFather(E_UI_Layer::Top)->Children().empty());
        }
        // The scenes run one after another in a single fixture, so each pass clears up after
        // itself. Every panel in the table is hidden, whichever scene ran, so HidePanel is also
        // called for names that are not open.
        for (const auto& p : panels) UI().HidePanel(p.second);
        // The runner is set through the class, not through a dialog, so hiding the panels does not
        // reset it.
        LoadingDialogScript::SetMonthRunner(nullptr);
        UI().HidePanel("GamePanel");
        engine::Engine::Get().Destroy(UI().Canvas());
        ui.RunFrames(1);
    }
    std::string error;
    // An unknown scene must fail and name real scenes in its message; "map-zoomed" serves as the
    // sample.
    EXPECT_FALSE(BuildShowcase("nope", &error));
    EXPECT_NE(error.find("map-zoomed"), std::string::npos);
}

TEST_F(ShowcaseTest, ACampaignWithoutAPlayerGetsTheFirstRulerWhoHoldsACity) {
    // k is a copy, so the campaign loses its player only once UpdateKing writes it back. The king
    // is fetched afresh after the build for the same reason.
    King k = *store->GetKing();
    k.kingid = 0;
    k.country = -1;
    store->UpdateKing(k);
    std::string error;
    ASSERT_TRUE(BuildShowcase("map", &error)) << error;
    King now = *store->GetKing();
    EXPECT_EQ(now.kingid, ruler.id);
    EXPECT_EQ(now.country, 1);
    EXPECT_EQ(now.kingname, "刘备");
}

}  // namespace
