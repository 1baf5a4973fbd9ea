/*
 * Draws the battle board's state and turns taps into events. Awake looks up child objects and
 * buttons once; the setters change what was found and skip what was not. Cell and piece taps go
 * out on the event centre with the view itself, and the attack effect reports its end the same
 * way. Dragging, centring and the small overview share one offset of the board from the view's
 * centre, which is clamped to limits that Bounds must have measured beforehand.
 */
#include "battle/screen/board_views.h"

#include <algorithm>

#include "battle/screen/playing_panel.h"
#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/res/resources.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/event_center.h"

// Cell (3, 2) gives (3 × 100 + 50, 2 × 100 + 50) = (350, 250). Cells, pieces, attack effects and
// overview dots are placed through this, so a change here moves them together.
engine::Vec2 CellCentre(int x, int y) {
    return {x * kCellSize + kCellSize / 2, y * kCellSize + kCellSize / 2};
}

// --- tiles ------------------------------------------------------------------------------------

ImageUtils::ImageUtils() {
    sprites = engine::Resources::LoadAllSprites("Images/colored");
}

void ImageUtils::SetSprite(engine::Image& image, std::int64_t ImgId, battle::CellTile& cell) {
    // SetTile fills in the cell's tile number and turn. A tile number outside the loaded set
    // leaves the image's sprite as it was, while the turn is still applied below.
    battle::SetTile(cell, ImgId);
    if (cell.tile >= 0 && cell.tile < static_cast<std::int64_t>(sprites.size()))
        image.SetSprite(sprites[static_cast<std::size_t>(cell.tile)]);
    if (engine::GameObject* o = image.Owner()) o->Rect().rotation = static_cast<float>(cell.roate);
}

// --- cells ------------------------------------------------------------------------------------

void CellScript::Awake() {
    engine::GameObject* o = Owner();
    image_ = o->GetComponent<engine::Image>();
    button_ = o->GetComponent<engine::Button>();
    moveMark_ = o->Find("MoveMark");
    attackMark_ = o->Find("AttackMark");
    if (engine::Button* b = button_.Get()) {
        engine::Ref<CellScript> self(this);
        b->onClick.AddListener([self] {
            if (auto* c = self.Get()) c->CellOnClick();
        });
    }
    // Cells start untouchable; SetMoveAble, SetAttackAble and SetPlanAble open the button, so a
    // tap needs a marked cell.
    SetButton(false);
}

void CellScript::SetPos(int cx, int cy) {
    x = cx;
    y = cy;
    engine::RectTransform& r = Owner()->Rect();
    r.anchorMin = r.anchorMax = {0, 0};
    r.pivot = {0.5f, 0.5f};
    r.anchoredPosition = CellCentre(cx, cy);
    r.sizeDelta = {kCellSize, kCellSize};
}

void CellScript::SetImage(std::int64_t id) {
    ImgId = id;
    if (engine::Image* img = image_.Get()) ImageUtils::GetInstance().SetSprite(*img, id, tile_);
    roate = tile_.roate;
}

void CellScript::SetButton(bool on) {
    if (engine::Button* b = button_.Get()) b->SetInteractable(on);
}

// clickType is one field for moves and attacks, so a cell means one thing at a time. Move marks
// have to be cleared before attack marks are set: clearing them afterwards would write 0 over a 2
// or 3 and turn the button off again.
void CellScript::SetMoveAble() {
    clickType = 1;
    SetButton(true);
    if (auto* m = moveMark_.Get()) m->SetActive(true);
}

void CellScript::SetMoveDisable() {
    clickType = 0;
    SetButton(false);
    if (auto* m = moveMark_.Get()) m->SetActive(false);
}

void CellScript::SetAttackAble() {
    clickType = 2;
    SetButton(true);
    if (auto* m = attackMark_.Get()) m->SetActive(true);
}

void CellScript::SetPlanAble() {
    clickType = 3;
    SetButton(true);
    if (auto* m = attackMark_.Get()) m->SetActive(true);
}

void CellScript::SetAttackDisable() {
    clickType = 0;
    SetButton(false);
    if (auto* m = attackMark_.Get()) m->SetActive(false);
}

bool CellScript::MoveMarked() const {
    auto* m = moveMark_.Get();
    return m && m->ActiveSelf();
}

bool CellScript::AttackMarked() const {
    auto* m = attackMark_.Get();
    return m && m->ActiveSelf();
}

void CellScript::CellOnClick() {
    EventCenter::GetInstance().EventTrigger<CellScript*>(events::CellOnClick, this);
}

// --- pieces -----------------------------------------------------------------------------------

void PieceScript::Awake() {
    engine::GameObject* o = Owner();
    animator_ = o->GetComponent<engine::Animator>();
    button_ = o->GetComponent<engine::Button>();
    group_ = o->GetComponent<engine::CanvasGroup>();
    if (auto* idle = o->Find("Idle")) idle_ = idle->GetComponent<engine::Image>();
    if (auto* fill = o->Find("Bar/Fill")) fill_ = fill->GetComponent<engine::Image>();
    ring_ = o->Find("Ring");
    ownMark_ = o->Find("OwnMark");
    if (engine::Button* b = button_.Get()) {
        engine::Ref<PieceScript> self(this);
        b->onClick.AddListener([self] {
            if (auto* p = self.Get()) p->PieceOnClick();
        });
    }
}

void PieceScript::SetPos(int px, int py) {
    x = px;
    y = py;
    engine::RectTransform& r = Owner()->Rect();
    r.anchorMin = r.anchorMax = {0, 0};
    r.pivot = {0.5f, 0.5f};
    r.anchoredPosition = CellCentre(px, py);
}

// Remembers the place before a move so that it can be undone; a negative prX or prY means there is
// nothing to undo.
void PieceScript::SetPrXY() {
    prX = x;
    prY = y;
}

// Works once per SetPrXY, as the remembered place is dropped after use. It moves the view alone: a
// caller that also moves the battle's piece back must do so first, while prX and prY still hold
// the cell.
void PieceScript::ResectBack() {
    if (prX < 0 || prY < 0) return;
    SetPos(prX, prY);
    prX = prY = -1;
}

// The bar shows va over maxSolders: 250 of 1,000 gives 0.25, and more than the maximum stays at 1.
// A maximum of 0 gives an empty bar instead of a division by zero, so maxSolders must be set
// before this call.
void PieceScript::SetSliderValue(int va) {
    soldiers = va;
    if (engine::Image* f = fill_.Get())
        f->fillAmount =
            maxSolders > 0 ? std::clamp(static_cast<float>(va) / maxSolders, 0.0f, 1.0f) : 0.0f;
}

void PieceScript::SetSlide() {
    engine::Image* f = fill_.Get();
    if (!f) return;
    if (type == 1) f->color = engine::Color{161 / 255.0f, 34 / 255.0f, 44 / 255.0f, 1};
    if (type == 2) f->color = engine::Color{34 / 255.0f, 161 / 255.0f, 45 / 255.0f, 1};
}

// The state name puts the arm first although the type is the first argument: type 1 with arm 2
// plays "Piece_2_1". The idle image is hidden so that the animation shows.
void PieceScript::StartAnim(int t, int a) {
    moveAble = true;
    if (engine::Animator* an = animator_.Get())
        an->Play("Piece_" + std::to_string(a) + "_" + std::to_string(t));
    if (auto* idle = idle_.Get()) idle->Owner()->SetActive(false);
}

// Lets a piece act again in a later phase. The animator keeps the state it was given before;
// hiding the idle image is what changes the look.
void PieceScript::StartAnim() {
    moveAble = true;
    if (auto* idle = idle_.Get()) idle->Owner()->SetActive(false);
}

// Marks the piece as having acted. Dropping prX and prY makes its move final, and showing the idle
// image stands for the stopped animation, as the animator itself is not halted.
void PieceScript::StopAnim() {
    moveAble = false;
    prX = prY = -1;
    SetImage();
}

void PieceScript::SetImage() {
    if (type != 1 && type != 2) return;
    if (auto* idle = idle_.Get()) {
        idle->SetSprite("Images/Pieces/piece_" + std::to_string(arm) + "_" + std::to_string(type) +
                        "_idle");
        idle->Owner()->SetActive(true);
    }
}

bool PieceScript::Animated() const {
    auto* idle = idle_.Get();
    return !dead_ && (!idle || !idle->Owner()->ActiveSelf());
}

// dead_ is not reset in this class, so a later SetButtonOn(true) leaves the button off. The object
// is hidden and not destroyed, which lets the panel keep the view in its list of fallen pieces.
void PieceScript::SetDie() {
    StopAnim();
    SetSelected(false);
    dead_ = true;
    SetButtonOn(false);
    SetRaycastTarget(false);
    Owner()->SetActive(false);
}

Piece PieceScript::GetPiece() const {
    Piece p;
    p.x = x;
    p.y = y;
    p.heroId = heroId;
    p.arm = arm;
    p.type = type;
    p.soldiers = soldiers;
    p.maxSoldiers = maxSolders;
    p.strength = strength;
    p.lv = lv;
    p.wit = wit;
    p.moveAble = moveAble;
    return p;
}

// The maximum is not taken over, so the bar is still measured against the maxSolders already held.
void PieceScript::SyncFrom(const Piece& p) {
    lv = p.lv;
    if (p.x != x || p.y != y) SetPos(p.x, p.y);
    SetSliderValue(p.soldiers);
}

void PieceScript::SetButtonOn(bool on) {
    if (engine::Button* b = button_.Get()) b->SetInteractable(on && !dead_);
}

bool PieceScript::ButtonOn() const {
    engine::Button* b = button_.Get();
    return b && b->Interactable();
}

void PieceScript::SetOwn(bool own) {
    if (auto* m = ownMark_.Get()) m->SetActive(own);
}

bool PieceScript::Own() const {
    auto* m = ownMark_.Get();
    return m && m->ActiveSelf();
}

void PieceScript::SetSelected(bool on) {
    if (auto* r = ring_.Get()) r->SetActive(on);
}

bool PieceScript::Selected() const {
    auto* r = ring_.Get();
    return r && r->ActiveSelf();
}

void PieceScript::SetRaycastTarget(bool on) {
    if (engine::CanvasGroup* g = group_.Get()) g->blocksRaycasts = on;
}

void PieceScript::PieceOnClick() {
    EventCenter::GetInstance().EventTrigger<PieceScript*>(events::PieceOnClick, this);
}

// --- effects ----------------------------------------------------------------------------------

void AttackAnimScript::SetHurt(int hurt) {
    SetHurt("", hurt);
}

void AttackAnimScript::SetHurt(const std::string& title, int hurt) {
    if (auto* t = Owner()->Find("Title"))
        if (auto* text = t->GetComponent<engine::Text>()) text->SetText(title);
    if (auto* t = Owner()->Find("Text"))
        if (auto* text = t->GetComponent<engine::Text>()) text->SetText(std::to_string(hurt));
}

// Without an animator no end callback would come, so the effect completes at once; otherwise the
// panel would go on counting it as running.
void AttackAnimScript::Play() {
    if (engine::Animator* a = GetComponent<engine::Animator>())
        a->Play(kState);
    else
        OnAnimatorPlayed();
}

void AttackAnimScript::SetSpeed(float speed) {
    if (engine::Animator* a = GetComponent<engine::Animator>()) a->speed = speed;
}

void AttackAnimScript::OnAnimationEnd(const std::string& state) {
    if (state == kState) OnAnimatorPlayed();
}

// done_ lets the event out once, because the panel counts its running effects down by one for each
// event.
void AttackAnimScript::OnAnimatorPlayed() {
    if (done_) return;
    done_ = true;
    EventCenter::GetInstance().EventTrigger<AttackPiece>(events::AttackCompleted, attackPiece);
    engine::Engine::Get().Destroy(Owner());
}

void BombAnimScript::Play(float speed) {
    if (engine::Animator* a = GetComponent<engine::Animator>()) {
        a->speed = speed;
        a->Play(kState);
    } else {
        OnAnimCompleted();
    }
}

void BombAnimScript::OnAnimationEnd(const std::string& state) {
    if (state == kState) OnAnimCompleted();
}

void BombAnimScript::OnAnimCompleted() {
    engine::Engine::Get().Destroy(Owner());
}

// --- the board --------------------------------------------------------------------------------

void PlayingBgScript::Awake() {
    // With anchors and pivot at the centre, anchoredPosition is directly the board's offset from
    // the middle of the view, which the offset methods rely on.
    engine::RectTransform& r = Owner()->Rect();
    r.anchorMin = r.anchorMax = {0.5f, 0.5f};
    r.pivot = {0.5f, 0.5f};
    r.sizeDelta = {kBoardWidth, kBoardHeight};
}

// Half of what the board exceeds the view by, in each direction. A view 1,080 wide gives (3,000 −
// 1,080) / 2 = 960; a view larger than the board gives 0, which pins the board to the centre.
void PlayingBgScript::Bounds() {
    engine::Vec2 view = Owner()->ParentSize();
    width = std::max(0.0f, (kBoardWidth - view.x) / 2);
    heigth = std::max(0.0f, (kBoardHeight - view.y) / 2);
}

// A point set before this call was only kept in firstPos and is applied now. Without one, the
// offset −heigth shows the end of the board with the largest y.
void PlayingBgScript::Start() {
    shown_ = true;
    Bounds();
    if (haveFirst_)
        SetBgPosition(firstPos);
    else
        SetOffset({0, -heigth});
}

void PlayingBgScript::SetFirstPos(engine::Vec2 boardPoint) {
    firstPos = boardPoint;
    haveFirst_ = true;
    if (shown_) SetBgPosition(boardPoint);
}

// The point (350, 250) asks for the offset (1,150, 2,250). If width is 960, x is cut to 960 and
// the point stays 190 units off the middle.
void PlayingBgScript::SetBgPosition(engine::Vec2 boardPoint) {
    Bounds();
    // The board's centre is at the view's centre plus the offset; bring the point there.
    SetOffset({kBoardWidth / 2 - boardPoint.x, kBoardHeight / 2 - boardPoint.y});
}

engine::Vec2 PlayingBgScript::Offset() const {
    return Owner()->Rect().anchoredPosition;
}

void PlayingBgScript::SetOffset(engine::Vec2 offset) {
    Owner()->Rect().anchoredPosition = {std::clamp(offset.x, -width, width),
                                        std::clamp(offset.y, -heigth, heigth)};
}

void PlayingBgScript::DragTo(engine::Vec2 offset) {
    Owner()->Rect().anchoredPosition = {std::clamp(offset.x, -width, width),
                                        std::clamp(offset.y, -heigth, heigth + kTopRoom)};
}

void PlayingBgScript::SavePosition() {
    savePos = Offset();
}

void PlayingBgScript::ResumePosition() {
    SetOffset(savePos);
}

void PlayingBgScript::SetClickAble() {
    if (auto* o = prBgObj.Get()) o->SetActive(false);
}

void PlayingBgScript::SetClickEnAble() {
    if (auto* o = prBgObj.Get()) o->SetActive(true);
}

bool PlayingBgScript::Swallowing() const {
    auto* o = prBgObj.Get();
    return o && o->ActiveSelf();
}

unsigned PlayingBgScript::HandledPointerEvents() const {
    return engine::kPointerDragAll | engine::kPointerScroll;
}

void PlayingBgScript::OnBeginDrag(engine::PointerEventData& e) {
    Bounds();
    e.used = true;
}

// Adds to an offset that is already clamped, so pulling past the edge is not stored up and the
// board follows at once when the drag turns back. The limits are those OnBeginDrag measured.
void PlayingBgScript::OnDrag(engine::PointerEventData& e) {
    DragTo(Offset() + e.delta);
    e.used = true;
}

// A wheel step has no begin event, so the limits are measured here. A step of 1 moves the board
// 100 units, one cell.
void PlayingBgScript::OnScroll(engine::PointerEventData& e) {
    Bounds();
    DragTo(Offset() + engine::Vec2{0, e.scrollDelta.y * 100});
    e.used = true;
}

// --- the overview --------------------------------------------------------------------------------

engine::GameObject* BoardOverviewScript::Dot(size_t i) {
    while (dots_.size() <= i) {
        engine::GameObject* o =
            engine::GameObject::Create("Dot" + std::to_string(dots_.size()), Owner());
        engine::RectTransform& r = o->Rect();
        r.anchorMin = r.anchorMax = {0, 0};
        r.pivot = {0.5f, 0.5f};
        r.sizeDelta = {12, 12};
        auto* image = o->AddComponent<engine::Image>();
        image->raycastTarget = false;
        dots_.emplace_back(o);
    }
    return dots_[i].Get();
}

void BoardOverviewScript::Update(double) {
    engine::GameObject* parent = Owner()->Parent();
    PlayingPanel* panel = parent ? parent->GetComponent<PlayingPanel>() : nullptr;
    if (!panel || !panel->Flow()) return;
    const engine::Color gold{0.95f, 0.76f, 0.31f, 1};
    const engine::Color red{0.86f, 0.2f, 0.2f, 1};
    const engine::Color green{0.3f, 0.82f, 0.35f, 1};
    // Counts the dots used in this frame. Dots beyond it were made for pieces no longer listed and
    // are hidden for reuse, not destroyed.
    size_t n = 0;
    auto place = [&](const PieceScript* p, engine::Color c) {
        if (!p || p->IsDead()) return;
        engine::GameObject* d = Dot(n++);
        if (!d) return;
        d->SetActive(true);
        d->Rect().anchoredPosition = CellCentre(p->x, p->y) * kScale;
        if (auto* image = d->GetComponent<engine::Image>()) image->color = c;
    };
    for (const PieceScript* p : panel->myPieceList) place(p, gold);
    for (const PieceScript* p : panel->oppPieceList) place(p, p->type == 1 ? red : green);
    for (size_t i = n; i < dots_.size(); ++i)
        if (auto* d = dots_[i].Get()) d->SetActive(false);
    // The view's frame: the board point at the middle of the view and the view's size.
    if (!view_.Get()) {
        engine::GameObject* o = engine::GameObject::Create("ViewFrame", Owner());
        engine::RectTransform& r = o->Rect();
        r.anchorMin = r.anchorMax = {0, 0};
        r.pivot = {0.5f, 0.5f};
        auto* image = o->AddComponent<engine::Image>();
        image->color = {1, 1, 1, 0.28f};
        image->raycastTarget = false;
        view_ = o;
    }
    PlayingBgScript* bg = panel->mPlayingBgScript.Get();
    engine::GameObject* boardView = bg ? bg->Owner()->Parent() : nullptr;
    if (!bg || !boardView) return;
    // With offset 0 and a view of 1,080 by 1,000, the middle is (1,500, 2,500), lo is (960, 2,000)
    // and hi is (2,040, 3,000). The frame then lies at (75, 125) and measures 54 by 50.
    engine::Vec2 middle = engine::Vec2{kBoardWidth / 2, kBoardHeight / 2} - bg->Offset();
    engine::Vec2 half = boardView->Size() * 0.5f;
    // Only the part over the board: a drag may take the view past the board's top edge.
    engine::Vec2 lo{std::clamp(middle.x - half.x, 0.0f, kBoardWidth),
                    std::clamp(middle.y - half.y, 0.0f, kBoardHeight)};
    engine::Vec2 hi{std::clamp(middle.x + half.x, 0.0f, kBoardWidth),
                    std::clamp(middle.y + half.y, 0.0f, kBoardHeight)};
    view_->Rect().anchoredPosition = (lo + hi) * (0.5f * kScale);
    view_->Rect().sizeDelta = (hi - lo) * kScale;
}

unsigned BoardOverviewScript::HandledPointerEvents() const {
    return engine::kPointerDown | engine::kPointerClick;
}

void BoardOverviewScript::OnPointerDown(engine::PointerEventData& e) {
    e.used = true;
}

// The canvas may draw the overview at another size than its own units, so sx and sy convert first.
// With an own width of 150 drawn 300 wide, sx is 0.5; a tap 200 from the left edge is 100 units
// in, which is 100 / 0.05 = 2,000 on the board. An empty box uses a factor of 1 and so avoids a
// division by zero.
engine::Vec2 BoardOverviewScript::BoardPointAt(engine::Vec2 canvasPoint) const {
    engine::Rect box = Owner()->CanvasRect();
    float sx = box.w > 0 ? Owner()->Size().x / box.w : 1;
    float sy = box.h > 0 ? Owner()->Size().y / box.h : 1;
    return {(canvasPoint.x - box.x) * sx / kScale, (canvasPoint.y - box.y) * sy / kScale};
}

void BoardOverviewScript::OnPointerClick(engine::PointerEventData& e) {
    e.used = true;
    engine::GameObject* parent = Owner()->Parent();
    PlayingPanel* panel = parent ? parent->GetComponent<PlayingPanel>() : nullptr;
    if (!panel) return;
    if (PlayingBgScript* bg = panel->mPlayingBgScript.Get())
        bg->SetBgPosition(BoardPointAt(e.position));
}
