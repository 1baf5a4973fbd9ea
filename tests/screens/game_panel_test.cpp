// The campaign map screen over a small campaign.

#include <gtest/gtest.h>

#include "engine/ui/controls.h"
#include "engine/ui/image.h"
#include "engine/ui/map_drag_area.h"
#include "engine/ui/text.h"
#include "framework/res_mgr.h"
#include "framework/ui/checking_dialog.h"
#include "screens/map_fixture.h"
#include "screens/start/history_dialog.h"
#include "screens/start/start_components.h"

namespace {

using screens_test::MapFixture;

class GamePanelTest : public MapFixture {};

TEST_F(GamePanelTest, ShowsRulerDateMarkersAndTheRulersCity) {
    GamePanel* map = OpenMap();
    ASSERT_NE(map, nullptr);
    // The template brings all 39 markers whatever the campaign holds; this one has fewer cities,
    // so marker 6 and those after it have no city.
    EXPECT_EQ(map->cityScripts.size(), 39u);
    EXPECT_EQ(ui.TextOf("Mid/GamePanel/TopBar/KingNameText"), "刘备 " + Text("str201"));
    EXPECT_EQ(ui.TextOf("Mid/GamePanel/TopBar/YearText"), "180年3月");
    EXPECT_EQ(ui.Host().Count("showBanner"), 1);

    // The i-th marker is the i-th city; the flag is the kingdom's colour and its first character.
    struct Row {
        int city;
        const char* name;
        const char* kingdom;
        int country;
    };
    // Cities 4 and 5 both read 空 but differ in colour: the flag's colour is picked by the country
    // number, 0 and 3, whether or not that kingdom has a name to show.
    for (Row r : {Row{1, "襄平", "刘", 1}, Row{3, "蓟", "曹", 2}, Row{4, "南皮", "空", 0},
                  Row{5, "巨鹿", "空", 3}}) {
        CityScript* m = Marker(r.city);
        EXPECT_EQ(m->CityId, r.city);
        EXPECT_EQ(m->CityNameText->GetText(), r.name);
        EXPECT_EQ(m->CountryNameText->GetText(), r.kingdom) << r.name;
        EXPECT_EQ(m->IvFlag->color, m->colors.at(static_cast<size_t>(r.country))) << r.name;
    }
    EXPECT_EQ(Marker(6)->CityId, 0) << "markers beyond the cities stay unassigned";

    EXPECT_TRUE(Selected(1));
    EXPECT_FALSE(Selected(2));
    EXPECT_EQ(Label("CityName"), "襄平");
    EXPECT_EQ(Label("CityFarming"), Text("str144") + " 400/1200");
    EXPECT_EQ(Label("CityBusiness"), Text("str143") + " 300/900");
    EXPECT_EQ(Label("CityMoney"), Text("str131") + " 1000");
    EXPECT_EQ(Label("CitySoldiers"), Text("str147") + " 2500");
    EXPECT_EQ(Label("CityStatus"), Text("str148"));
    EXPECT_EQ(Label("CityKing"), Text("str153"));
    // A control lookup that fails is noted under the panel's name, so an empty list means the
    // template has the controls the screen asked for while opening.
    EXPECT_TRUE(BasePanel::TakeMissingControls().empty());
}

TEST_F(GamePanelTest, TouchingAnOtherMarkerKeepsTheSelectionAndSaysWhy) {
    OpenMap();
    // One city of another kingdom and one that nobody holds: both are refused in the same way, and
    // each touch adds its own toast.
    for (int city : {3, 4}) {
        ui.Click("Mid/GamePanel/MapView/MapRect/City" + std::to_string(city));
        ui.RunFrames(2);
        EXPECT_TRUE(Selected(1));
        EXPECT_FALSE(Selected(city));
        EXPECT_EQ(Label("CityName"), "襄平");
    }
    auto toasts = UI().GetLayerFather(E_UI_Layer::Top)->Children();
    ASSERT_EQ(toasts.size(), 2u);
    EXPECT_EQ(toasts[0]->GetComponentInChildren<engine::Text>(true)->GetText(), Text("str154"));

    // City 2 is the ruler's, so here the selection does move, and the old marker must let go of
    // it.
    ui.Click("Mid/GamePanel/MapView/MapRect/City2");
    EXPECT_TRUE(Selected(2));
    EXPECT_FALSE(Selected(1));
    EXPECT_EQ(Label("CityName"), "北平");
}

TEST_F(GamePanelTest, RefreshWithZeroRedrawsTheSelectedCity) {
    OpenMap();
    ui.Click("Mid/GamePanel/MapView/MapRect/City2");
    // This is a copy; the change reaches the store through UpdateCity and the screen through the
    // event raised afterwards. King is handled the same way.
    City c = *store->GetCityDetial(2);
    c.money = 4321;
    store->UpdateCity(c);
    King k = *store->GetKing();
    k.month = 4;
    store->UpdateKing(k);
    // Zero stands for no particular city: the selection stays on city 2 and does not jump back to
    // the ruler's city 1. The date is redrawn by the same event.
    EventCenter::GetInstance().EventTrigger(events::GAME_REFRESH, 0);
    EXPECT_EQ(Label("CityName"), "北平");
    EXPECT_EQ(Label("CityMoney"), Text("str131") + " 4321");
    EXPECT_EQ(ui.TextOf("Mid/GamePanel/TopBar/YearText"), "180年4月");
}

TEST_F(GamePanelTest, RefreshWithALostCityShowsTheRulersCity) {
    OpenMap();
    ui.Click("Mid/GamePanel/MapView/MapRect/City2");
    City c = *store->GetCityDetial(2);
    c.country = 2;
    store->UpdateCity(c);
    // The event names city 2, but that now belongs to country 2, so the selection cannot stay and
    // falls back to the ruler's city.
    EventCenter::GetInstance().EventTrigger(events::GAME_REFRESH, 2);
    EXPECT_EQ(Label("CityName"), "襄平");
    EXPECT_TRUE(Selected(1));
    EXPECT_FALSE(Selected(2));
    EXPECT_EQ(Marker(2)->CountryNameText->GetText(), "曹") << "the markers are redrawn too";
}

TEST_F(GamePanelTest, GovernorWhoLeftIsClearedAndOneWhoServesIsShown) {
    Hero guan = HeroNamed("关羽");
    City c = *store->GetCityDetial(1);
    // A governor counts only while he exists, serves the city's kingdom and is in that city. The
    // steps below break these one at a time.
    c.chief = guan.id;
    store->UpdateCity(c);
    OpenMap();
    EXPECT_EQ(Label("CityKing"), "太守-关羽");
    EXPECT_EQ(store->GetCityDetial(1)->chief, guan.id);

    guan.city = 2;  // moved away
    store->UpdateHero(guan);
    EventCenter::GetInstance().EventTrigger(events::GAME_REFRESH, 0);
    EXPECT_EQ(Label("CityKing"), Text("str153"));
    // Refreshing does more than change the label: it writes chief 0 back to the store. Code that
    // raises GAME_REFRESH must expect the city's record to change.
    EXPECT_EQ(store->GetCityDetial(1)->chief, 0);

    // One of another kingdom, or no hero at all, goes the same way.
    for (int chief : {HeroNamed("张辽").id, 999}) {
        // Read again on each pass, because the refresh in the pass before has cleared the chief in
        // the store.
        c = *store->GetCityDetial(1);
        c.chief = chief;
        store->UpdateCity(c);
        EventCenter::GetInstance().EventTrigger(events::GAME_REFRESH, 1);
        EXPECT_EQ(Label("CityKing"), Text("str153"));
        EXPECT_EQ(store->GetCityDetial(1)->chief, 0);
    }
}

TEST_F(GamePanelTest, ZoomingOutPutsTheMapBackWhereItWas) {
    GamePanel* map = OpenMap();
    engine::GameObject& rect = ui.Get("Mid/GamePanel/MapView/MapRect");
    const engine::Vec2 start = rect.Rect().anchoredPosition;
    auto& icon = ui.Get<engine::Image>("Mid/GamePanel/BottomBar/ZoomToggle/ZoomImage");
    EXPECT_EQ(icon.Sprite(), map->BigerSpr);

    ui.Click("Mid/GamePanel/BottomBar/ZoomToggle");
    // Zooming multiplies the resting scale and does not replace it. The markers are children of
    // the map and grow with it, so they are scaled down to 0.65 to hold that growth back.
    EXPECT_FLOAT_EQ(rect.Rect().localScale.x, kMapZoom * kMapRestScale);
    EXPECT_EQ(Marker(7)->Owner()->Rect().localScale, (engine::Vec2{0.65f, 0.65f}));
    EXPECT_TRUE(map->MapDrag->enable);
    EXPECT_EQ(icon.Sprite(), map->SmallSpr);

    ui.Drag({540, 700}, {300, 500}, 6);
    const engine::Vec2 moved = rect.Rect().anchoredPosition;
    EXPECT_NE(moved, start);
    // The dragged map still covers its window: no edge comes into view.
    const float half = 1080 * kMapZoom * kMapRestScale / 2 - 540;
    // The map may move by half its scaled width less half of the 1080 view. At a total scale of 2,
    // for instance, that is 1080 - 540 = 540; one unit more would bare an edge. The extra 0.5
    // allows for rounding.
    EXPECT_LE(std::abs(moved.x), half + 0.5f);
    EXPECT_LE(std::abs(moved.y), half + 0.5f);

    ui.Click("Mid/GamePanel/BottomBar/ZoomToggle");
    // The drag has moved the map, so this exact match shows that zooming out restores the
    // remembered place and does not just pull the map inside its limits.
    EXPECT_EQ(rect.Rect().anchoredPosition, start);
    EXPECT_FLOAT_EQ(rect.Rect().localScale.x, kMapRestScale);
    EXPECT_EQ(Marker(7)->Owner()->Rect().localScale, (engine::Vec2{1, 1}));
    EXPECT_EQ(icon.Sprite(), map->BigerSpr);

    // At rest the map is a little larger than its view (its labels at 30 units or more): it
    // drags only as far as that margin.
    ui.Drag({540, 700}, {300, 500}, 6);
    const float margin = 1080 * kMapRestScale / 2 - 540;
    // The same limit as above with the zoom factor left out, so the margin shrinks to the small
    // surplus of the resting scale.
    EXPECT_LE(std::abs(rect.Rect().anchoredPosition.x), margin + 0.5f);
    EXPECT_LE(std::abs(rect.Rect().anchoredPosition.y), margin + 0.5f);
}

TEST_F(GamePanelTest, ButtonsOpenTheirDialogs) {
    OpenMap();
    struct Row {
        const char* button;
        const char* panel;
    };
    for (Row r : {Row{"BottomBar/MessageButton", "MessageDialog"},
                  Row{"BottomBar/StrategyButton", "StrategyDialog"},
                  Row{"TopBar/SettingButton", "MusicDialog"}}) {
        ui.Click(std::string("Mid/GamePanel/") + r.button);
        ui.RunFrames(2);
        EXPECT_TRUE(UI().IsRegistered(r.panel)) << r.button;
        // Hidden before the next click, so that no open dialog lies over the button to come.
        UI().HidePanel(r.panel);
        ui.RunFrames(1);
    }
    RegisterStartFlowComponents();  // the save dialog's script
    ui.Click("Mid/GamePanel/TopBar/HeadBg");
    ui.RunFrames(2);
    auto* save = Panel<HistoryDialogScript>("HistoryDialog");
    ASSERT_NE(save, nullptr);
    // The dialog's script has more than one use, told apart by model; from the map it has to open
    // for saving.
    EXPECT_EQ(save->model, HistoryDialogScript::kSave);
}

TEST_F(GamePanelTest, BackAsksThenFadesToTheStartPanel) {
    OpenMap();
    ui.Click("Mid/GamePanel/TopBar/BackButton");
    // The frames let the dialog load, the 0.4 seconds let its opening animation end, before its
    // text is read or its buttons are pressed.
    ui.RunFrames(2);
    ui.RunSeconds(0.4);
    EXPECT_EQ(ui.TextOf("Top/CheckingDialog/Frame/ContentText"), "确定退出游戏吗？");

    ui.Click("Top/CheckingDialog/Frame/CancelButton");
    ui.RunSeconds(0.5);
    EXPECT_FALSE(UI().IsRegistered("CheckingDialog"));
    EXPECT_TRUE(UI().IsRegistered("GamePanel"));

    ui.Click("Mid/GamePanel/TopBar/BackButton");
    ui.RunFrames(2);
    ui.RunSeconds(0.4);
    ui.Click("Top/CheckingDialog/Frame/OKButton");
    ui.RunFrames(2);
    EXPECT_TRUE(UI().IsRegistered("FadOut"));
    // The map screen must still be there while the fade covers it. Removing it at the press of OK
    // would show an empty layer; both go once the fade has run its course.
    EXPECT_TRUE(UI().IsRegistered("GamePanel"));
    ui.RunSeconds(0.7);
    EXPECT_FALSE(UI().IsRegistered("GamePanel"));
    EXPECT_FALSE(UI().IsRegistered("FadOut"));
    // The host's calls add up over the whole test, so a count of one also shows that cancelling
    // did not hide the banner.
    EXPECT_EQ(ui.Host().Count("hidenBanner"), 1);
    ui.RunFrames(1);
    EXPECT_TRUE(NamesUnder(E_UI_Layer::Mid).empty());
}

TEST_F(GamePanelTest, ListenersGoWithTheScreen) {
    OpenMap();
    EXPECT_EQ(EventCenter::GetInstance().ListenerCount(events::GAME_REFRESH), 1u);
    EXPECT_EQ(EventCenter::GetInstance().ListenerCount(events::RefreshFight), 1u);
    UI().HidePanel("GamePanel");
    ui.RunFrames(1);
    // The event centre outlives the screen, so a listener left here would be called on a destroyed
    // panel by the next event.
    EXPECT_EQ(EventCenter::GetInstance().ListenerCount(events::GAME_REFRESH), 0u);
    EXPECT_EQ(EventCenter::GetInstance().ListenerCount(events::RefreshFight), 0u);
    EventCenter::GetInstance().EventTrigger(events::GAME_REFRESH,
                                            0);  // nobody left: nothing happens
}

}  // namespace

namespace {

class MapLayoutTest : public MapFixture {};

// The markers stand where the art puts the cities, each with all its parts.
TEST_F(MapLayoutTest, MarkersSitAtTheCitiesOfTheMapPicture) {
    GamePanel* map = OpenMap();
    ASSERT_NE(map, nullptr);
    auto text = ResMgr::GetInstance().LoadText("Images/campaign_map.markers");
    ASSERT_TRUE(text.has_value());
    auto doc = nlohmann::json::parse(*text);
    const auto& markers = doc.at("markers");
    // An assertion, not an expectation: the loop uses one index for both lists and must not run
    // past the shorter.
    ASSERT_EQ(markers.size(), map->cityScripts.size());
    // Turns picture pixels into map units. A picture 2160 wide on a map 1080 wide would give 0.5,
    // putting a marker listed at x 400 at 200. The width's factor also serves y, so the picture
    // must keep its proportions on the map.
    float scale = map->MapRect->Size().x / doc.at("width").get<float>();
    for (size_t i = 0; i < markers.size(); ++i) {
        CityScript* m = map->cityScripts[i];
        SCOPED_TRACE(m->Owner()->Name());
        // The order matters as well as the names: the screen gives the i-th city to the i-th
        // marker, so a swapped pair would put a city's name in the wrong place.
        EXPECT_EQ(m->Owner()->Name(), "City" + std::to_string(markers[i].at("id").get<int>()));
        engine::Vec2 at = m->Owner()->Rect().anchoredPosition;
        EXPECT_NEAR(at.x, markers[i].at("x").get<float>() * scale, 0.5f);
        EXPECT_NEAR(at.y, markers[i].at("y").get<float>() * scale, 0.5f);
        // These are links to parts of the marker that the screen draws through; one left unset
        // gives null here and is reported under the marker's name by the trace above.
        EXPECT_TRUE(m->CityNameText.Get() && m->CountryNameText.Get() && m->IvFlag.Get() &&
                    m->animator.Get());
        EXPECT_EQ(m->colors.size(), 39u);
    }
}

}  // namespace
