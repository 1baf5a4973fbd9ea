/*
 * Prepares the state a battle test runs on and wraps its usual steps. Construction writes the map,
 * starts the panel fixture over it, fills the store and hooks the store and the end handler into
 * the battle code; destruction unhooks both. A test normally calls Battle to insert heroes and
 * build a BattleData, may then alter that or the stored heroes, and passes it to OpenBattle.
 * Reported ends collect in ends, which RunToPlayerPhase also watches.
 */
#pragma once
// The battle screen on the real panel manager, headless: a small campaign (the player's city 1
// against city 2), the sample stratagems, and an open battle map "Map/1-2" in a fixture asset root
// (side 1 starts on row 20, side 2 on row 22, ten cells each from column 6), over the shipped
// assets.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "battle/battle_flow.h"
#include "battle/screen/battle_store.h"
#include "battle/screen/playing_panel.h"
#include "db/table.h"
#include "engine/core/engine.h"
#include "panels/panel_fixture.h"
#include "support/ui_harness.h"
#include "tests/battle/board_gen.h"

namespace battlescreen_test {

inline std::string OpenMapText(int row1 = 20, int row2 = 22) {
    auto layer = [](const std::string& name, auto value) {
        std::string s = "{\"name\":\"" + name + "\",\"data\":[";
        for (int j = 0; j < kBoardCells; ++j) s += (j ? "," : "") + std::to_string(value(j));
        return s + "]}";
    };
    auto none = [](int) { return 0; };
    auto starts = [](int row) {
        // Cells are numbered row by row, so j / kBoardW is the row and j % kBoardW the column; row
        // 20 gives the ten indices 20 * kBoardW + 6 to 20 * kBoardW + 15.
        return [row](int j) { return j / kBoardW == row && j % kBoardW >= 6 && j % kBoardW < 16; };
    };
    std::string text = "{\"layers\":[" + layer("bg", [](int) { return 1; });
    for (const char* n : {"river", "grass", "moun", "block", "flag1", "flag2"})
        text += "," + layer(n, none);
    text += "," + layer("army1", [&](int j) { return starts(row1)(j) ? 85 : 0; });
    text += "," + layer("army2", [&](int j) { return starts(row2)(j) ? 86 : 0; });
    return text + "]}";
}

class BattleScreenTest : public panels_test::PanelFixture {
  protected:
    static testing_support::UiHarness::Options Roots(const testing_support::AssetDir& dir) {
        return panels_test::WithLanguage(1, {dir.Path(), TAVROSK_TEST_ASSETS});
    }
    // Static because the constructor needs it for the base initialiser, before this class's own
    // members exist. The directory and its map are made on first use and shared by later tests in
    // the process.
    static const testing_support::AssetDir& Fixtures() {
        static testing_support::AssetDir dir;
        static bool written = false;
        if (!written) {
            dir.Write("Map/1-2.json", OpenMapText());
            written = true;
        }
        return dir;
    }

    BattleScreenTest() : PanelFixture(Roots(Fixtures())) {
        SetBattleStore(store.get());
        King king;
        king.id = 1;
        king.kingid = 1;
        king.country = 1;
        king.year = 190;
        king.month = 9;  // autumn: no rain, so fire is never refused for the weather
        king.model = 2;
        db::Insert(store->Db(), king);
        for (int c = 1; c <= 2; ++c) {
            City city = testing_support::MakeCity("city" + std::to_string(c), c);
            city.food = 3000;
            db::Insert(store->Db(), city);
        }
        for (Plan p : boardgen::SampleCatalogue()) db::Insert(store->Db(), p);
        // The handler captures this, so it must not outlive the fixture. Each call appends, which
        // lets a test check that an end was reported exactly once.
        SetBattleEndHandler([this](const BattleEndResult& r) { ends.push_back(r); });
    }
    ~BattleScreenTest() override {
        SetBattleEndHandler(nullptr);
        SetBattleStore(nullptr);
    }

    int AddHero(int country, int soldiers, int arm = 1, int strength = 70, int wit = 60,
                int lv = 3) {
        // The running count keeps hero names distinct within a test.
        Hero h =
            testing_support::MakeHero("将" + std::to_string(++heroes), country, country, strength);
        h.soldiers = soldiers;
        h.arm = arm;
        h.wit = wit;
        h.lv = lv;
        db::Insert(store->Db(), h);
        return h.id;
    }

    // A battle the player attacks from city 1 (side 1, row 20) against city 2 (row 22).
    BattleData Battle(int mine, int theirs, int soldiers = 1000) {
        BattleData d;
        d.attCityId = 1;
        d.deffCityId = 2;
        // The player's arms alternate: i = 0 gives 1, i = 1 gives 1 + 1 * 3 = 4, i = 2 gives 1
        // again.
        for (int i = 0; i < mine; ++i) d.attHeroId.push_back(AddHero(1, soldiers, 1 + i % 2 * 3));
        for (int i = 0; i < theirs; ++i) d.deffHeroId.push_back(AddHero(2, soldiers, 1));
        d.attFood = 5000;
        d.deffFood = 5000;
        return d;
    }

    ActionTask StoreTask(const BattleData& d, int type = 3) {
        ActionTask t;
        t.type = type;
        // The battle is serialised here, so later changes to d do not reach the stored task.
        t.data = ToJsonText(d);
        db::Insert(store->Db(), t);
        return t;
    }

    PlayingPanel* OpenBattle(const BattleData& d, std::optional<ActionTask> task = std::nullopt) {
        PlayingPanel::OpenWith(d, std::move(task));
        ui.RunFrames(3);
        return Panel<PlayingPanel>(PlayingPanel::kName);
    }

    engine::Vec2 CentreOf(const PieceScript* p) { return p->Owner()->CanvasCenter(); }
    engine::Vec2 CentreOfCell(PlayingPanel* panel, int x, int y) {
        return panel->GetCellScriptByXY(x, y)->Owner()->CanvasCenter();
    }

    // Runs until the panel is idle at the player's phase (or the battle is over).
    bool RunToPlayerPhase(PlayingPanel* panel, int maxFrames = 6000) {
        // True can also mean the battle ended, so a test that needs a live phase must check ends
        // too. Flow is tested for null before Ended is asked.
        return ui.RunUntil(
            [&] {
                return !ends.empty() || (!panel->Busy() && panel->Flow() &&
                                         !panel->Flow()->Ended() && PlayerPhase(panel));
            },
            maxFrames);
    }
    static bool PlayerPhase(PlayingPanel* panel) {
        // One piece with its button on is enough; an empty list gives false.
        for (PieceScript* p : panel->myPieceList)
            if (p->ButtonOn()) return true;
        return false;
    }

    std::vector<BattleEndResult> ends;
    int heroes = 0;
};

}  // namespace battlescreen_test
