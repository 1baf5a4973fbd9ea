#pragma once
// A small campaign for the map screen: the player (kingdom 1, ruler 刘备 in city 1) holds cities 1
// and 2; kingdom 2 (曹操) holds city 3; city 4 is unowned; kingdom 3 holds city 5 but has lost its
// ruler.

#include <gtest/gtest.h>

#include "commands/city_script.h"
#include "data/data_service.h"
#include "db/table.h"
#include "engine/anim/animator.h"
#include "framework/localization_manager.h"
#include "panels/panel_fixture.h"
#include "screens/game_panel.h"

namespace screens_test {

class MapFixture : public panels_test::PanelFixture {
  protected:
    explicit MapFixture(testing_support::UiHarness::Options options = {})
        : PanelFixture(std::move(options)) {
        using testing_support::MakeCity;
        using testing_support::MakeHero;
        // The heroes below are placed by city number, so the order of this list matters: the third
        // entry has to be city 3. Each element is copied into c because a braced list is read-only
        // and the loop still sets the shared figures.
        for (City c :
             {MakeCity("襄平", 1, "2"), MakeCity("北平", 1, "1,3"), MakeCity("蓟", 2, "2,4"),
              MakeCity("南皮", 0, "3"), MakeCity("巨鹿", 3, "4")}) {
            c.business = 300;
            c.maxBusiness = 900;
            c.farming = 400;
            c.maxFarming = 1200;
            c.soldiers = 2500;
            db::Insert(store->Db(), c);
        }
        ruler = AddHero("刘备", 1, 1, 1);
        AddHero("关羽", 1, 1, 0);
        AddHero("张飞", 1, 2, 0);
        AddHero("曹操", 2, 3, 1);
        AddHero("张辽", 2, 3, 0);
        AddHero("颜良", 3, 5, 0);
        King king;
        king.id = 1;
        king.kingid = ruler.id;
        king.country = 1;
        king.year = 180;
        king.month = 3;
        king.model = 2;
        king.kingname = "刘备";
        king.imgid = ruler.imgid;
        db::Insert(store->Db(), king);
    }

    // Saves twice: the row is inserted first, then imgid is set to the hero's own id and stored by
    // an update. The returned copy has both values, and the King record relies on that.
    Hero AddHero(const std::string& name, int country, int city, int leader) {
        Hero h = testing_support::MakeHero(name, country, city);
        h.leader = leader;
        db::Insert(store->Db(), h);
        h.imgid = h.id;
        store->UpdateHero(h);
        return h;
    }
    // Returns the first hero with that name. When there is none, the test is marked failed but
    // goes on with a default Hero.
    Hero HeroNamed(const std::string& name) {
        for (const Hero& h : store->GetHeros())
            if (h.name == name) return h;
        ADD_FAILURE() << "no hero " << name;
        return {};
    }

    // Opens the map screen and lets it settle.
    GamePanel* OpenMap() {
        UI().ShowPanel<GamePanel>("GamePanel", E_UI_Layer::Mid);
        ui.RunFrames(3);
        return Panel<GamePanel>("GamePanel");
    }
    std::string Label(const std::string& name) {
        return ui.TextOf("Mid/GamePanel/CityPanel/" + name);
    }
    CityScript* Marker(int cityId) {
        return Panel<GamePanel>("GamePanel")->cityScripts.at(static_cast<size_t>(cityId - 1));
    }
    bool Selected(int cityId) {
        engine::Animator* a = Marker(cityId)->animator.Get();
        // The pulse plays a few times and then holds its highlighted pose.
        return a && a->CurrentState() == "City";
    }
    std::string Text(const std::string& key) {
        return LocalizationManager::GetInstance().Text(key);
    }

    // A copy taken in the constructor; later changes in the store do not reach it.
    Hero ruler;
};

}  // namespace screens_test
