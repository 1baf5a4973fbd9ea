// The battle screen driven as a player drives it: set-up, a move, an attack and a stratagem
// through real hit testing, the computer's phase played back with the moves the AI decided,
// skipping ending where watching ends, and every end reaching the outcomes seam exactly once.

#include <gtest/gtest.h>

#include <ostream>
#include <set>

#include "battle/screen/battle_dialogs.h"
#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/res/preferences.h"
#include "engine/ui/text.h"
#include "framework/localization_manager.h"
#include "framework/ui/dialog_keys.h"
#include "framework/ui/toast_mgr.h"
#include "tests/battlescreen/battle_screen_fixture.h"

namespace battlescreen_test {
namespace {

std::string Txt(const std::string& key) {
    return LocalizationManager::GetInstance().Text(key);
}

// --- set-up ---------------------------------------------------------------------------------

TEST_F(BattleScreenTest, FreshBattlePlacesEveryPieceOnItsStartCell) {
    BattleData d = Battle(3, 2);
    Hero empty = *store->GetHero(d.attHeroId[1]);
    empty.soldiers = 0;
    store->UpdateHero(empty);
    PlayingPanel* p = OpenBattle(d);
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->Flow(), nullptr);
    EXPECT_EQ(p->Flow()->myType, 1);
    ASSERT_EQ(p->myPieceList.size(), 2u);
    EXPECT_EQ(p->myPieceList[0]->x, 6);
    EXPECT_EQ(p->myPieceList[0]->y, 20);
    EXPECT_EQ(p->myPieceList[1]->x, 8);  // the third start cell: the second hero has no troops
    ASSERT_EQ(p->oppPieceList.size(), 2u);
    EXPECT_EQ(p->oppPieceList[1]->y, 22);
    ASSERT_EQ(p->diePieceList.size(), 1u);
    EXPECT_FALSE(p->diePieceList[0]->Owner()->ActiveSelf()) << "a piece without troops is hidden";
    EXPECT_TRUE(p->myPieceList[0]->ButtonOn());
    EXPECT_FALSE(p->oppPieceList[0]->moveAble);
    EXPECT_EQ(ui.TextOf("FoodText"), "：5000");
    EXPECT_EQ(ui.TextOf("LandText"), "：190年9月");
    EXPECT_EQ(ui.TextOf("DayNumText"), "第 1 天");
    // Every cell view shows its tile and the terrain of the battle.
    EXPECT_EQ(p->cells.size(), static_cast<std::size_t>(kBoardCells));
    EXPECT_EQ(p->GetCellScriptByXY(29, 49)->type, terrain::Open);
}

TEST_F(BattleScreenTest, ResumedDefenceKeepsSavedPlacesAndShowsUnlimitedFood) {
    BattleData d = Battle(2, 2);
    std::swap(d.attCityId, d.deffCityId);  // the computer (city 2) attacks the player's city 1
    std::swap(d.attHeroId, d.deffHeroId);
    d.deffBattle = true;
    d.deffFood = 0;
    d.DayNum = 4;
    auto piece = [&](int hero, int x, int y, int type) {
        Piece p;
        p.heroId = hero;
        p.x = x;
        p.y = y;
        p.type = type;
        p.maxSoldiers = 1500;
        return p;
    };
    d.myPieces =
        std::vector<Piece>{piece(d.deffHeroId[0], 3, 30, 1), piece(d.deffHeroId[1], 4, 30, 1)};
    d.oppPieces = std::vector<Piece>{piece(d.attHeroId[0], 3, 33, 2)};
    d.diePieces = std::vector<Piece>{piece(d.attHeroId[1], 9, 9, 2)};
    PlayingPanel* p = OpenBattle(d, StoreTask(d, 114));
    ASSERT_NE(p->Flow(), nullptr);
    ASSERT_EQ(p->myPieceList.size(), 2u);
    EXPECT_EQ(p->myPieceList[1]->x, 4);
    EXPECT_EQ(p->myPieceList[1]->y, 30);
    EXPECT_EQ(p->myPieceList[1]->maxSolders, 1500);
    EXPECT_EQ(p->myPieceList[1]->soldiers, 1000);  // the store's soldiers
    ASSERT_EQ(p->diePieceList.size(), 1u);
    EXPECT_EQ(ui.TextOf("FoodText"), "：" + Txt("str161"));
    EXPECT_EQ(ui.TextOf("DayNumText"), "第 4 天");
}

// --- the player's commands ---------------------------------------------------------------------

TEST_F(BattleScreenTest, MoveAttackAndStratagemThroughTouches) {
    BattleData d = Battle(2, 2, 1200);
    PlayingPanel* p = OpenBattle(d);
    ASSERT_NE(p->Flow(), nullptr);
    ui.RunFrames(2);
    PieceScript* mine = p->myPieceList[0];
    PieceScript* enemy = p->oppPieceList[0];

    // Select: the move targets are marked, the piece's own cell among them.
    ui.Tap(CentreOf(mine));
    ASSERT_EQ(p->SelectPiece, mine);
    EXPECT_TRUE(p->GetCellScriptByXY(6, 20)->MoveMarked());
    EXPECT_TRUE(ui.IsShown("UserPanel"));
    // Move one cell left; the attack targets are marked from there.
    ui.Tap(CentreOfCell(p, 5, 20));
    EXPECT_EQ(mine->x, 5);
    EXPECT_EQ(p->Flow()->myPieceList[0].x, 5);
    EXPECT_FALSE(p->GetCellScriptByXY(6, 20)->MoveMarked());
    // Cancel puts it back; it may act again.
    ui.Click("CancelBtn");
    EXPECT_EQ(mine->x, 6);
    EXPECT_EQ(p->Flow()->myPieceList[0].x, 6);
    EXPECT_TRUE(mine->ButtonOn());

    // Attack without moving: a touch on the enemy reaches the marked cell beneath it.
    ui.Tap(CentreOf(mine));
    ui.Click("AttackBtn");
    ASSERT_TRUE(p->GetCellScriptByXY(enemy->x, enemy->y)->AttackMarked());
    int expBefore = store->GetHero(mine->heroId)->exp;
    // The first touch only chooses the cell: a ring shows it and nothing is spent yet.
    ui.Tap(CentreOf(enemy));
    EXPECT_EQ(store->GetHero(enemy->heroId)->soldiers, 1200) << "a first touch commits nothing";
    EXPECT_TRUE(mine->moveAble);
    ASSERT_EQ(p->ChosenCell(), p->GetCellScriptByXY(enemy->x, enemy->y));
    engine::GameObject* ring = ui.Find("ChosenCell");
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->ActiveInHierarchy());
    ui.Engine().UpdateLayout();
    EXPECT_NEAR(ring->CanvasRect().Center().x, CentreOf(enemy).x, 1);
    EXPECT_NEAR(ring->CanvasRect().Center().y, CentreOf(enemy).y, 1);
    bool hinted = false;
    for (engine::GameObject* o : UI().GetLayerFather(E_UI_Layer::Top)->Children())
        if (o->ActiveInHierarchy() && o->GetComponent<ToastScript>())
            hinted = hinted || o->GetComponentInChildren<engine::Text>(true)->GetText() ==
                                   Txt("battleTapAgain");
    EXPECT_TRUE(hinted) << "a toast says to touch again";
    // The second touch on the same cell attacks.
    ui.Tap(CentreOf(enemy));
    EXPECT_EQ(p->ChosenCell(), nullptr);
    EXPECT_FALSE(ring->ActiveInHierarchy());
    int left = store->GetHero(enemy->heroId)->soldiers;
    EXPECT_LT(left, 1200);
    EXPECT_EQ(enemy->soldiers, left);
    EXPECT_EQ(p->Flow()->oppPieceList[0].soldiers, left);
    EXPECT_GE(store->GetHero(mine->heroId)->exp, expBefore);
    EXPECT_FALSE(mine->moveAble) << "the piece has acted";
    EXPECT_FALSE(mine->ButtonOn());
    EXPECT_EQ(p->SelectPiece, nullptr);
    EXPECT_NE(ui.Find("AttackAnim"), nullptr) << "the attack effect plays";
    ui.RunSeconds(1.5);
    EXPECT_EQ(ui.Find("AttackAnim"), nullptr);

    // A stratagem: the second piece picks "fire" in the list and touches the enemy.
    PieceScript* second = p->myPieceList[1];
    ui.Tap(CentreOf(second));
    ui.Click("SkillBtn");
    ui.RunFrames(2);
    ui.RunSeconds(0.4);
    auto* dialog = Panel<PlanDialogScript>("PlanDialog");
    ASSERT_NE(dialog, nullptr);
    ASSERT_GE(dialog->Plans().size(), 2u);
    EXPECT_EQ(dialog->Plans()[0].id, 0) << "the inspection comes first";
    EXPECT_EQ(ui.TextOf("Top/PlanDialog/Frame/Scroll/Content/" + Txt("str168")), Txt("str168"));
    ui.Click("Top/PlanDialog/Frame/Scroll/Content/fire");
    ui.RunSeconds(0.5);
    EXPECT_EQ(Panel<PlanDialogScript>("PlanDialog"), nullptr) << "an eligible pick closes it";
    ASSERT_TRUE(second->plan.has_value());
    EXPECT_EQ(second->plan->name.value_or(""), "fire");
    ASSERT_EQ(p->GetCellScriptByXY(enemy->x, enemy->y)->clickType, 3);
    int before = store->GetHero(enemy->heroId)->soldiers;
    ui.Tap(CentreOf(enemy));
    EXPECT_TRUE(second->moveAble) << "chosen, not yet cast";
    ui.Tap(CentreOf(enemy));
    EXPECT_LE(store->GetHero(enemy->heroId)->soldiers, before);
    EXPECT_FALSE(second->moveAble);
    ui.RunSeconds(1.5);
    // Both pieces have acted: the phase ends with the hand-over banner.
    EXPECT_TRUE(p->Busy() || UI().IsRegistered("NextDay"));
}

TEST_F(BattleScreenTest, StratagemRefusedForLevelKeepsTheListOpen) {
    BattleData d = Battle(1, 1);
    PlayingPanel* p = OpenBattle(d);
    ui.RunFrames(2);
    ui.Tap(CentreOf(p->myPieceList[0]));
    ui.Click("SkillBtn");
    ui.RunFrames(2);
    ui.RunSeconds(0.4);
    // Arm 1 "ambush" needs level 5; the hero is level 3. The list says so instead of a chance.
    auto* list = Panel<PlanDialogScript>("PlanDialog");
    ASSERT_NE(list, nullptr);
    const Plan* ambush = nullptr;
    for (const Plan& plan : list->Plans())
        if (plan.name.value_or("") == "ambush") ambush = &plan;
    ASSERT_NE(ambush, nullptr);
    EXPECT_EQ(ui.TextOf("Top/PlanDialog/Frame/Scroll/Content/ambush/Text"),
              PlanDialogScript::ShownName(*ambush) + " " +
                  LocalizationManager::GetInstance().Format("planNeedLevel", {"5"}));
    ui.Click("Top/PlanDialog/Frame/Scroll/Content/ambush");
    ui.RunFrames(2);
    EXPECT_NE(Panel<PlanDialogScript>("PlanDialog"), nullptr);
    EXPECT_FALSE(p->myPieceList[0]->plan.has_value());
}

// --- the computer's phase -----------------------------------------------------------------------

TEST_F(BattleScreenTest, ComputerPhasePlaysTheMovesTheAIDecided) {
    BattleData d = Battle(5, 5, 900);
    PlayingPanel* p = OpenBattle(d);
    ui.RunFrames(2);
    p->SetSpeed(4);
    // The player waits with every piece; the computer's phase follows the banner.
    for (std::size_t i = 0; i < 5; ++i) {
        ui.Tap(CentreOf(p->myPieceList[i]));
        ui.Click("AwaitBtn");
    }
    ASSERT_TRUE(ui.RunUntil([&] { return p->lastPhase.has_value() && !p->Busy(); }, 8000));
    const PhaseOrder& order = *p->lastPhase;
    EXPECT_FALSE(order.myAI);
    std::vector<Move> decided = order.Decide();  // the same seed decides the same moves
    ASSERT_EQ(p->playedMoves.size(), decided.size());
    int hits = 0;
    for (std::size_t i = 0; i < decided.size(); ++i) {
        const auto& played = p->playedMoves[i];
        EXPECT_EQ(played.move, decided[i]) << i;
        if (played.attack.result != 0) {
            ++hits;
            EXPECT_LE(played.attack.shownHurt, decided[i].attackHurt)
                << "the AI's damage, not a new roll";
            EXPECT_TRUE(played.attack.shownHurt == decided[i].attackHurt ||
                        played.attack.result == 1);
        }
    }
    EXPECT_GT(hits, 0);
    // Every view stands where its piece stands, one piece a cell.
    std::set<std::pair<int, int>> cells;
    for (const auto* list : {&p->myPieceList, &p->oppPieceList})
        for (const PieceScript* v : *list) {
            const Piece* m = p->Flow()->FindPiece(v->heroId);
            ASSERT_NE(m, nullptr);
            EXPECT_EQ(v->x, m->x);
            EXPECT_EQ(v->y, m->y);
            EXPECT_EQ(v->soldiers, m->soldiers);
            EXPECT_EQ(store->GetHero(v->heroId)->soldiers, m->soldiers);
            EXPECT_TRUE(cells.insert({v->x, v->y}).second);
        }
    // The new day: the second day is saved into nothing (no task) and the player may act.
    ASSERT_TRUE(RunToPlayerPhase(p));
    if (ends.empty()) {
        EXPECT_EQ(p->Flow()->DayNum, 2);
        EXPECT_EQ(ui.TextOf("DayNumText"), "第 2 天");
    }
}

TEST_F(BattleScreenTest, SpeedIsKeptInThePreferences) {
    PlayingPanel* p = OpenBattle(Battle(1, 1));
    EXPECT_EQ(ui.TextOf("SpeedText"), "×1");
    ui.Click("SpeedButton");
    EXPECT_EQ(p->Speed(), 2);
    ui.Click("SpeedButton");
    EXPECT_EQ(ui.TextOf("SpeedText"), "×4");
    EXPECT_EQ(engine::Preferences::Instance().GetInt(PlayingPanel::kSpeedPref), 4);
    ui.Click("SpeedButton");
    EXPECT_EQ(p->Speed(), 1);
}

// Escape on the pause dialog goes back to the battle, as its continue button does; it neither
// asks to leave the game nor ends the phase.
TEST_F(BattleScreenTest, EscapeOnThePauseDialogGoesBackToTheBattle) {
    const int keys = dialog_keys::Install(engine::Engine::Get().Events());
    PlayingPanel* p = OpenBattle(Battle(1, 1));
    ui.Click("SettingBtn");
    ui.RunFrames(2);
    ui.RunSeconds(0.4);
    ASSERT_TRUE(UI().IsRegistered("BackDialog"));
    ui.PressKey(engine::Key::Escape);
    ui.RunSeconds(0.6);
    EXPECT_FALSE(UI().IsRegistered("BackDialog"));
    EXPECT_FALSE(UI().IsRegistered("CheckingDialog"));
    EXPECT_TRUE(PlayerPhase(p));
    engine::Engine::Get().Events().RemoveKeyListener(keys);
}

// Escape with no dialog open in a battle is the pause button: Escape then Enter never leaves the
// game (the pause dialog has no OK to press), and Escape again goes back to the battle.
TEST_F(BattleScreenTest, EscapeThenEnterInABattlePausesAndNeverQuits) {
    const int keys = dialog_keys::Install(engine::Engine::Get().Events());
    engine::Application::ResetState();
    PlayingPanel* p = OpenBattle(Battle(1, 1));
    ASSERT_TRUE(PlayerPhase(p));
    ui.PressKey(engine::Key::Escape);
    ui.PressKey(engine::Key::Enter);
    ui.RunFrames(2);
    ui.RunSeconds(0.6);
    EXPECT_TRUE(UI().IsRegistered("BackDialog"));
    EXPECT_FALSE(UI().IsRegistered("CheckingDialog")) << "asked to leave the game";
    ui.PressKey(engine::Key::Enter);
    ui.RunSeconds(0.6);
    EXPECT_FALSE(engine::Application::IsShuttingDown());
    ui.PressKey(engine::Key::Escape);
    ui.RunSeconds(0.6);
    EXPECT_FALSE(UI().IsRegistered("BackDialog"));
    EXPECT_TRUE(PlayerPhase(p));
    EXPECT_FALSE(engine::Application::IsShuttingDown());
    engine::Engine::Get().Events().RemoveKeyListener(keys);
    engine::Application::ResetState();
}

// Watching a whole automatic phase and skipping it end alike.
struct SkipRun : BattleScreenTest {
    void TestBody() override {}
    std::string Play(bool skip) {
        BattleData d = Battle(6, 6, 1100);
        Rng::SetMasterSeed(4242);
        PlayingPanel* p = OpenBattle(d);
        ui.RunFrames(2);
        p->DoMyAI();  // the player's side played by the AI
        if (skip) {
            ui.RunFrames(3);
            ui.Click("SkipButton");
        }
        // Stop when the computer's phase is ordered: compare the board the player's phase left.
        EXPECT_TRUE(ui.RunUntil([&] { return p->lastPhase && !p->lastPhase->myAI; }, 20000));
        std::string board = p->Describe();
        for (const auto* list : {&p->Flow()->myPieceList, &p->Flow()->oppPieceList})
            for (const Piece& m : *list)
                board += "|" + std::to_string(m.heroId) + ":" + std::to_string(m.x) + "," +
                         std::to_string(m.y) + "," + std::to_string(m.soldiers);
        for (const Piece& m : p->Flow()->diePieceList)
            board += "|fallen " + std::to_string(m.heroId);
        return board;
    }
};

TEST(BattleScreenSkip, SkippingEndsInTheSameStateAsWatching) {
    std::string watched, skipped;
    {
        SkipRun run;
        watched = run.Play(false);
    }
    {
        SkipRun run;
        skipped = run.Play(true);
    }
    EXPECT_NE(watched.find("@"), std::string::npos);
    EXPECT_EQ(watched, skipped);
}

// --- the end ------------------------------------------------------------------------------------

struct EndCase {
    const char* name;
    enum { Destroy, Retreat, Starve, Day30, NoneLeft } how;
    BattleEndReason reason;
    bool won;
};

// A failing row is named in the output.
void PrintTo(const EndCase& c, std::ostream* os) {
    *os << c.name;
}

class BattleScreenEnd : public BattleScreenTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(BattleScreenEnd, ReachesTheOutcomeSeamExactlyOnce) {
    const EndCase& c = GetParam();
    BattleData d = Battle(2, 1, 1000);
    if (c.how == EndCase::Destroy) {
        Hero weak = *store->GetHero(d.deffHeroId[0]);
        weak.soldiers = 1;
        store->UpdateHero(weak);
    }
    if (c.how == EndCase::Starve) d.attFood = 30;  // 2000 soldiers eat 40 a day
    if (c.how == EndCase::Day30) d.DayNum = 30;
    if (c.how == EndCase::NoneLeft)
        for (int id : d.attHeroId) {
            Hero h = *store->GetHero(id);
            h.soldiers = 0;
            store->UpdateHero(h);
        }
    ActionTask task = StoreTask(d);
    PlayingPanel* p = OpenBattle(d, task);
    ui.RunFrames(2);
    p->SetSpeed(4);
    switch (c.how) {
        case EndCase::Destroy: {
            PieceScript* enemy = p->oppPieceList[0];
            ui.Tap(CentreOf(p->myPieceList[0]));
            ui.Click("AttackBtn");
            ui.Tap(CentreOf(enemy));  // chosen
            ui.Tap(CentreOf(enemy));  // attacked
            break;
        }
        case EndCase::Retreat:
            ui.Click("SettingBtn");
            ui.RunFrames(2);
            ui.RunSeconds(0.4);
            ui.Click("Top/BackDialog/Frame/RetreatButton");
            ui.RunFrames(2);
            ui.RunSeconds(0.4);
            ui.Click("Top/CheckingDialog/Frame/OKButton");
            break;
        case EndCase::Starve:
        case EndCase::Day30:
            p->DoMyAI();
            break;
        case EndCase::NoneLeft:
            break;
    }
    // Dismiss the day-limit or food tip when it comes.
    ui.RunUntil(
        [&] {
            if (UI().IsRegistered("GameOverTip") && !Panel<BasePanel>("GameOverTip")->IsLeaving() &&
                ends.empty()) {
                ui.RunSeconds(0.4);
                ui.Click("Top/GameOverTip");
            }
            return !ends.empty() && !p->Busy();
        },
        12000);
    ui.RunSeconds(3);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(p->endsHanded, 1);
    EXPECT_EQ(ends[0].reason, c.reason) << BattleEndReasonName(ends[0].reason);
    EXPECT_EQ(ends[0].playerWon, c.won);
    ASSERT_TRUE(ends[0].actionTask.has_value());
    EXPECT_EQ(ends[0].actionTask->id, task.id);
    // Nothing on the screen can end it again.
    EventCenter::GetInstance().EventTrigger(events::GameOver);
    EventCenter::GetInstance().EventTrigger(events::Turn);
    ui.RunSeconds(1);
    EXPECT_EQ(ends.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BattleScreenEnd,
    ::testing::Values(
        EndCase{"last_enemy_destroyed", EndCase::Destroy, BattleEndReason::ComputerDestroyed, true},
        EndCase{"retreat", EndCase::Retreat, BattleEndReason::Retreat, false},
        EndCase{"attacker_starves", EndCase::Starve, BattleEndReason::PlayerStarved, false},
        EndCase{"day30_attack_fails", EndCase::Day30, BattleEndReason::DayLimit, false},
        EndCase{"no_piece_at_all", EndCase::NoneLeft, BattleEndReason::PlayerDestroyed, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BattleScreenTest, WithoutAnOutcomeTheScreenClosesAndTheTaskStays) {
    SetBattleEndHandler(nullptr);
    BattleData d = Battle(1, 1);
    ActionTask task = StoreTask(d);
    PlayingPanel* p = OpenBattle(d, task);
    p->GameOverEvent();
    ui.RunFrames(2);
    EXPECT_FALSE(p->Owner()->ActiveSelf()) << "the screen is dismissed";
    EXPECT_EQ(p->endsHanded, 1);
    auto stored = store->GetActionTask(3);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->data, task.data);
}

}  // namespace
}  // namespace battlescreen_test

namespace battlescreen_test {

// 委任 for the rest of the battle: one question, then every day is the computer's without asking,
// until the player takes command back at the start of a day; that day and the next are his.
TEST_F(BattleScreenTest, DelegatedForTheRestOfTheBattleUntilCommandIsTakenBack) {
    PlayingPanel* p = OpenBattle(Battle(3, 3, 20000));
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(RunToPlayerPhase(p));
    ui.Click("AutoButton");
    ui.RunSeconds(0.4);
    ASSERT_TRUE(ui.IsShown("Top/DelegateDialog"));
    ui.Click("Top/DelegateDialog/Frame/AllDaysButton");
    ui.RunSeconds(0.2);
    EXPECT_TRUE(p->Delegated());
    auto day = [&] { return p->Flow()->DayNum; };
    // Three days pass with no tap at all.
    EXPECT_TRUE(ui.RunUntil([&] { return !ends.empty() || day() >= 4; }, 60000));
    ASSERT_TRUE(ends.empty()) << "the battle lasts";
    EXPECT_FALSE(UI().IsRegistered("DelegateDialog") && ui.IsShown("Top/DelegateDialog"))
        << "nothing is asked again";
    // At the start of the next day the button takes command back.
    ASSERT_TRUE(ui.RunUntil([&] { return PlayerPhase(p) && !p->Busy(); }, 60000));
    int now = day();
    ui.Click("AutoButton");
    ui.RunSeconds(PlayingPanel::kTakeBackSeconds + 1.5);
    EXPECT_FALSE(p->Delegated());
    EXPECT_EQ(day(), now) << "the day waits for the player";
    EXPECT_TRUE(PlayerPhase(p));
    EXPECT_FALSE(UI().IsRegistered("DelegateDialog") && ui.IsShown("Top/DelegateDialog"));
}

}  // namespace battlescreen_test

namespace battlescreen_test {

// The player's pieces carry his mark in attack and in defence (the side colours swap), the
// enemy's none, and the legend names this battle's colours; "next piece" goes round the pieces
// that can still act and brings each to the middle of the view.
TEST_F(BattleScreenTest, OwnMarkLegendAndNextPiece) {
    for (bool attacking : {true, false}) {
        SCOPED_TRACE(attacking ? "attacking" : "defending");
        BattleData d = Battle(3, 2);
        if (!attacking) {
            std::swap(d.attCityId, d.deffCityId);
            std::swap(d.attHeroId, d.deffHeroId);
        }
        PlayingPanel* p = OpenBattle(d);
        ASSERT_NE(p, nullptr);
        ASSERT_TRUE(RunToPlayerPhase(p));
        const LocalizationManager& t = LocalizationManager::GetInstance();
        int own = p->Flow()->myType;
        for (PieceScript* v : p->myPieceList) EXPECT_TRUE(v->Own());
        for (PieceScript* v : p->oppPieceList) EXPECT_FALSE(v->Own());
        EXPECT_EQ(ui.TextOf("LegendText"),
                  t.Format("boardLegend", {t.Text(own == 1 ? "sideRed" : "sideGreen"),
                                           t.Text(own == 1 ? "sideGreen" : "sideRed")}));
        if (!attacking) continue;
        std::vector<int> picked;
        for (int i = 0; i < 4; ++i) {
            ui.Click("NextPieceButton");
            ui.RunFrames(2);
            ASSERT_NE(p->SelectPiece, nullptr);
            picked.push_back(p->SelectPiece->heroId);
        }
        EXPECT_NE(picked[0], picked[1]);
        EXPECT_NE(picked[1], picked[2]);
        EXPECT_EQ(picked[3], picked[0]) << "round the three pieces";
    }
}

}  // namespace battlescreen_test

namespace battlescreen_test {

// The overview has a dot for every piece of both sides; a tap on it brings that part of the board
// to the middle of the view (as far as the board's edges allow).
TEST_F(BattleScreenTest, TheOverviewShowsBothSidesAndMovesTheView) {
    PlayingPanel* p = OpenBattle(Battle(3, 2));
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(RunToPlayerPhase(p));
    ui.RunFrames(2);
    engine::GameObject& overview = ui.Get("Mid/PlayingPanel/Overview");
    auto* script = overview.GetComponent<BoardOverviewScript>();
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->DotCount(), 5);
    PlayingBgScript* bg = p->mPlayingBgScript.Get();
    ASSERT_NE(bg, nullptr);
    engine::Rect box = overview.CanvasRect();
    for (engine::Vec2 at : {engine::Vec2{0.5f, 0.5f}, engine::Vec2{0.5f, 0.1f}}) {
        engine::Vec2 tap{box.x + box.w * at.x, box.y + box.h * at.y};
        engine::Vec2 want = script->BoardPointAt(tap);
        EXPECT_NEAR(want.x, kBoardWidth * at.x, 1);
        EXPECT_NEAR(want.y, kBoardHeight * at.y, 1);
        ui.Tap(tap);
        ui.RunFrames(2);
        engine::Vec2 expected{kBoardWidth / 2 - want.x, kBoardHeight / 2 - want.y};
        expected = {std::clamp(expected.x, -bg->width, bg->width),
                    std::clamp(expected.y, -bg->heigth, bg->heigth)};
        EXPECT_NEAR(bg->Offset().x, expected.x, 1);
        EXPECT_NEAR(bg->Offset().y, expected.y, 1);
    }
}

}  // namespace battlescreen_test

namespace battlescreen_test {

// The overview covers the board's top right corner; a drag brings those cells out from under it,
// and a tap there then reaches the board instead of moving the view.
TEST_F(BattleScreenTest, TheCellsUnderTheOverviewCanBeDraggedOutAndTapped) {
    PlayingPanel* p = OpenBattle(Battle(3, 2));
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(RunToPlayerPhase(p));
    PlayingBgScript* bg = p->mPlayingBgScript.Get();
    ASSERT_NE(bg, nullptr);
    engine::GameObject& overview = ui.Get("Mid/PlayingPanel/Overview");
    engine::GameObject& view = ui.Get("Mid/PlayingPanel/BoardView");
    auto inside = [](const engine::Rect& r, engine::Vec2 v) {
        return v.x >= r.x && v.x <= r.x + r.w && v.y >= r.y && v.y <= r.y + r.h;
    };
    const int corner = static_cast<int>(kBoardWidth / kCellSize) - 1;
    bg->SetBgPosition({kBoardWidth, 0});
    ui.Engine().UpdateLayout();
    EXPECT_NEAR(bg->Offset().y, bg->heigth, 1) << "centring stops at the board's top edge";
    ASSERT_TRUE(inside(overview.CanvasRect(), CentreOfCell(p, corner, 0)))
        << "the corner cell starts under the overview";
    engine::Rect box = view.CanvasRect();
    engine::Vec2 from{box.x + box.w / 2, box.y + box.h / 2};
    ui.Drag(from, from + engine::Vec2{0, 400});
    ui.RunFrames(2);
    EXPECT_NEAR(bg->Offset().y, bg->heigth + PlayingBgScript::kTopRoom, 1) << "as far as the room";
    engine::Vec2 cell = CentreOfCell(p, corner, 0);
    EXPECT_FALSE(inside(overview.CanvasRect(), cell));
    EXPECT_TRUE(inside(view.CanvasRect(), cell));
    ui.RunFrames(1);
    engine::Rect frame = ui.Get("Mid/PlayingPanel/Overview/ViewFrame").CanvasRect();
    EXPECT_TRUE(inside(overview.CanvasRect(), {frame.x, frame.y}) &&
                inside(overview.CanvasRect(), {frame.x + frame.w, frame.y + frame.h}))
        << "the view's frame keeps to the overview";
    engine::Vec2 before = bg->Offset();
    ui.Tap(cell);
    ui.RunFrames(2);
    EXPECT_NEAR(bg->Offset().y, before.y, 1) << "the tap went to the board, not the overview";
    bg->SetBgPosition({kBoardWidth, 0});
    EXPECT_NEAR(bg->Offset().y, bg->heigth, 1) << "centring again stays inside the board";
}

}  // namespace battlescreen_test
