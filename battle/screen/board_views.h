#pragma once
// The visible parts of the battle board: one view per cell (its tile, the move and attack
// markers and what a touch means), one per piece (its animation or idle image, its soldier bar),
// the scrolling board that carries them, and the one-shot attack and destruction effects.
//
// Board space: cells are 100 × 100 units, the board 3,000 × 5,000; the centre of cell (x, y) is
// (x × 100 + 50, y × 100 + 50) from the board's top-left corner, y downwards.
//
// The views mirror the battle (BattleFlow holds the state); touches are reported through the
// event bus: "CellOnClick" (CellScript*) and "PieceOnClick" (PieceScript*); the attack effect
// reports "AttackCompleted" (AttackPiece) when it has played.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "battle/tile_id.h"
#include "data/battle_data.h"
#include "data/records.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "framework/base_manager.h"

namespace engine {
class Animator;
class Button;
class CanvasGroup;
class Image;
class Text;
struct SpriteInfo;
}  // namespace engine

inline constexpr float kCellSize = 100;
inline constexpr float kBoardWidth = 3000;
inline constexpr float kBoardHeight = 5000;
// Centre of a cell in board space.
engine::Vec2 CellCentre(int x, int y);

// The tile set "Images/colored", loaded once (again after the managers are reset, as the sprites
// belong to the resources).
class ImageUtils : public BaseManager<ImageUtils> {
  public:
    // Shows the tile of `ImgId` on the image and keeps the cell's turn (see battle/tile_id.h).
    void SetSprite(engine::Image& image, std::int64_t ImgId, battle::CellTile& cell);
    std::size_t TileCount() const { return sprites.size(); }
    std::vector<const engine::SpriteInfo*> sprites;

  private:
    friend class BaseManager<ImageUtils>;
    ImageUtils();
};

class CellScript : public engine::Component {
  public:
    int type = 0;
    std::int64_t ImgId = 1;
    int x = 0;
    int y = 0;
    int clickType = 0;  // 0 nothing, 1 move here, 2 attack here, 3 the chosen stratagem here
    int roate = 0;

    void SetPos(int x, int y);
    void SetType(int t) { type = t; }
    void SetImage(std::int64_t id);
    void SetMoveAble();
    void SetMoveDisable();
    void SetAttackAble();
    void SetPlanAble();
    void SetAttackDisable();
    bool MoveMarked() const;
    bool AttackMarked() const;
    // The cell's button: "CellOnClick" with this view.
    void CellOnClick();

    void Awake() override;

  private:
    void SetButton(bool on);
    engine::Ref<engine::Image> image_;
    engine::Ref<engine::Button> button_;
    engine::Ref<engine::GameObject> moveMark_;
    engine::Ref<engine::GameObject> attackMark_;
    battle::CellTile tile_;
};

class PieceScript : public engine::Component {
  public:
    int heroId = 0;
    int arm = 1;
    int x = 0;
    int y = 0;
    int soldiers = 0;
    int strength = 0;
    int lv = 0;
    int wit = 0;
    int type = 0;
    int maxSolders = 0;
    bool moveAble = false;
    int prX = -1;
    int prY = -1;
    std::optional<Plan> plan;

    void SetPos(int x, int y);
    void SetArm(int a) { arm = a; }
    void SetType(int t) { type = t; }
    void SetPrXY();
    void ResectBack();
    void SetSliderValue(int va);
    void SetSlide();
    void StartAnim(int type, int arm);
    void StartAnim();
    void StopAnim();
    void SetImage();
    void SetDie();
    Piece GetPiece() const;
    // Takes the soldiers, level and place of the battle's piece.
    void SyncFrom(const Piece& p);
    // The piece's button; off: touches do nothing.
    void SetButtonOn(bool on);
    bool ButtonOn() const;
    // The player's own mark ("OwnMark", the same in attack and defence; the side colours swap).
    void SetOwn(bool own);
    bool Own() const;
    // The ring round the piece the player has selected.
    void SetSelected(bool on);
    bool Selected() const;
    // false: touches pass through to the cell beneath.
    void SetRaycastTarget(bool on);
    bool IsDead() const { return dead_; }
    bool Animated() const;
    // "PieceOnClick" with this view.
    void PieceOnClick();

    void Awake() override;

  private:
    engine::Ref<engine::Animator> animator_;
    engine::Ref<engine::Image> idle_;
    engine::Ref<engine::GameObject> ring_;
    engine::Ref<engine::GameObject> ownMark_;
    engine::Ref<engine::Image> fill_;
    engine::Ref<engine::Button> button_;
    engine::Ref<engine::CanvasGroup> group_;
    bool dead_ = false;
};

// A small picture of the whole board ("Overview": 5 units a cell): a dot for every piece, the
// player's gold, the enemy's in his side colour, and the frame of what the view shows; a tap moves
// the view there. Reads the battle screen's pieces each frame; takes no part in the battle.
class BoardOverviewScript : public engine::Component {
  public:
    static constexpr float kScale = 0.05f;  // overview units per board unit
    void Update(double dt) override;
    unsigned HandledPointerEvents() const override;
    void OnPointerClick(engine::PointerEventData& e) override;
    void OnPointerDown(engine::PointerEventData& e) override;
    // The board point under a canvas point of the overview.
    engine::Vec2 BoardPointAt(engine::Vec2 canvasPoint) const;
    int DotCount() const { return static_cast<int>(dots_.size()); }

  private:
    engine::GameObject* Dot(size_t i);
    std::vector<engine::Ref<engine::GameObject>> dots_;
    engine::Ref<engine::GameObject> view_;
};

// What the attack effect carries: the attacker and the attacked.
struct AttackPiece {
    int attHeroId = 0;
    int defHeroId = 0;
    bool attMine = false;  // the attacker is on the player's side
};

class AttackAnimScript : public engine::Component {
  public:
    static constexpr const char* kState = "AttackAnim";
    AttackPiece attackPiece;
    void SetHurt(int hurt);
    void SetHurt(const std::string& title, int hurt);
    void Play();
    // Speeds the effect up (the playback speed).
    void SetSpeed(float speed);
    void OnAnimatorPlayed();
    void OnAnimationEnd(const std::string& state) override;

  private:
    bool done_ = false;
};

class BombAnimScript : public engine::Component {
  public:
    static constexpr const char* kState = "BombAnim";
    void Play(float speed);
    void OnAnimCompleted();
    void OnAnimationEnd(const std::string& state) override;
};

// The board: scrolled by dragging, kept inside the view; a transparent layer over it swallows
// touches while the computer plays.
class PlayingBgScript : public engine::Component {
  public:
    engine::Ref<engine::GameObject> prBgObj;
    float width = 960;  // largest horizontal offset of the board
    float heigth = 0;   // largest vertical offset
    engine::Vec2 savePos;
    engine::Vec2 firstPos;

    // Brings a board point to the centre of the view, as far as the bounds allow.
    void SetFirstPos(engine::Vec2 boardPoint);
    void SetBgPosition(engine::Vec2 boardPoint);
    void SavePosition();
    void ResumePosition();
    // The board's offset from the view's centre.
    engine::Vec2 Offset() const;
    void SetOffset(engine::Vec2 offset);
    // How far a drag or the wheel may take the board's top edge below the top of the view, so
    // that the cells under the overview (top right, 186 + 250 units from the screen's top, the
    // view from 176) can be brought out and tapped; centring on a piece stays inside the board.
    static constexpr float kTopRoom = 270;
    void DragTo(engine::Vec2 offset);
    void SetClickAble();    // the board takes touches
    void SetClickEnAble();  // touches on the board are swallowed
    bool Swallowing() const;

    void Awake() override;
    void Start() override;
    unsigned HandledPointerEvents() const override;
    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnScroll(engine::PointerEventData& e) override;

  private:
    void Bounds();
    bool shown_ = false;
    bool haveFirst_ = false;
};
