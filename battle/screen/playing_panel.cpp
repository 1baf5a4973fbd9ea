/*
 * Runs a battle on screen: it builds the views from a BattleFlow, turns taps into commands to that
 * flow and plays back the phases the computer decides. The player's phase ends in Turn, a banner
 * leads to DoAI, a worker decides the moves while ShowAIAnim plays them, and the next day returns
 * control through DayAnimCompleted. Changes go to the flow and to the views side by side, so the
 * two must be kept in step. Delayed work carries the generation_ it started with and gives up once
 * that number has changed; FinishBattle is the common way out.
 */
#include "battle/screen/playing_panel.h"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <sstream>

#include "battle/screen/battle_dialogs.h"
#include "battle/screen/battle_store.h"
#include "battle/screen/weather_drift.h"
#include "campaign/task_mgr.h"
#include "engine/audio/audio_source.h"  // music_mgr.h needs the complete type
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/res/preferences.h"
#include "engine/res/resources.h"
#include "engine/thread/main_thread.h"
#include "engine/thread/worker.h"
#include "engine/ui/controls.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/call_native.h"
#include "framework/event_center.h"
#include "framework/hero_image_utils.h"
#include "framework/localization_manager.h"
#include "framework/music_mgr.h"
#include "framework/ui/checking_dialog.h"
#include "framework/ui/dialog_keys.h"
#include "framework/ui/fad_out.h"
#include "framework/ui/toast_mgr.h"
#include "framework/ui/ui_manager.h"

namespace {

std::string Fmt(const std::string& key, const std::vector<std::string>& args) {
    return LocalizationManager::GetInstance().Format(key, args);
}
std::string Txt(const std::string& key) {
    return LocalizationManager::GetInstance().Text(key);
}

void Click() {
    MusicMgr::GetInstance().PlaySound("click");
}

}  // namespace

// The day banner "NextDay" lives in the screens' library and is reached by name. Without an
// action of its own it raises "DayAnimCompleted" when it has played; the panel waits for that.
void PlayingPanel::ShowBanner(const std::string& title, std::function<void()> done) {
    // Stored before the panel is shown, so that an end event finds it however soon it comes. A
    // further banner replaces an action that is still waiting.
    bannerDone_ = std::move(done);
    UIManager::GetInstance().ShowPanel<BasePanel>(
        "NextDay", E_UI_Layer::Top, [title](BasePanel* p) {
            if (auto* text = p->FindControl<engine::Text>("DayText")) text->SetText(title);
        });
}

// The action is taken out of the field before it runs, because it may show another banner and
// store the next action there; clearing the field afterwards would lose that one. An event with
// nothing waiting is ignored.
void PlayingPanel::BannerEnded() {
    if (!bannerDone_) return;
    auto done = std::move(bannerDone_);
    bannerDone_ = nullptr;
    done();
}

// --- opening ------------------------------------------------------------------------------------

void PlayingPanel::Open(std::optional<ActionTask> task) {
    OpenWith(TaskMgr::GetInstance().battleData, std::move(task));
}

void PlayingPanel::OpenWith(BattleData data, std::optional<ActionTask> task) {
    UIManager::GetInstance().ShowPanel<PlayingPanel>(
        kName, E_UI_Layer::Mid,
        [data = std::move(data), task = std::move(task)](PlayingPanel* panel) {
            // The task and data must be in place before InitData, which builds the battle from
            // both.
            panel->actionTask = task;
            panel->battleData = data;
            panel->Owner()->SetActive(true);
            panel->InitData();
            CallNative::HidenBanner();
        });
}

void PlayingPanel::Created() {
    engine::GameObject* o = Owner();
    board_ = o->FindDeep("PlayingBg");
    if (auto* b = board_.Get()) {
        mPlayingBgScript = b->GetComponent<PlayingBgScript>();
        b->AddComponent<PauseFreeze>();  // the pieces stand still under the pause dialog
    }
    if (auto* bg = mPlayingBgScript.Get()) bg->prBgObj = o->FindDeep("PrBg");
    userPanel_ = o->FindDeep("UserPanel");
    oppPanel_ = o->FindDeep("OppPanel");
    BuildCells();
    if (engine::GameObject* weather = o->FindDeep("Weather")) {
        rainNode_ = engine::Resources::Instantiate("Prefabs/RainNode", weather);
        snowNode_ = engine::Resources::Instantiate("Prefabs/SnowNode", weather);
        // The weather stands still under the pause dialog and the give-up question after it.
        for (auto* n : {rainNode_.Get(), snowNode_.Get()})
            if (n) n->AddComponent<WeatherDrift>()->paused = BattlePauseShowing;
    }
    SetWeatherDisaable();
    speed_ = engine::Preferences::Instance().GetInt(kSpeedPref, 1);
    // A stored speed other than 1, 2 or 4 falls back to 1, the same rule as in SetSpeed, so
    // SpeedOnClick can step 1, 2, 4 and back to 1.
    if (speed_ != 1 && speed_ != 2 && speed_ != 4) speed_ = 1;
    EventCenter& ev = EventCenter::GetInstance();
    ev.AddEventListener(events::PieceOnClick, this, &PlayingPanel::PieceOnClick);
    ev.AddEventListener(events::CellOnClick, this, &PlayingPanel::CellOnClick);
    ev.AddEventListener(events::AttackCompleted, this, &PlayingPanel::AttackCompleted);
    ev.AddEventListener(events::Turn, this, &PlayingPanel::Turn);
    ev.AddEventListener(events::GameOver, this, &PlayingPanel::GameOverEvent);
    ev.AddEventListener(events::DayAnimCompleted, this, &PlayingPanel::BannerEnded);
    listening_ = true;
    if (auto* u = userPanel_.Get()) u->SetActive(false);
    if (auto* p = oppPanel_.Get()) p->SetActive(false);
}

void PlayingPanel::Start() {
    ShowSpeed();
    // Escape is the pause button in the player's phase (and nothing while the battle plays
    // itself), never the question to leave the game, which Enter would answer.
    engine::Ref<PlayingPanel> self(this);
    backHandle_ = dialog_keys::SetBack([self] {
        PlayingPanel* p = self.Get();
        if (!p || p->ended_ || !p->Owner()->ActiveInHierarchy()) return false;
        if (p->inPlayerPhase_) p->SettingOnClick();
        return true;
    });
}

// Raising generation_ makes routines and posted work of this panel stop at their next check. The
// listeners are removed only if Created got as far as adding them, and the list must match the one
// there, or the event centre would keep calling a destroyed panel.
void PlayingPanel::OnDestroy() {
    ++generation_;
    if (backHandle_) dialog_keys::ClearBack(backHandle_);
    backHandle_ = 0;
    if (!listening_) return;
    EventCenter& ev = EventCenter::GetInstance();
    ev.RemoveEventListener(events::PieceOnClick, this, &PlayingPanel::PieceOnClick);
    ev.RemoveEventListener(events::CellOnClick, this, &PlayingPanel::CellOnClick);
    ev.RemoveEventListener(events::AttackCompleted, this, &PlayingPanel::AttackCompleted);
    ev.RemoveEventListener(events::Turn, this, &PlayingPanel::Turn);
    ev.RemoveEventListener(events::GameOver, this, &PlayingPanel::GameOverEvent);
    ev.RemoveEventListener(events::DayAnimCompleted, this, &PlayingPanel::BannerEnded);
    for (auto* n : {rainNode_.Get(), snowNode_.Get()})
        if (n) engine::Engine::Get().Destroy(n);
}

void PlayingPanel::BuildCells() {
    engine::GameObject* board = board_.Get();
    if (!board) return;
    // The tiles lie in one still layer, drawn again only when a cell changes or the board
    // scrolls; pieces and effects go above it.
    if (engine::GameObject* terrain = board->Find("Terrain")) board = terrain;
    auto tmpl = engine::Resources::LoadTemplate("Prefabs/Cell");
    if (!tmpl) return;
    // Slots are filled with null first, so a template without a CellScript leaves a gap that
    // readers must test for. The vector therefore has either no entries, when the template is
    // missing, or exactly kBoardCells, which GetCellScriptByXY checks.
    cells.assign(kBoardCells, nullptr);
    for (int j = 0; j < kBoardCells; ++j) {
        engine::GameObject* o = tmpl->Instantiate(board);
        o->SetName("Cell");
        o->AddTag("Cell");
        CellScript* c = o->GetComponent<CellScript>();
        if (!c) continue;
        // Cells run row by row: index kBoardW + 2 is column 2, row 1. CellIndex and the map layers
        // must use the same order, as cells are looked up and painted by this index.
        c->SetPos(j % kBoardW, j / kBoardW);
        cells[j] = c;
    }
}

// --- set-up
// ---------------------------------------------------------------------------------------

void PlayingPanel::InitData() {
    MusicMgr::GetInstance().PauseBKMusic();
    // One panel can be set up again for another battle. The new number cuts off banners, routines
    // and worker messages of the previous one, which would otherwise act on the new flow and on
    // pieces destroyed below.
    ++generation_;
    delegated_ = false;
    ShowAutoLabel();
    aiMoves.clear();
    moveAnimPlaying = false;
    playing_ = false;
    skip_ = false;
    ended_ = false;
    bannerDone_ = nullptr;
    endsHanded = 0;
    pendingEffects_ = 0;
    ClearMoveAbleCell();
    ClearAttackAbleCell();
    if (auto* u = userPanel_.Get()) u->SetActive(false);
    if (auto* p = oppPanel_.Get()) p->SetActive(false);
    SetTouches(true);
    ClearPieces();
    // The selected view was among those just destroyed, so the pointer must not outlive
    // ClearPieces.
    SelectPiece = nullptr;

    // The map: its tiles for the views, its terrain for the battle.
    std::string mapName = BattleMapName(battleData.attCityId, battleData.deffCityId);
    MapModel model;
    std::shared_ptr<const BattleMap> map;
    flow_ = std::make_unique<BattleFlow>(BattleStore(), Rng::ThisThread());
    try {
        std::optional<std::string> text = engine::Resources::LoadText(mapName);
        if (!text) throw BattleMapError("battle map " + mapName + " is missing");
        model = MapModelFromText(*text);
        map = std::make_shared<const BattleMap>(BuildBattleMap(model));
        flow_->InitData(battleData, actionTask, map);
    } catch (const std::exception& e) {
        // Nothing of the campaign has changed: the battle stays in its task.
        std::cerr << "battle: cannot start: " << e.what() << "\n";
        ToastMgr::GetInstance().ShowToast(e.what());
        // A missing map, bad map text or a failing flow set-up ends here. Without a flow and with
        // ended_ set, the command handlers turn away whatever still reaches them while the panel
        // is being dismissed.
        flow_.reset();
        ended_ = true;
        UIManager::GetInstance().DismissPanel(kName);
        return;
    }
    BattleFlow& f = *flow_;

    flag1 = flag2 = nullptr;
    for (int j = 0; j < kBoardCells; ++j) {
        CellScript* c = cells.empty() ? nullptr : cells[j];
        if (!c) continue;
        c->SetType(f.Cells().At(j).type);
        // Layers are painted in the order of kMapLayerNames, so a later layer's tile replaces an
        // earlier one on the same cell, and 0 means the layer has nothing there. The two army
        // layers are left out of the painting; pieces come from the flow's lists.
        for (const char* layer : kMapLayerNames) {
            std::string name = layer;
            if (name == "army1" || name == "army2") continue;
            const MapLayer* l = model.Find(name);
            if (!l || l->data[j] == 0) continue;
            c->SetImage(l->data[j]);
            if (name == "flag1") flag1 = c;
            if (name == "flag2") flag2 = c;
        }
    }

    // SetPiece can return null. The nulls stay in until the erase calls further down, so loops in
    // between test for them; after that the look-ups and phase methods use the entries of these
    // lists without a test.
    for (const Piece& p : f.myPieceList) myPieceList.push_back(SetPiece(p));
    for (const Piece& p : f.oppPieceList) oppPieceList.push_back(SetPiece(p));
    for (PieceScript* v : myPieceList)
        if (v) v->SetOwn(true);
    for (PieceScript* v : oppPieceList)
        if (v) v->SetOwn(false);
    // The legend: the player's mark, and which side colour is whose in this battle.
    auto colour = [](int type) { return Txt(type == 1 ? "sideRed" : "sideGreen"); };
    SetText("LegendText", Fmt("boardLegend", {colour(f.myType), colour(f.myType == 1 ? 2 : 1)}));
    for (const Piece& p : f.diePieceList) {
        PieceScript* v = SetPiece(p);
        v->SetDie();
        diePieceList.push_back(v);
    }
    std::erase(myPieceList, nullptr);
    std::erase(oppPieceList, nullptr);
    std::erase(diePieceList, nullptr);

    RefreshFoodText();
    SetText("LandText",
            Fmt("afterLabel",
                {Fmt("yearMonth", {std::to_string(f.king.year), std::to_string(f.king.month)})}));
    SetText("DayNumText", Fmt("battleDay", {std::to_string(f.DayNum)}));
    ShowWeather();
    ShowLand();
    if (!myPieceList.empty())
        if (auto* bg = mPlayingBgScript.Get())
            bg->SetFirstPos(CellCentre(myPieceList[0]->x, myPieceList[0]->y));
    SetPieceClickAble();
    OppPieceRaycastTarget(true);
    inPlayerPhase_ = true;
    // Set-up may already have produced an end, which is taken here; without one FinishBattle does
    // nothing. It has to come last, because it withdraws the touches and the player's phase that
    // were opened just above.
    FinishBattle(f.TakeEnd());
}

// The order matters: SetSlide picks the colour from the type, and SetSliderValue divides by
// maxSolders, so both fields are set before. StartAnim names the animation and sets moveAble, and
// StopAnim then takes it back for a piece that has already acted; this way such a piece can still
// resume with the plain StartAnim on a later day.
PieceScript* PlayingPanel::SetPiece(const Piece& piece) {
    engine::GameObject* o = engine::Resources::Instantiate("Prefabs/Piece", board_.Get());
    if (!o) return nullptr;
    o->SetName("Piece" + std::to_string(piece.heroId));
    auto* v = o->GetComponent<PieceScript>();
    if (!v) return nullptr;
    v->SetArm(piece.arm);
    v->SetType(piece.type);
    v->heroId = piece.heroId;
    v->strength = piece.strength;
    v->lv = piece.lv;
    v->wit = piece.wit;
    v->maxSolders = piece.maxSoldiers;
    v->SetPos(piece.x, piece.y);
    v->SetSlide();
    v->SetSliderValue(piece.soldiers);
    v->StartAnim(piece.type, piece.arm);
    if (!piece.moveAble) v->StopAnim();
    return v;
}

void PlayingPanel::ClearPieces() {
    for (auto* list : {&myPieceList, &oppPieceList, &diePieceList}) {
        for (PieceScript* v : *list)
            if (v) engine::Engine::Get().Destroy(v->Owner());
        list->clear();
    }
}

// --- look-ups -----------------------------------------------------------------------------------

CellScript* PlayingPanel::GetCellScriptByXY(int x, int y) const {
    if (!OnBoard(x, y) || cells.size() != static_cast<std::size_t>(kBoardCells)) return nullptr;
    return cells[CellIndex(x, y)];
}

// Fallen pieces are left out here, so a destroyed piece does not block its old cell. PieceOf does
// search them, because an attack effect ends after its target has moved to the fallen list.
PieceScript* PlayingPanel::GetPieceByXY(int x, int y) const {
    for (const auto* list : {&myPieceList, &oppPieceList})
        for (PieceScript* v : *list)
            if (v->x == x && v->y == y) return v;
    return nullptr;
}

PieceScript* PlayingPanel::PieceOf(int heroId) const {
    for (const auto* list : {&myPieceList, &oppPieceList, &diePieceList})
        for (PieceScript* v : *list)
            if (v->heroId == heroId) return v;
    return nullptr;
}

// Covers three separate stretches: moves being played, moves still being decided, and attack
// effects still running, which can outlast both.
bool PlayingPanel::Busy() const {
    return playing_ || moveAnimPlaying || pendingEffects_ > 0;
}

std::string PlayingPanel::TerrainName(int terrain) const {
    std::string name = PlanDialogScript::TerrainText(terrain);
    return name.empty() ? "~" : name;
}

// --- the player's commands ---------------------------------------------------------------------

void PlayingPanel::PieceOnClick(PieceScript* p) {
    if (!p || !flow_ || ended_ || !Owner()->ActiveInHierarchy()) return;
    Click();
    if (p->type == flow_->myType) {
        // Tapping a piece of one's own counts only in the player's phase and before that piece has
        // acted. Tapping an enemy, in the branch below, just shows its details and leaves the
        // selection alone.
        if (!inPlayerPhase_ || !p->moveAble) return;
        ClearChoice();
        if (auto* o = oppPanel_.Get()) o->SetActive(false);
        // Enemy pieces let touches through while one's own piece is selected, so that a tap
        // reaches the marked cell beneath them. PieceActionCompleted and CancelOnClick turn this
        // back.
        OppPieceRaycastTarget(false);
        ShowUser(p);
        if (SelectPiece) SelectPiece->SetSelected(false);
        SelectPiece = p;
        p->SetSelected(true);
        ShowLand();
        ClearMoveAbleCell();
        ClearAttackAbleCell();
        MarkMoves(p);
    } else {
        ShowOppUser(p);
    }
}

// Marks the cells and notes them in moveAbleCell, the list ClearMoveAbleCell works from; a cell
// marked without being noted would stay lit. Playback uses it too, to show where a computer's
// piece could go.
void PlayingPanel::MarkMoves(PieceScript* p) {
    Rule rule = flow_->MakeRule();
    for (const Cell* c : rule.GetCanMoves(p->x, p->y))
        if (CellScript* v = GetCellScriptByXY(c->x, c->y)) {
            v->SetMoveAble();
            moveAbleCell.push_back(v);
        }
}

void PlayingPanel::CellOnClick(CellScript* c) {
    if (!c || !flow_ || ended_ || !inPlayerPhase_ || !Owner()->ActiveInHierarchy()) return;
    Click();
    // Attacks and stratagems need a second tap on the same cell, while moves are carried out at
    // once because Cancel can take them back.
    if ((c->clickType == 2 || c->clickType == 3) && SelectPiece && !ConfirmChoice(c)) return;
    ClearChoice();
    if (auto* o = oppPanel_.Get()) o->SetActive(false);
    // From here until the action is completed or cancelled the player's other pieces cannot be
    // tapped, so a piece that has moved but not finished is not left behind by selecting another.
    SetPieceUnclickAble();
    OppPieceRaycastTarget(false);
    PieceScript* sel = SelectPiece;
    switch (c->clickType) {
        case 1: {
            if (!sel) return;
            // The old cell must be noted before the flow and the view move, as Cancel returns both
            // to it. The move does not finish the piece: its attack reach from the new cell is
            // marked next, after the move marks are gone.
            sel->SetPrXY();
            flow_->MovePiece(sel->heroId, c->x, c->y);
            sel->SetPos(c->x, c->y);
            ClearMoveAbleCell();
            ShowLand();
            ShowCellAttack(sel, std::nullopt);
            break;
        }
        case 2: {
            if (!sel) return;
            int r = Attack(c, sel, 0, std::nullopt);
            if (r == 1 || r == 2) PieceActionCompleted();
            break;
        }
        case 3: {
            if (!sel || !sel->plan) return;
            // Plan 0 does no harm: it opens the details of the piece on the cell and still uses up
            // the selected piece's action.
            if (sel->plan->id == 0) {
                if (PieceScript* target = GetPieceByXY(c->x, c->y)) {
                    ShowDetialHero(target);
                    PieceActionCompleted();
                }
                return;
            }
            // A copy, because completing the attack can end the phase, and Turn clears the plan
            // held by the piece while this call still needs it.
            std::optional<Plan> plan = sel->plan;
            int r = Attack(c, sel, 0, plan);
            // Results 1 and 2 mean the attack took place, and the piece is done. With 0 nothing
            // happened and its action is not used up.
            if (r == 1 || r == 2) PieceActionCompleted();
            break;
        }
        default:
            break;
    }
}

void PlayingPanel::ShowCellAttack(PieceScript* piece, const std::optional<Plan>& plan) {
    if (!piece || !flow_) return;
    Rule rule = flow_->MakeRule();
    CellList reach = plan ? rule.GetPlanAttack(piece->x, piece->y, *plan)
                          : rule.GetCanAttack(piece->x, piece->y);
    for (const Cell* c : reach)
        if (CellScript* v = GetCellScriptByXY(c->x, c->y)) {
            if (plan)
                v->SetPlanAble();
            else
                v->SetAttackAble();
            attackCell.push_back(v);
        }
}

// Closes the selected piece's action in the flow and in the view together: SetActed for the rules,
// StopAnim for the look and for moveAble. That must precede SetPieceClickAble, which reads
// moveAble to decide which buttons open again.
void PlayingPanel::PieceActionCompleted() {
    if (auto* u = userPanel_.Get()) u->SetActive(false);
    if (PieceScript* p = SelectPiece) {
        p->plan.reset();
        flow_->SetActed(p->heroId);
        p->StopAnim();
        p->SetSelected(false);
    }
    SelectPiece = nullptr;
    ShowLand();
    ClearMoveAbleCell();
    ClearAttackAbleCell();
    SetPieceClickAble();
    OppPieceRaycastTarget(true);
}

void PlayingPanel::AttackOnClick() {
    Click();
    if (!SelectPiece || !inPlayerPhase_) return;
    ClearMoveAbleCell();
    ClearAttackAbleCell();
    SelectPiece->plan.reset();
    ShowCellAttack(SelectPiece, std::nullopt);
}

// Offers the inspection plan first and then what the flow allows this piece. The dialog works on a
// snapshot of the piece, and its callbacks hold Refs, since panel or dialog may be gone when they
// run. The dialog closes only when PlanPicked returns true.
void PlayingPanel::SkillOnClick() {
    Click();
    if (!SelectPiece || !inPlayerPhase_ || !flow_) return;
    engine::Ref<PlayingPanel> self(this);
    Piece piece = SelectPiece->GetPiece();
    std::vector<Plan> plans{BattleFlow::InspectionPlan(Txt("str168"))};
    for (const Plan& p : flow_->PlansFor(piece)) plans.push_back(p);
    UIManager::GetInstance().ShowPanel<PlanDialogScript>(
        "PlanDialog", E_UI_Layer::Top, [self, piece, plans](PlanDialogScript* d) {
            PlayingPanel* panel = self.Get();
            if (!panel || !panel->flow_) return;
            d->InitData(plans, piece, panel->flow_->MakeRule(), panel->flow_->Weather);
            engine::Ref<PlanDialogScript> dialog(d);
            d->SetOnClickListener([self, dialog](const Plan& plan) {
                PlayingPanel* pnl = self.Get();
                if (pnl && pnl->PlanPicked(plan))
                    if (auto* dd = dialog.Get()) dd->Close();
            });
        });
}

// Returns true when the dialog may close, which includes the case that the piece is gone, and
// false after telling the player why the plan cannot be used. Level and place come from the flow's
// piece. Plan 0 ignores the weather, and celltype 0 fits any terrain: a plan with celltype 3 is
// accepted on terrain 3 and refused on 2. An accepted plan stays on the piece until a cell is
// confirmed or the choice is dropped.
bool PlayingPanel::PlanPicked(const Plan& s) {
    if (!SelectPiece || !flow_) return true;
    Click();
    const Piece* piece = flow_->FindPiece(SelectPiece->heroId);
    if (!piece) return true;
    ToastMgr& toast = ToastMgr::GetInstance();
    if (piece->lv < s.lv) {
        toast.ShowToast(Txt("str169") + std::to_string(s.lv) + Txt("str170"));
        return false;
    }
    if (s.id != 0 && flow_->Weather == s.badweather) {
        toast.ShowToast(Txt("str171"));
        return false;
    }
    int under = flow_->Cells().Type(piece->x, piece->y);
    if (s.celltype == 0 || s.celltype == under) {
        ClearMoveAbleCell();
        ClearAttackAbleCell();
        SelectPiece->plan = s;
        ShowCellAttack(SelectPiece, s);
        return true;
    }
    toast.ShowToast(Fmt("stratagemTerrain", {TerrainName(s.celltype)}));
    return false;
}

// Ends the piece's action without an attack. No effect will report back, so the test for the end
// of the phase has to be made here.
void PlayingPanel::AwaitOnClick() {
    Click();
    if (!SelectPiece || !inPlayerPhase_) return;
    PieceActionCompleted();
    CheckWarComplete();
}

void PlayingPanel::CancelOnClick() {
    Click();
    ClearMoveAbleCell();
    ClearAttackAbleCell();
    if (auto* u = userPanel_.Get()) u->SetActive(false);
    if (PieceScript* p = SelectPiece) {
        // The flow's piece goes back first, because ResectBack forgets prX and prY. Both steps are
        // needed, or the rules and the picture would disagree about where the piece stands.
        if (p->prX >= 0 && p->prY >= 0 && flow_) flow_->MovePiece(p->heroId, p->prX, p->prY);
        p->ResectBack();
        p->plan.reset();
        p->SetSelected(false);
    }
    SelectPiece = nullptr;
    if (inPlayerPhase_) SetPieceClickAble();
    ShowLand();
    OppPieceRaycastTarget(true);
}

void PlayingPanel::DetialOnClick() {
    Click();
    if (SelectPiece) ShowDetialHero(SelectPiece);
}

void PlayingPanel::ShowDetialHero(PieceScript* piece) {
    if (!piece || !flow_) return;
    std::optional<Hero> hero = BattleStore().GetHero(piece->heroId);
    if (!hero) return;
    Rule rule = flow_->MakeRule();
    const Piece* p = flow_->FindAnyPiece(piece->heroId);
    // Attack, defence and skill are worked out from the piece as it stands in the battle, while
    // the other values come from the stored hero. The view's copy serves if the flow does not know
    // the piece.
    Piece now = p ? *p : piece->GetPiece();
    Hero h = *hero;
    int att = rule.GetAttack(now), def = rule.GetDefense(now), skill = rule.GetPlan(now);
    UIManager::GetInstance().ShowPanel<HeroInfoDialogScript>(
        "HeroInfoDialog", E_UI_Layer::Top, [h, att, def, skill](HeroInfoDialogScript* d) {
            d->HeroName = h.name.value_or("");
            d->HeroLv = h.lv;
            d->HeroArm = h.arm;
            d->HeroStrength = h.strength;
            d->HeroWit = h.wit;
            d->HeroExp = h.exp;
            d->Solder = h.soldiers;
            d->Attack = att;
            d->Defense = def;
            d->Skill = skill;
        });
}

void PlayingPanel::OrderAIOnClick() {
    Click();
    if (ended_ || !flow_) return;
    // While the battle is delegated the same button takes the command back, without a question and
    // in either side's phase.
    if (delegated_) {
        TakeBackCommand();
        return;
    }
    if (!inPlayerPhase_) return;
    engine::Ref<PlayingPanel> self(this);
    UIManager::GetInstance().ShowPanel<DelegateDialogScript>(
        "DelegateDialog", E_UI_Layer::Top, [self](DelegateDialogScript* d) {
            d->SetContent(Txt("delegateAsk"));
            engine::Ref<DelegateDialogScript> dialog(d);
            d->SetOKOnClickListener([self, dialog] {
                if (auto* dd = dialog.Get()) dd->Close();
                if (auto* p = self.Get()) p->DoMyAI();
            });
            d->SetAllDaysOnClickListener([self, dialog] {
                if (auto* dd = dialog.Get()) dd->Close();
                if (auto* p = self.Get()) p->DelegateTheBattle();
            });
            d->SetCancelOnClickListener([dialog] {
                if (auto* dd = dialog.Get()) dd->Close();
            });
        });
}

// Goes round the list starting after the selected piece. With four pieces and the one at index 1
// selected, start is 2 and the order is 2, 3, 0, 1, the last being skipped as the selected one.
// Without a selection it starts at 0. Null means no other piece can still act.
PieceScript* PlayingPanel::NextPieceToAct() const {
    if (myPieceList.empty()) return nullptr;
    size_t start = 0;
    for (size_t i = 0; i < myPieceList.size(); ++i)
        if (myPieceList[i] == SelectPiece) start = i + 1;
    for (size_t k = 0; k < myPieceList.size(); ++k) {
        PieceScript* p = myPieceList[(start + k) % myPieceList.size()];
        if (p && p != SelectPiece && p->moveAble && !p->IsDead()) return p;
    }
    return nullptr;
}

void PlayingPanel::NextPieceOnClick() {
    if (!inPlayerPhase_ || ended_ || !flow_ || playing_) return;
    PieceScript* next = NextPieceToAct();
    if (!next) return;
    // A piece moved but not yet done goes back first, as Cancel does.
    if (SelectPiece && SelectPiece->prX >= 0 && SelectPiece->prY >= 0) CancelOnClick();
    if (auto* bg = mPlayingBgScript.Get()) bg->SetBgPosition(CellCentre(next->x, next->y));
    PieceOnClick(next);
}

// Delegating during the computer's phase just sets the flag; DayAnimCompleted reads it when the
// next day opens.
void PlayingPanel::DelegateTheBattle() {
    if (ended_ || !flow_) return;
    delegated_ = true;
    ShowAutoLabel();
    if (inPlayerPhase_) DoMyAI();
}

// Changes the flag alone. A phase already being played runs to its end, and the player decides
// again from the next day on.
void PlayingPanel::TakeBackCommand() {
    if (!delegated_) return;
    delegated_ = false;
    ShowAutoLabel();
    ToastMgr::GetInstance().ShowToast(Txt("commandTakenBack"));
}

void PlayingPanel::ShowAutoLabel() {
    engine::GameObject* button = ControlObject("AutoButton");
    if (!button) return;
    if (auto* label = button->GetComponentInChildren<engine::Text>(true))
        label->SetText(Txt(delegated_ ? "takeBackCommand" : "str199"));
}

// Opens each delegated day with a pause in which the player can take the command back or act.
// Everything is therefore tested again after the wait: the battle may be another, over, no longer
// delegated or already past the player's phase.
engine::Routine PlayingPanel::DelegatedDay(std::uint64_t generation) {
    co_await engine::Seconds(kTakeBackSeconds);
    if (generation != generation_ || !delegated_ || ended_ || !inPlayerPhase_) co_return;
    DoMyAI();
}

void PlayingPanel::SettingOnClick() {
    Click();
    UIManager::GetInstance().ShowPanel<BasePanel>("BackDialog", E_UI_Layer::Top);
}

void PlayingPanel::SpeedOnClick() {
    Click();
    SetSpeed(speed_ == 1 ? 2 : speed_ == 2 ? 4 : 1);
}

void PlayingPanel::SetSpeed(int speed) {
    if (speed != 1 && speed != 2 && speed != 4) speed = 1;
    speed_ = speed;
    engine::Preferences::Instance().SetInt(kSpeedPref, speed);
    ShowSpeed();
}

void PlayingPanel::ShowSpeed() {
    if (auto* b = FindControl<engine::Text>("SpeedText"))
        b->SetText(Fmt("speedTimes", {std::to_string(speed_)}));
}

// Counts only while moves are being played, and ShowAIAnim resets it at the end, so one tap skips
// the rest of one phase.
void PlayingPanel::SkipOnClick() {
    Click();
    if (playing_) skip_ = true;
}

void PlayingPanel::SetPieceClickAble() {
    for (PieceScript* p : myPieceList) p->SetButtonOn(p->moveAble);
}

void PlayingPanel::SetPieceUnclickAble() {
    for (PieceScript* p : myPieceList) p->SetButtonOn(false);
}

void PlayingPanel::OppPieceRaycastTarget(bool b) {
    for (PieceScript* p : oppPieceList) p->SetRaycastTarget(b);
}

void PlayingPanel::SetTouches(bool boardTakesTouches) {
    if (auto* bg = mPlayingBgScript.Get()) {
        if (boardTakesTouches)
            bg->SetClickAble();
        else
            bg->SetClickEnAble();
    }
}

void PlayingPanel::OnClick(const std::string& btnName) {
    if (btnName == "AttackBtn")
        AttackOnClick();
    else if (btnName == "SkillBtn")
        SkillOnClick();
    else if (btnName == "AwaitBtn")
        AwaitOnClick();
    else if (btnName == "CancelBtn")
        CancelOnClick();
    else if (btnName == "DetialBtn")
        DetialOnClick();
    else if (btnName == "AutoButton")
        OrderAIOnClick();
    else if (btnName == "NextPieceButton")
        NextPieceOnClick();
    else if (btnName == "SettingBtn")
        SettingOnClick();
    else if (btnName == "SpeedButton")
        SpeedOnClick();
    else if (btnName == "SkipButton")
        SkipOnClick();
}

// --- attacks ------------------------------------------------------------------------------------

int PlayingPanel::Attack(CellScript* cell, PieceScript* att, int hurt,
                         const std::optional<Plan>& plan) {
    if (!cell || !att || !flow_) return 0;
    bool decided = !inPlayerPhase_;  // moves of a phase the AI decided keep their damage
    AttackOutcome out = flow_->Attack(att->heroId, cell->x, cell->y, hurt, plan, decided);
    lastAttack_ = out;
    // 0 leaves the views untouched. 1 means the target was destroyed, which is how the code below
    // treats it, and 2 is the other result callers count as a completed attack.
    if (out.result == 0) return 0;
    if (out.levelUp) ToastMgr::GetInstance().ShowToast(out.attName + Txt("str162"));
    if (const Piece* a = flow_->FindPiece(att->heroId)) att->lv = a->lv;
    PieceScript* def = PieceOf(out.defHeroId);
    if (def) {
        const Piece* d = flow_->FindAnyPiece(def->heroId);
        def->SetSliderValue(d ? d->soldiers : 0);
    }
    if (out.result == 1 && def) {
        // A destroyed piece leaves the living lists at once, before its effect has played, so that
        // playback and look-ups by cell no longer meet it. It goes into the fallen list so that
        // AttackCompleted can still find its view by hero.
        for (auto* list : {&myPieceList, &oppPieceList}) std::erase(*list, def);
        diePieceList.push_back(def);
    }
    AttackPiece ap{att->heroId, out.defHeroId, att->type == flow_->myType};
    if (skip_ || !def) {
        // Played at once: no effect to wait for.
        if (out.result == 1 && def) def->SetDie();
        return out.result;
    }
    engine::GameObject* fx = engine::Resources::Instantiate("Prefabs/AttackAnim", board_.Get());
    AttackAnimScript* anim = fx ? fx->GetComponent<AttackAnimScript>() : nullptr;
    if (!anim) {
        AttackCompleted(ap);
        return out.result;
    }
    // Counted before Play, because an effect without an animator completes inside that call and
    // AttackCompleted counts it down again.
    ++pendingEffects_;
    fx->Rect().anchorMin = fx->Rect().anchorMax = {0, 0};
    fx->Rect().anchoredPosition = CellCentre(def->x, def->y);
    anim->attackPiece = ap;
    // The loss is shown with its sign: a shownHurt of 120 appears as -120, under the plan's name
    // if there was one.
    anim->SetHurt(plan ? PlanDialogScript::ShownName(*plan) : "", -out.shownHurt);
    anim->SetSpeed(static_cast<float>(speed_));
    anim->Play();
    return out.result;
}

void PlayingPanel::AttackCompleted(AttackPiece ap) {
    if (!flow_) return;
    if (pendingEffects_ > 0) --pendingEffects_;
    PieceScript* def = PieceOf(ap.defHeroId);
    // The flow has already settled the attack; here the view catches up. A target that still has a
    // view but is no longer found by FindPiece was destroyed. The IsDead test keeps a second
    // report from setting off the explosion twice.
    bool destroyed = def && !flow_->FindPiece(ap.defHeroId);
    if (destroyed && !def->IsDead()) {
        engine::Ref<PlayingPanel> self(this);
        // Copied now because the prefab may finish loading later, when the piece's view or the
        // chosen speed may have changed.
        int x = def->x, y = def->y;
        float speed = static_cast<float>(speed_);
        engine::Resources::LoadAsync(
            "Prefabs/BombAnim", [self, x, y, speed](const engine::Asset& a) {
                PlayingPanel* p = self.Get();
                if (!p || !a.tmpl) return;
                engine::GameObject* fx = a.tmpl->Instantiate(p->board_.Get());
                fx->Rect().anchorMin = fx->Rect().anchorMax = {0, 0};
                fx->Rect().anchoredPosition = CellCentre(x, y);
                if (auto* bomb = fx->GetComponent<BombAnimScript>()) bomb->Play(speed);
            });
        def->SetDie();
    }
    // The phase-end test of the player's own actions; AI phases are paced by the playback.
    if (ap.attMine && inPlayerPhase_ && !playing_) {
        // After a destruction the test waits two seconds, so that the explosion is seen before a
        // banner can cover the board.
        if (destroyed)
            StartCoroutine(DelayCheckWarComplete());
        else
            CheckWarComplete();
    }
}

engine::Routine PlayingPanel::DelayCheckWarComplete() {
    std::uint64_t gen = generation_;
    co_await engine::Seconds(2);
    if (gen == generation_) CheckWarComplete();
}

// A yes from the flow ends the player's phase, not the battle. Delayed calls may arrive when the
// phase is already over, hence the tests in front.
void PlayingPanel::CheckWarComplete() {
    if (!flow_ || ended_ || !inPlayerPhase_) return;
    if (flow_->CheckWarComplete()) Turn();
}

// --- phases
// ---------------------------------------------------------------------------------------

void PlayingPanel::Turn() {
    if (!flow_ || ended_ || !inPlayerPhase_ || !Owner()->ActiveInHierarchy()) return;
    // Cleared first, so that a second call, such as a tap on the turn button during the banner,
    // stops at the test above and the flow does not turn twice.
    inPlayerPhase_ = false;
    flow_->Turn();
    if (PieceScript* sel = SelectPiece) {
        sel->plan.reset();
        sel->SetSelected(false);
    }
    SelectPiece = nullptr;
    for (PieceScript* p : myPieceList) p->StopAnim();
    ClearMoveAbleCell();
    ClearAttackAbleCell();
    if (auto* u = userPanel_.Get()) u->SetActive(false);
    SetPieceUnclickAble();
    SetTouches(false);
    engine::Ref<PlayingPanel> self(this);
    std::uint64_t gen = generation_;
    // The computer's phase starts when the banner reports its end, and not at all if another
    // battle has been set up or this one has finished meanwhile.
    ShowBanner(Txt("str211"), [self, gen] {
        if (auto* p = self.Get(); p && p->generation_ == gen) p->DoAI();
    });
}

void PlayingPanel::DoAI() {
    if (!flow_ || ended_) return;
    for (PieceScript* p : oppPieceList) p->StartAnim();
    StartPhase(false);
}

// Hands the rest of the player's phase to the computer. A move not yet completed is undone first,
// in the flow and then in the view, so that the decision starts from a settled board.
// inPlayerPhase_ goes off before the phase starts, which also makes Attack keep the damage that
// was decided.
void PlayingPanel::DoMyAI() {
    if (!flow_ || ended_ || !inPlayerPhase_) return;
    if (auto* u = userPanel_.Get()) u->SetActive(false);
    ClearMoveAbleCell();
    ClearAttackAbleCell();
    if (PieceScript* p = SelectPiece) {
        if (p->prX >= 0 && p->prY >= 0) flow_->MovePiece(p->heroId, p->prX, p->prY);
        p->ResectBack();
        p->plan.reset();
        p->SetSelected(false);
    }
    SelectPiece = nullptr;
    SetPieceUnclickAble();
    SetTouches(false);
    inPlayerPhase_ = false;
    StartPhase(true);
}

void PlayingPanel::StartPhase(bool myAI) {
    PhaseOrder order = flow_->BeginPhase(myAI);
    phaseMap_ = order.map;
    lastPhase = order;
    playedMoves.clear();
    std::uint64_t gen = generation_;
    aiMoves.clear();
    // Set before the worker starts: ShowAIAnim takes an empty queue with this flag off as the end
    // of the phase and would stop before the first move arrived.
    moveAnimPlaying = true;
    engine::Ref<PlayingPanel> self(this);
    // The worker decides and touches nothing of the panel. Each move is posted to the main thread,
    // which looks the panel up and compares the generation before adding it to aiMoves, so the
    // queue needs no lock and moves of an abandoned phase are dropped.
    engine::Workers::Run([order = std::move(order), self, gen] {
        auto post = [self, gen](std::function<void(PlayingPanel&)> fn) {
            engine::MainThread::Post([self, gen, fn = std::move(fn)] {
                if (PlayingPanel* p = self.Get(); p && p->generation_ == gen) fn(*p);
            });
        };
        try {
            order.Decide(
                [&post](const Move& m) { post([m](PlayingPanel& p) { p.aiMoves.push_back(m); }); });
        } catch (const std::exception& e) {
            std::cerr << "battle: the computer's phase failed: " << e.what() << "\n";
        }
        // Posted after the moves and also after a failure, so playback ends in both cases; moves
        // found before a failure are still played.
        post([](PlayingPanel& p) { p.moveAnimPlaying = false; });
    });
    StartCoroutine(ShowAIAnim(myAI, gen));
}

engine::Routine PlayingPanel::ShowAIAnim(bool myAI, std::uint64_t gen) {
    PlayingBgScript* bg = mPlayingBgScript.Get();
    if (bg) bg->SavePosition();
    playing_ = true;
    // Deciding and playing overlap: an empty queue means waiting while the worker is busy, and the
    // loop ends when it is empty and the worker has finished. When skipping, the wait is one frame
    // instead of a tenth of a second.
    while (!aiMoves.empty() || moveAnimPlaying) {
        if (gen != generation_) co_return;
        if (aiMoves.empty()) {
            if (skip_)
                co_await engine::NextFrame();
            else
                co_await engine::Seconds(0.1);
            continue;
        }
        auto t0 = std::chrono::steady_clock::now();
        auto step = [this, &t0] {
            double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                    .count();
            phaseLongestStepMs = std::max(phaseLongestStepMs, ms);
        };
        Move m = aiMoves.front();
        aiMoves.pop_front();
        PieceScript* piece = GetPieceByXY(m.startCell->x, m.startCell->y);
        const Piece* model = flow_->GetPieceByXY(m.startCell->x, m.startCell->y);
        // A move is dropped unless both a view and a flow piece stand on its start cell, as the
        // two are changed together below.
        if (!piece || !model) continue;
        if (!skip_) {
            if (bg) bg->SetBgPosition(CellCentre(piece->x, piece->y));
            ShowOppUser(piece);
            MarkMoves(piece);
            step();
            co_await engine::Seconds(Wait(0.3));
            // Tested after each wait, because in the meantime a new battle may have replaced the
            // flow and destroyed the pieces this routine points to. The clock is then set anew, so
            // phaseLongestStepMs measures work and not the pauses.
            if (gen != generation_) co_return;
            t0 = std::chrono::steady_clock::now();
        }
        flow_->MovePiece(piece->heroId, m.endCell->x, m.endCell->y);
        flow_->SetActed(piece->heroId);
        playedMoves.push_back({m, {}});
        piece->SetPos(m.endCell->x, m.endCell->y);
        ClearMoveAbleCell();
        piece->StopAnim();
        step();
        if (!skip_) {
            ShowOppUser(piece);
            co_await engine::Seconds(Wait(0.3));
            if (gen != generation_) co_return;
        }
        if (m.attackCell) {
            if (!skip_) {
                t0 = std::chrono::steady_clock::now();
                // Made after the move, so the marked reach starts from the piece's new cell.
                Rule rule = flow_->MakeRule();
                CellList reach = m.plan ? rule.GetPlanAttack(piece->x, piece->y, *m.plan)
                                        : rule.GetCanAttack(piece->x, piece->y);
                for (const Cell* c : reach)
                    if (CellScript* v = GetCellScriptByXY(c->x, c->y)) {
                        v->SetAttackAble();
                        attackCell.push_back(v);
                    }
                step();
                co_await engine::Seconds(Wait(0.3));
                if (gen != generation_) co_return;
                ClearAttackAbleCell();
            }
            t0 = std::chrono::steady_clock::now();
            // Attack can return before it writes lastAttack_; emptying it here keeps the previous
            // move's outcome out of playedMoves.
            lastAttack_ = {};
            int r = Attack(GetCellScriptByXY(m.attackCell->x, m.attackCell->y), piece, m.attackHurt,
                           m.plan);
            playedMoves.back().attack = lastAttack_;
            step();
            if (!skip_) {
                // Leaves the effect time to play before the next move, longer after a destruction,
                // where an explosion follows.
                co_await engine::Seconds(Wait(r == 1 ? 3 : 2));
                if (gen != generation_) co_return;
            }
        }
    }
    if (auto* o = oppPanel_.Get()) o->SetActive(false);
    playing_ = false;
    skip_ = false;
    ClearMoveAbleCell();
    ClearAttackAbleCell();
    if (myAI) {
        // Turn refuses to run outside the player's phase, so the flag that DoMyAI switched off is
        // set again just before.
        inPlayerPhase_ = true;  // the automatic phase ends the player's phase as Turn does
        Turn();
        co_return;
    }
    // The flow may end the battle here, after the last move was played; otherwise the day changes.
    if (auto end = flow_->AfterComputerPhase()) {
        FinishBattle(end);
        co_return;
    }
    AIAnimCompleted();
}

void PlayingPanel::AIAnimCompleted() {
    engine::Ref<PlayingPanel> self(this);
    std::uint64_t gen = generation_;
    // Handed to the fade panel, which calls it back. NextDay has to run before the weather and the
    // day text are read from the flow. The board returns to the place saved when playback began,
    // and the new day's banner then leads on to DayAnimCompleted.
    auto nextDay = [self, gen] {
        PlayingPanel* p = self.Get();
        if (!p || p->generation_ != gen || !p->flow_) return;
        for (PieceScript* v : p->oppPieceList) v->StopAnim();
        UIManager::GetInstance().HidePanel("FadOut");
        p->flow_->NextDay();
        if (auto* bg = p->mPlayingBgScript.Get()) bg->ResumePosition();
        p->ShowWeather();
        std::string day = Fmt("battleDay", {std::to_string(p->flow_->DayNum)});
        p->SetText("DayNumText", day);
        p->ShowBanner(day, [self, gen] {
            if (auto* q = self.Get(); q && q->generation_ == gen) q->DayAnimCompleted();
        });
    };
    UIManager::GetInstance().ShowPanel<FadOutScript>(
        "FadOut", E_UI_Layer::Top, [nextDay](FadOutScript* f) { f->PlayAnim(nextDay); });
}

void PlayingPanel::DayAnimCompleted() {
    if (!flow_ || ended_) return;
    // Food is settled before control returns, as running out can end the battle. In that case the
    // pieces are not woken and touches stay off. A failed save is reported and the day goes on.
    FoodOutcome food = flow_->RefreshFood();
    if (food.saveFailed) ToastMgr::GetInstance().ShowToast(Txt(kDayNotSavedKey));
    RefreshFoodText();
    if (food.end) {
        FinishBattle(food.end);
        return;
    }
    for (PieceScript* p : myPieceList) p->StartAnim();
    SetPieceClickAble();
    SetTouches(true);
    OppPieceRaycastTarget(true);
    inPlayerPhase_ = true;
    // Started last, since DelegatedDay gives up unless the player's phase is open.
    if (delegated_) StartCoroutine(DelegatedDay(generation_));
}

void PlayingPanel::RefreshFoodText() {
    if (!flow_) return;
    SetText("FoodText",
            Fmt("afterLabel",
                {flow_->MyFoodUnlimited() ? Txt("str161") : std::to_string(flow_->myFood)}));
}

// --- the end
// --------------------------------------------------------------------------------------

void PlayingPanel::GameOverEvent() {
    if (!flow_ || ended_ || !Owner()->ActiveInHierarchy()) return;
    // Retreat supplies the result, and the end then takes the same path as the others.
    FinishBattle(flow_->Retreat());
}

// The endings pass through here once: an empty result or a battle already ended is ignored, so
// callers can pass on what the flow returned without testing it. Input and playback are shut down
// before the result is shown.
void PlayingPanel::FinishBattle(std::optional<BattleEndResult> end) {
    if (!end || ended_) return;
    ended_ = true;
    inPlayerPhase_ = false;
    ++generation_;  // a phase still on its way is dropped
    aiMoves.clear();
    moveAnimPlaying = false;
    playing_ = false;
    ClearMoveAbleCell();
    ClearAttackAbleCell();
    if (auto* u = userPanel_.Get()) u->SetActive(false);
    SetPieceUnclickAble();
    SetTouches(false);
    ShowEndTip(*end);
}

// Running out of days or food is explained in a tip first, and the result is handed over when that
// is closed. Other reasons go on to HandOver directly.
void PlayingPanel::ShowEndTip(const BattleEndResult& end) {
    std::string tip;
    switch (end.reason) {
        case BattleEndReason::DayLimit:
            tip = Txt(end.battleData.deffBattle ? "str176" : "str177");
            break;
        case BattleEndReason::PlayerStarved:
            tip = Txt("foodOutOurs");
            break;
        case BattleEndReason::ComputerStarved:
            tip = Txt("foodOutEnemy");
            break;
        default:
            HandOver(end);
            return;
    }
    engine::Ref<PlayingPanel> self(this);
    ToastMgr::GetInstance().ShowTip(nullptr, "GameOverTip", tip, [self, end] {
        UIManager::GetInstance().HidePanel("GameOverTip");
        if (auto* p = self.Get()) p->HandOver(end);
    });
}

// endsHanded lets one result through per battle; InitData sets it back to 0. A registered handler
// takes over completely, including leaving the panel. Without one the panel closes itself,
// refreshes the map for the player's city and brings back the music and the banner.
void PlayingPanel::HandOver(const BattleEndResult& end) {
    if (endsHanded > 0) return;
    ++endsHanded;
    SetWeatherDisaable();
    if (const BattleEndHandler& handler = GetBattleEndHandler()) {
        handler(end);
        return;
    }
    // No outcome yet: back to the map; the battle's task stays as it was last saved.
    UIManager::GetInstance().DismissPanel(kName);
    EventCenter::GetInstance().EventTrigger<int>(events::GAME_REFRESH, end.myCity.id);
    MusicMgr::GetInstance().PlayBkMusic("bg");
    CallNative::ShowBanner();
}

// --- info panels and weather -------------------------------------------------------------------

void PlayingPanel::ShowUser(PieceScript* piece) {
    engine::GameObject* u = userPanel_.Get();
    if (!u || !piece) return;
    u->SetActive(true);
    std::optional<Hero> hero = BattleStore().GetHero(piece->heroId);
    if (!hero) return;
    SetText("UserName", Fmt("pieceLevel", {hero->name.value_or(""), std::to_string(hero->lv)}));
    if (auto* img = FindControl<engine::Image>("UserHead"))
        HeroImageUtils::GetInstance().SetSprite(img, hero->imgid);
}

// Despite its name it serves both sides: playback shows whichever piece is moving. Name and level
// come from the stored hero, soldiers from the view and terrain from the cell the piece stands on.
void PlayingPanel::ShowOppUser(PieceScript* piece) {
    engine::GameObject* o = oppPanel_.Get();
    if (!o || !piece || !flow_) return;
    o->SetActive(true);
    std::optional<Hero> hero = BattleStore().GetHero(piece->heroId);
    if (!hero) return;
    SetText("OppName", Fmt("pieceLevel", {hero->name.value_or(""), std::to_string(hero->lv)}));
    SetText("OppLand", TerrainName(flow_->Cells().Type(piece->x, piece->y)));
    SetText("OppSoldiers", Fmt("labelled", {Txt("str181"), std::to_string(piece->soldiers)}));
    if (auto* img = FindControl<engine::Image>("OppHead"))
        HeroImageUtils::GetInstance().SetSprite(img, hero->imgid);
}

void PlayingPanel::ShowLand() {
    if (!SelectPiece || !flow_) {
        SetText("UserLand", "~");
        return;
    }
    SetText("UserLand", TerrainName(flow_->Cells().Type(SelectPiece->x, SelectPiece->y)));
    SetText("UserSoldiers",
            Fmt("labelled", {Txt("str181"), std::to_string(SelectPiece->soldiers)}));
}

// Switches both effects off first, so that yesterday's rain does not fall into today's snow.
// Values 0 to 3 have a name; 1 adds rain and 3 adds snow.
void PlayingPanel::ShowWeather() {
    SetWeatherDisaable();
    if (!flow_) return;
    int w = flow_->Weather;
    static const char* keys[] = {"str172", "str173", "str174", "str175"};
    if (w >= 0 && w <= 3) SetText("WeatherText", Fmt("afterLabel", {Txt(keys[w])}));
    if (w == 1)
        if (auto* r = rainNode_.Get()) r->SetActive(true);
    if (w == 3)
        if (auto* s = snowNode_.Get()) s->SetActive(true);
}

void PlayingPanel::SetWeatherDisaable() {
    for (auto* n : {rainNode_.Get(), snowNode_.Get()})
        if (n) n->SetActive(false);
}

void PlayingPanel::ClearMoveAbleCell() {
    for (CellScript* c : moveAbleCell) c->SetMoveDisable();
    moveAbleCell.clear();
}

// Also drops the cell chosen by a first tap, which would otherwise still be confirmable after its
// mark is gone.
void PlayingPanel::ClearAttackAbleCell() {
    for (CellScript* c : attackCell) c->SetAttackDisable();
    attackCell.clear();
    ClearChoice();
}

// The first tap on a cell puts the ring there and returns false; a second tap on the same cell
// returns true and the attack goes ahead. Tapping another marked cell moves the ring and asks
// again. The ring is created once and reused, and takes no touches, so that the second tap reaches
// the cell. The hint is shown once per panel.
bool PlayingPanel::ConfirmChoice(CellScript* cell) {
    if (chosen_.Get() == cell) {
        ClearChoice();
        return true;
    }
    chosen_ = cell;
    engine::GameObject* board = board_.Get();
    if (!board) return true;  // nowhere to show a choice: the tap commits as it is
    engine::GameObject* mark = chosenMark_.Get();
    if (!mark) {
        mark = engine::GameObject::Create("ChosenCell", board);
        auto* ring = mark->AddComponent<engine::Image>();
        ring->SetSprite("Images/UI/select_ring");
        ring->color = engine::Color{1, 0.84f, 0.2f, 1};
        ring->raycastTarget = false;
        chosenMark_ = mark;
    }
    mark->SetParent(board);  // last: drawn over the pieces
    const engine::RectTransform& at = cell->Owner()->Rect();
    mark->Rect().anchorMin = at.anchorMin;
    mark->Rect().anchorMax = at.anchorMax;
    mark->Rect().pivot = {0.5f, 0.5f};
    mark->Rect().anchoredPosition = at.anchoredPosition;
    mark->Rect().sizeDelta = {kCellSize * 1.2f, kCellSize * 1.2f};
    mark->SetActive(true);
    if (!choiceExplained_) {
        choiceExplained_ = true;
        ToastMgr::GetInstance().ShowToast(Txt("battleTapAgain"));
    }
    return false;
}

void PlayingPanel::ClearChoice() {
    chosen_ = nullptr;
    if (engine::GameObject* mark = chosenMark_.Get()) mark->SetActive(false);
}

// Gives the same text for the same position whatever the order of the lists, because the parts are
// sorted, as text and not by number. Hero 12 at (3, 4) with 500 soldiers and a fallen hero 7 give
// "12@3,4:500 7 fallen " with a space at the end.
std::string PlayingPanel::Describe() const {
    std::vector<std::string> parts;
    for (const auto* list : {&myPieceList, &oppPieceList})
        for (const PieceScript* v : *list)
            parts.push_back(std::to_string(v->heroId) + "@" + std::to_string(v->x) + "," +
                            std::to_string(v->y) + ":" + std::to_string(v->soldiers));
    for (const PieceScript* v : diePieceList)
        parts.push_back(std::to_string(v->heroId) + " fallen");
    std::sort(parts.begin(), parts.end());
    std::ostringstream out;
    for (const auto& p : parts) out << p << " ";
    return out.str();
}
