#pragma once
// The ruler choice, panel "SelectKingPanel": one entry per ruler of the new scenario (template
// "Prefabs/KingButton", the name written top to bottom) in the toggle group "Content", the chosen
// ruler's portrait and six summary labels, and the city markers of the panel's map (one per city
// in city order, under "Points") with the ruler's cities highlighted. "Back" returns to the start
// panel; "StartBtn" writes the campaign row and opens the map screen.
// The strip shows about nine rulers at a time, so it says when it scrolls: the arrow buttons
// "MoreLeft" and "MoreRight" beside it show while rulers lie beyond that edge (a tap moves the
// strip by a page), and the line "ScrollHint" under it while rulers lie beyond its right edge.

#include <string>
#include <vector>

#include "data/records.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "framework/ui/base_panel.h"

namespace engine {
class Animator;
class Image;
class ScrollView;
class Text;
}  // namespace engine

// A city marker of the ruler choice's map.
class PointScript : public engine::Component {
  public:
    engine::Ref<engine::Animator> animator;

    void StartAnim();  // "Point"
    void StopAnim();   // "Nomal"

    void Awake() override;
    void Load(const engine::Fields& f) override;
};

// One entry of the ruler list; its toggle's change is bound to KingOnClick in the template.
class KingButtonScript : public engine::Component {
  public:
    engine::Ref<engine::Text> TitleLabel;
    int index = 0;

    void KingOnClick(bool isOn);

    void Awake() override;
    void Load(const engine::Fields& f) override;
};

class SelectKingPanel : public BasePanel {
  public:
    static constexpr const char* kKingButtonPrefab = "Prefabs/KingButton";
    static constexpr float kEntryPitch = 104;  // an entry and the gap after it

    std::vector<engine::Ref<PointScript>> Points;
    int SelectKingId = 0;
    int SelectKingCountry = 0;
    std::vector<Hero> Heroes;
    engine::Ref<engine::Image> headImage;
    int model = 1;

    void KingSelected(int index);
    void OKOnClick();
    // Shows the arrows and the line for where the strip stands now.
    void UpdateScrollCues();
    // Moves the strip a page to the right (+1) or left (-1).
    void PageKings(int direction);

    void Start() override;
    void OnClick(const std::string& btnName) override;
    void OnDestroy() override;
    void Load(const engine::Fields& f) override;

  private:
    engine::Routine BuildKingList();
    engine::Ref<engine::ScrollView> kingScroll_;
    bool listening_ = false;
    bool leaving_ = false;
};
