/*
 * Builds the item buttons of a command menu for one city, keeps their costs and dimming current,
 * and sends a tap on to the dialog of the order. The item name ties it together: it is the
 * button's object name and the key to its label, cost and action code. The opener must set
 * actionType before initData, which starts Build once. Build makes and prices the items, and
 * GAME_REFRESH prices them again until OnDestroy removes the listeners.
 */
#include "commands/menu_dialog.h"

#include <map>

#include "commands/order_panels.h"
#include "commands/rules/command_store.h"
#include "commands/rules/order_figures.h"
#include "commands/rules/order_texts.h"
#include "data/data_service.h"
#include "engine/audio/audio_source.h"  // music_mgr.h needs the complete type
#include "engine/core/game_object.h"
#include "engine/ui/controls.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/event_center.h"
#include "framework/localization_manager.h"
#include "framework/music_mgr.h"
#include "framework/res_mgr.h"
#include "framework/ui/panel_params.h"
#include "framework/ui/toast_mgr.h"
#include "framework/ui/ui_manager.h"

namespace {

std::string T(const std::string& key) {
    return LocalizationManager::GetInstance().Text(key);
}

// Each item's identity is its label key; the value is the hero action dialog code, or -1.
const std::map<std::string, int>& ItemTable() {
    // Codes 0 to 23 open "ActionDialog" and 111 to 113 "CaptureDialog"; items with -1 are told
    // apart by name in MenuItemOnClick. An item added to one of the menu lists needs an entry here
    // too, or its label key comes out empty.
    static const std::map<std::string, int> items = {
        {"kaiken", 0},    {"zhaoshang", 1}, {"chuxun", 2},       {"zhuli", 3},
        {"sousuo", 4},    {"jiaoyi", 5},    {"zhengbing", 6},    {"fenpei", 7},
        {"chuzheng", 17}, {"lduo", 8},      {"zhuangbei", 10},   {"xiezai", 9},
        {"lijian", 18},   {"zhaolan", 19},  {"cefan", 20},       {"quanxiang", 21},
        {"qiuyuan", 22},  {"zhencha", 23},  {"zhaoxiang", 111},  {"liufang", 112},
        {"chuzhan", 113}, {"yunshu", 15},   {"yidong", -1},      {"yanqing", 16},
        {"mairu", -1},    {"maichu", -1},   {"wujingxinxi", -1}, {"chengchixinxi", -1},
    };
    return items;
}

}  // namespace

const std::vector<std::string>& MenuDialogScript::Items(int type) const {
    // The function returns a reference, so the empty list must outlive the call. Type 5 is no menu
    // and ends up here like any unknown value.
    static const std::vector<std::string> none;
    switch (type) {
        case 0:
            return neizhengName;
        case 1:
            return junyingName;
        case 2:
            return waijiaoName;
        case 3:
            return renshiName;
        case 4:
            return changeName;
        case 6:
            return inveName;
        default:
            return none;
    }
}

// The cases must match those in Items, or a menu would show items without a title key.
std::string MenuDialogScript::TitleKey(int type) {
    switch (type) {
        case 0:
            return "str135";
        case 1:
            return "str136";
        case 2:
            return "str137";
        case 3:
            return "str138";
        case 4:
            return "str139";
        case 6:
            return "str140";
        default:
            return "";
    }
}

std::string MenuDialogScript::LabelKey(const std::string& name) {
    return ItemTable().count(name) ? name : "";
}

// -1 stands both for an unknown name and for a listed item without a code, so the caller has to go
// on by name.
int MenuDialogScript::ActionCode(const std::string& name) {
    auto it = ItemTable().find(name);
    return it == ItemTable().end() ? -1 : it->second;
}

void MenuDialogScript::Created() {
    if (engine::GameObject* content = Owner()->FindDeep("Content")) ContentObject = content;
}

void MenuDialogScript::SetHeroId(int heroId) {
    hero = CommandStore().GetHero(heroId);
}

void MenuDialogScript::initData(int city) {
    // The city has to be stored first, because Build and RefreshCosts read cityId.
    DialogScript::initData(city);
    initData();
}

void MenuDialogScript::initData() {
    // A later call can still change the city, but the buttons stay; their costs follow at the next
    // GAME_REFRESH.
    if (built_) return;  // the items are built once
    built_ = true;
    StartCoroutine(Build());
}

engine::Routine MenuDialogScript::Build() {
    // A completed trade closes its sub-menu; the group menus stay open under their dialogs.
    if ((actionType == 4 || actionType == 6) && !listening_) {
        listening_ = true;
        // Registered through the DialogScript base, to which Close belongs. OnDestroy has to pass
        // the same pointer and method to take it off again.
        EventCenter::GetInstance().AddEventListener(
            events::MenuDialogClose, static_cast<DialogScript*>(this), &DialogScript::Close);
    }
    SetText("TitleText", T(TitleKey(actionType)));
    engine::Ref<MenuDialogScript> self(this);
    if (!refreshing_) {
        refreshing_ = true;
        EventCenter::GetInstance().AddEventListener(events::GAME_REFRESH, this,
                                                    &MenuDialogScript::RefreshCosts);
    }
    for (const std::string& name : Items(actionType)) {
        engine::GameObject* item = ResMgr::GetInstance().Load<engine::GameObject>(kItemPrefab);
        // Without the prefab the loop ends, but the menu still opens, with its title and no items.
        if (!item) break;
        // RefreshCosts looks for the items under this same parent, with the same fallback to the
        // menu's own object; the two must agree.
        item->SetParent(ContentObject.Get() ? ContentObject.Get() : Owner());
        item->Rect().localScale = {1, 1};
        // RefreshCosts finds the button again by this name.
        item->SetName(name);
        if (engine::GameObject* label = item->FindDeep("Text"))
            if (auto* text = label->GetComponent<engine::Text>()) text->SetText(T(LabelKey(name)));
        if (auto* button = item->GetComponent<engine::Button>())
            button->onClick.AddListener([self, name] {
                if (MenuDialogScript* menu = self.Get()) menu->MenuItemOnClick(name);
            });
    }
    // Called directly once, so the costs are in place when the menu opens instead of waiting for
    // the first GAME_REFRESH.
    RefreshCosts(cityId);
    co_await engine::NextFrame();
    Open();
}

// The event's argument is ignored: whatever it carries, the menu reads its own cityId again.
void MenuDialogScript::RefreshCosts(int) {
    // The city and its heroes as they are now: an order given from this menu changes both.
    DataService& store = CommandStore();
    std::optional<City> city = store.GetCityDetial(cityId);
    std::vector<Hero> able = store.GetCityActionHero(cityId);
    engine::GameObject* content = ContentObject.Get() ? ContentObject.Get() : Owner();
    for (const std::string& name : Items(actionType))
        if (engine::GameObject* item = content->FindDeep(name)) ShowCost(item, name, city, able);
}

void MenuDialogScript::ShowCost(engine::GameObject* item, const std::string& name,
                                const std::optional<City>& city, const std::vector<Hero>& able) {
    // What the order costs, beside its name; red when it cannot be given now (the city cannot
    // pay, no hero can act or has the action points, nobody to lead a march), with the reason
    // where the order has no cost to show.
    engine::GameObject* label = item->FindDeep("Cost");
    auto* text = label ? label->GetComponent<engine::Text>() : nullptr;
    // An item without a "Cost" text is left wholly untouched, so it is not dimmed either.
    if (!text) return;
    std::optional<commands::OrderCost> cost = commands::OrderCostOf(name);
    // With no city record nothing counts as short, and the item keeps its normal look.
    commands::OrderShortage shortage =
        city ? commands::MenuOrderShortage(name, *city, able) : commands::OrderShortage::None;
    // The button itself is dimmed too: the red cost alone hardly shows on the red button. It
    // still takes the tap, which says why the order cannot be given.
    if (auto* face = item->GetComponent<engine::Image>())
        face->color =
            shortage != commands::OrderShortage::None ? kUnavailableFace : engine::Color::White();
    // A cost takes precedence over a reason: an order with a cost still shows the figure when no
    // hero can act, only in red. An order without one shows the reason for NoHero or Soldiers, and
    // for another shortage stays blank but dimmed.
    if (cost)
        text->SetText(commands::CostText(*cost));
    else if (shortage == commands::OrderShortage::NoHero)
        text->SetText(T("orderNoHero"));
    else if (shortage == commands::OrderShortage::Soldiers)
        text->SetText(T("heroNoSoldiers"));
    else
        text->SetText("");
    text->color = shortage != commands::OrderShortage::None
                      ? engine::Color{1, 0.45f, 0.4f, 1}
                      : engine::Color{0.97f, 0.89f, 0.69f, 0.75f};
}

void MenuDialogScript::OnDestroy() {
    // The flags limit the removal to what Build really registered; a menu destroyed before
    // initData has nothing to take off.
    if (refreshing_)
        EventCenter::GetInstance().RemoveEventListener(events::GAME_REFRESH, this,
                                                       &MenuDialogScript::RefreshCosts);
    if (listening_)
        EventCenter::GetInstance().RemoveEventListener(
            events::MenuDialogClose, static_cast<DialogScript*>(this), &DialogScript::Close);
}

void MenuDialogScript::OnClick(const std::string& btnName) {
    if (btnName == "CloseButton") {
        MusicMgr::GetInstance().PlaySound("click");
        Close();
    }
}

// Both panel names are built from the "ActionDialog" template, so the code is what tells the
// dialog which order it serves. It is set before initData, and the city is copied so the callback
// does not depend on this menu.
void MenuDialogScript::OpenActionDialog(const std::string& panelName, int code) {
    int city = cityId;
    commands::ShowOrderPanel(
        panelName,
        [code, city](DialogScript* dialog) {
            SetPanelParam(*dialog, "ActionType", code);
            dialog->initData(city);
        },
        "ActionDialog");
}

void MenuDialogScript::MenuItemOnClick(const std::string& name) {
    MusicMgr::GetInstance().PlaySound("click");
    if (IsClosing()) return;
    DataService& store = CommandStore();
    // This comes before the item is looked at, so without a hero able to act even trade and
    // investigation answer with the toast.
    if (store.GetCityActionHero(cityId).empty()) {
        ToastMgr::GetInstance().ShowToast(T("str141"));
        return;
    }
    int code = ActionCode(name);
    // The capture codes must be tested first, since they would also pass the next test: "liufang"
    // (112) opens "CaptureDialog", "kaiken" (0) goes on to "ActionDialog".
    if (code >= 111 && code <= 113) return OpenActionDialog("CaptureDialog", code);
    if (code >= 0) return OpenActionDialog("ActionDialog", code);

    const int city = cityId;
    // 0 is passed on when the opener set no hero.
    const int heroId = hero ? hero->id : 0;
    if (name == "yidong") {
        commands::ShowOrderPanel("MapDialog", [city](DialogScript* map) {
            SetPanelParam(*map, "ActionType", 1);
            map->cityId = city;
        });
    } else if (name == "mairu" || name == "maichu") {
        bool buy = name == "mairu";
        auto detail = store.GetCityDetial(cityId);
        if (!detail) return;
        // Buying needs at least 5 money and selling at least 1 food: with 4 money the toast
        // appears, with 5 the dialog opens.
        if (buy && detail->money < 5) return ToastMgr::GetInstance().ShowToast(T("noMoneyToBuy"));
        if (!buy && detail->food < 1) return ToastMgr::GetInstance().ShowToast(T("noFoodToSell"));
        commands::ShowOrderPanel("ChangeDialog", [buy, heroId, city](DialogScript* change) {
            SetPanelParam(*change, "heroId", heroId);
            SetPanelParam(*change, "type", buy ? 100 : 101);
            change->initData(city);
        });
    } else if (name == "wujingxinxi" || name == "chengchixinxi") {
        int purpose = name == "wujingxinxi" ? 3 : 4;
        // The investigation menu is hidden only when the map could be shown; otherwise it stays
        // open under the toast for another choice.
        if (commands::ShowOrderPanel("MapDialog", [purpose, heroId, city](DialogScript* map) {
                SetPanelParam(*map, "ActionType", purpose);
                SetPanelParam(*map, "heroId", heroId);
                map->initData(city);
            }))
            UIManager::GetInstance().HidePanel("InveMenuDialog");
    }
}
