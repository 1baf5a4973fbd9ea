#pragma once
// The list of user-created heroes, panel "CustomHeroDialog" (from the start panel's "HeroBtn"):
// one row per hero (template of the list, "Prefabs/CustomHeroItem"), each with a delete button;
// the add button (`OKObj`) opens "AddCustomHeroDialog", which raises "CustomHeroDialogRefresh"
// when it has stored a hero.

#include <functional>
#include <string>
#include <vector>

#include "data/records.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "framework/ui/base_panel.h"
#include "framework/ui/dialog_script.h"

class DataService;
namespace engine {
class GameObject;
class RecyclingList;
}  // namespace engine

// One row: its own button runs clickAction, its "DeleteButton" deleteAction.
class CustomHeroItemScript : public BasePanel {
  public:
    std::function<void()> clickAction;
    std::function<void()> deleteAction;

    void AddListener(std::function<void()> action) { clickAction = std::move(action); }
    void AddDeleteListener(std::function<void()> action) { deleteAction = std::move(action); }
    void HeroOnClick() {}

    void SetHeadImg(int imageId);
    void SetName(const std::string& name);
    void SetStringth(const std::string& text);
    void SetWit(const std::string& text);
    void SetLoyal(const std::string& text);
    void SetAp(const std::string& text);
    void SetSolder(const std::string& text);
    void SetArm(const std::string& text);

    void OnClick(const std::string& btnName) override;
};

class CustomHeroDialogScript : public DialogScript {
  public:
    static constexpr float kRowHeight = 180;
    // A second delete on the same row within this time is the rest of a double tap.
    static constexpr double kDoubleTapSeconds = 0.35;

    engine::Ref<engine::GameObject> OKObj;
    engine::Ref<engine::GameObject> CloseObj;
    DataService* dataService = nullptr;
    std::vector<HeroCustom> heroes;
    engine::Ref<engine::GameObject> ContentObject;
    engine::Ref<engine::RecyclingList> Scroll;
    int Count = 100;

    void RefreshHero();
    void OnFillItem(int index, engine::GameObject* item);
    float OnHeightItem(int index) const;
    void RemoveHero(const HeroCustom& hero);
    void RefreshData(int index);
    void ShowAddCustomHeroDialog();
    void HeroItemOnClick(int index);

    void Start() override;
    void OnAnimComplete() override;
    void OnClick(const std::string& btnName) override;
    void OnDestroy() override;
    void Load(const engine::Fields& f) override;

  private:
    static engine::Routine LoadHeroes(engine::Ref<CustomHeroDialogScript> self);
    bool listening_ = false;
    int lastDeleteIndex_ = -1;
    double lastDeleteTime_ = -1;
};
