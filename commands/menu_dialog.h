#pragma once
// The command menu: the items of one command group (or of the trade and investigation
// sub-menus) for a city. Shown as "MenuDialog" (the map screen's four group buttons),
// "ChangeMenuDialog" (trade, actionType 4) and "InveMenuDialog" (investigation, actionType 6),
// all from the template "Panels/MenuDialog". Each item button is named by the item's identity
// ("kaiken") and carries the text of its label key; picking it opens the dialog of the order.
//
// The opener sets actionType (parameter "actionType"), for the sub-menus the hero (parameter
// "heroId"), then calls initData(city); the items are built one frame later and then the menu
// opens.

#include <optional>
#include <string>
#include <vector>

#include "data/records.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "framework/ui/dialog_script.h"

namespace engine {
class GameObject;
}

class MenuDialogScript : public DialogScript {
  public:
    static constexpr const char* kItemPrefab = "Prefabs/MenuItem";
    // The tint of an item whose order cannot be given now (beside its red cost).
    static constexpr engine::Color kUnavailableFace{0.62f, 0.62f, 0.62f, 1};

    engine::Ref<engine::GameObject> ContentObject;
    int actionType = 0;
    std::optional<Hero> hero;
    const std::vector<std::string> neizhengName = {"kaiken", "zhaoshang", "chuxun",
                                                   "zhuli",  "sousuo",    "jiaoyi"};
    const std::vector<std::string> junyingName = {"zhengbing", "fenpei",    "chuzheng",
                                                  "lduo",      "zhuangbei", "xiezai"};
    const std::vector<std::string> waijiaoName = {"lijian",    "zhaolan", "cefan",
                                                  "quanxiang", "qiuyuan", "zhencha"};
    const std::vector<std::string> renshiName = {"zhaoxiang", "liufang", "chuzhan",
                                                 "yunshu",    "yidong",  "yanqing"};
    const std::vector<std::string> changeName = {"mairu", "maichu"};
    const std::vector<std::string> inveName = {"wujingxinxi", "chengchixinxi"};

    // The items and the title key of a menu (empty for a value that is no menu).
    const std::vector<std::string>& Items(int type) const;
    static std::string TitleKey(int type);
    // The label key of an item ("kaiken" -> "kaiken"); empty for a name that is no item.
    static std::string LabelKey(const std::string& name);
    // The hero action dialog's code of an item that opens it (-1 for the others).
    static int ActionCode(const std::string& name);

    void initData(int cityId) override;
    void initData();
    void MenuItemOnClick(const std::string& name);
    void SetActionType(int type) { actionType = type; }
    void SetHeroId(int heroId);

    void Created() override;
    void OnClick(const std::string& btnName) override;
    void OnDestroy() override;

  private:
    // Each item's cost and whether it can be given now, again after every order (GAME_REFRESH).
    void RefreshCosts(int);
    void ShowCost(engine::GameObject* item, const std::string& name,
                  const std::optional<City>& city, const std::vector<Hero>& able);
    engine::Routine Build();
    void OpenActionDialog(const std::string& panelName, int code);
    bool built_ = false;
    bool listening_ = false;
    bool refreshing_ = false;
};
