/*
 * Lists the heroes of a city or kingdom and gives the one tapped, or all of them, the order chosen
 * by ActionType. The table in Codes() ties each code to its list, labels, buttons and handlers,
 * and the other methods look it up there. Start opens the dialog, and LoadRows fills heroDetials
 * once the animation ends or a refresh event arrives. A tap carries a row index into that vector,
 * and Report takes the row off when the order is done. Codes 17 and 114 instead gather heroes in
 * chosen_ beside a list of ids, which must change together.
 */
#include "commands/action_dialog.h"

#include <algorithm>

#include "campaign/task_mgr.h"
#include "commands/order_panels.h"
#include "commands/rules/command_result.h"
#include "commands/rules/command_store.h"
#include "commands/rules/military.h"
#include "commands/rules/order_figures.h"
#include "commands/rules/order_texts.h"
#include "commands/show_command_result.h"
#include "data/data_service.h"
#include "db/json_form.h"
#include "engine/audio/audio_source.h"  // music_mgr.h needs the complete type
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "engine/ui/recycling_list.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "framework/event_center.h"
#include "framework/hero_image_utils.h"
#include "framework/localization_manager.h"
#include "framework/music_mgr.h"
#include "framework/ui/panel_params.h"
#include "framework/ui/toast_mgr.h"

namespace {

std::string T(const std::string& key) {
    return LocalizationManager::GetInstance().Text(key);
}

using A = ActionDialogScript;
using L = ActionDialogScript::HeroList;
using B = ActionDialogScript::Buttons;

// The method is a template argument, so the lambda captures nothing and gets the dialog when
// called. That lets the shared static table serve every dialog.
template <void (A::*M)(int)>
A::Tap TapOf() {
    return [](A& d, int index) { (d.*M)(index); };
}
template <void (A::*M)()>
A::Ok OkOf() {
    return [](A& d) { (d.*M)(); };
}
// Codes 18 to 21 share one handler and differ only in this type, 1 to 4.
A::Tap DiscordTap(int type) {
    return [type](A& d, int index) { d.Discord(index, type); };
}

}  // namespace

void HeroItemScript::SetHeadImg(int imageId) {
    if (auto* head = FindControl<engine::Image>("HeadImage"))
        HeroImageUtils::GetInstance().SetSprite(head, imageId);
}

void HeroItemScript::OnClick(const std::string&) {
    if (clickAction) clickAction();
}

// The one place that says what each code lists, shows and does.
const std::vector<A::Code>& ActionDialogScript::Codes() {
    // Built on first use and unchanged afterwards, so the pointers FindCode hands out stay valid.
    // An empty label key falls back to a default in ApplyButtons, and a null handler makes the tap
    // or OK do nothing beyond the click sound.
    static const std::vector<Code> codes = {
        {0, L::Able, "str10", "kaiken", B::Both, TapOf<&A::Reclaim>(), OkOf<&A::OnHandReclaim>()},
        {1, L::Able, "str11", "zhaoshang", B::Both, TapOf<&A::CanvassBusiness>(),
         OkOf<&A::OnHandCanvassBusiness>()},
        {2, L::Able, "str12", "chuxun", B::Both, TapOf<&A::Tour>(), OkOf<&A::OnHandTour>()},
        {3, L::Able, "str13", "zhuli", B::Both, TapOf<&A::Govern>(), OkOf<&A::OnHandGovern>()},
        {4, L::Able, "str7", "sousuo", B::Both, TapOf<&A::Search>(), OkOf<&A::OnHandSearch>()},
        {5, L::Able, "", "jiaoyi", B::Template, TapOf<&A::Change>(), nullptr},
        {6, L::Able, "", "zhengbing", B::Template, TapOf<&A::Conscription>(), nullptr},
        {7, L::Able, "", "fenpei", B::Template, TapOf<&A::Allocation>(), nullptr},
        {8, L::Able, "str14", "lduo", B::Both, TapOf<&A::Plunder>(), OkOf<&A::OnHandPlunder>()},
        {9, L::Able, "", "xiezai", B::Template, TapOf<&A::Unload>(), nullptr},
        {10, L::Able, "", "zhuangbei", B::Template, TapOf<&A::OnEquip>(), nullptr},
        {11, L::Able, "str8", "zhaoxiang", B::Both, TapOf<&A::ActionDrop>(),
         OkOf<&A::OnHandActionDrop>()},
        {14, L::Able, "", "yidong", B::Template, TapOf<&A::Move>(), nullptr},
        {15, L::Able, "", "yunshu", B::Template, TapOf<&A::Transport>(), nullptr},
        {16, L::Able, "str9", "yanqing", B::Both, TapOf<&A::Fete>(), OkOf<&A::OnHandFete>()},
        {17, L::Able, "", "chuzheng", B::Both, TapOf<&A::Battle>(), OkOf<&A::BattleOK>()},
        {18, L::Able, "", "lijian", B::Template, DiscordTap(1), nullptr},
        {19, L::Able, "", "zhaolan", B::Template, DiscordTap(2), nullptr},
        {20, L::Able, "", "cefan", B::Template, DiscordTap(3), nullptr},
        {21, L::Able, "", "quanxiang", B::Template, DiscordTap(4), nullptr},
        {22, L::Able, "", "qiuyuan", B::Template, TapOf<&A::Sescue>(), nullptr},
        {23, L::Able, "", "zhencha", B::Template, TapOf<&A::Investigate>(), nullptr},
        {24, L::Able, "", "wujingxinxi", B::Template, nullptr, nullptr},
        {111, L::Capture, "", "str3", B::Template, TapOf<&A::Drop>(), nullptr},
        {112, L::Capture, "", "str3", B::Template, TapOf<&A::Exile>(), nullptr},
        {113, L::Capture, "", "str3", B::Template, TapOf<&A::Kill>(), nullptr},
        {114, L::City, "", "str4", B::OkOnly, TapOf<&A::DeffBattle>(), OkOf<&A::DeffBattleOK>()},
        {115, L::Country, "", "str5", B::None, TapOf<&A::ChangeLeader>(), nullptr},
        {116, L::City, "", "str6", B::CloseOnly, TapOf<&A::Chief>(), nullptr},
    };
    return codes;
}

// Returns null for a code not in the table, such as 12 or 13. Callers then use the Able list and
// the default labels, and run no handler.
const A::Code* ActionDialogScript::FindCode(int code) {
    for (const Code& c : Codes())
        if (c.code == code) return &c;
    return nullptr;
}

void ActionDialogScript::SetDropHeroId(int heroId) {
    dropHero = CommandStore().GetHero(heroId);
}

void ActionDialogScript::SetActionTaskJson(const std::string& json) {
    try {
        // Both the parse and the conversion can throw. The catch drops any task set earlier, so
        // unreadable text does not leave an old one in place.
        actionTask = db::FromJson<ActionTask>(db::Json::parse(json));
    } catch (const std::exception& e) {
        engine::LogWarning(std::string("ActionDialog: a pending task that cannot be read: ") +
                           e.what());
        actionTask.reset();
    }
}

void ActionDialogScript::SetBattleDataJson(const std::string& json) {
    try {
        // On failure the record goes back to an empty one, so attackers from an earlier call are
        // not shown for this battle.
        battleData = BattleDataFromText(json);
    } catch (const std::exception& e) {
        engine::LogWarning(std::string("ActionDialog: a battle record that cannot be read: ") +
                           e.what());
        battleData = BattleData{};
    }
}

void ActionDialogScript::Created() {
    dataService = &CommandStore();
    OKText = FindControl<engine::Text>("OKText");
    OKObj = ControlObject("OKButton");
    CloseObj = ControlObject("CloseButton");
    if (auto* scroll = GetControl<engine::ScrollView>("Scroll")) {
        // The recycling list sits on the same object as the scroll view; without the control,
        // Scroll stays unset and LoadRows skips the drawing.
        Scroll = scroll->Owner()->GetComponent<engine::RecyclingList>();
        ContentObject = scroll->content;
    }
}

void ActionDialogScript::Start() {
    heroDetials.clear();
    // The flag keeps a repeated Start from registering the listeners twice, and tells OnDestroy
    // whether there is anything to remove.
    if (!listening_) {
        listening_ = true;
        EventCenter::GetInstance().AddEventListener(events::ActionDialogRemoveHero, this,
                                                    &ActionDialogScript::RemoveHero);
        EventCenter::GetInstance().AddEventListener(events::ActionDialogRefresh, this,
                                                    &ActionDialogScript::RefreshHero);
    }
    Open();
}

void ActionDialogScript::OnDestroy() {
    if (!listening_) return;
    // Both listeners hold this object, so they have to go before it does; otherwise a later event
    // would call into a destroyed dialog.
    EventCenter::GetInstance().RemoveEventListener(events::ActionDialogRemoveHero, this,
                                                   &ActionDialogScript::RemoveHero);
    EventCenter::GetInstance().RemoveEventListener(events::ActionDialogRefresh, this,
                                                   &ActionDialogScript::RefreshHero);
}

void ActionDialogScript::OnAnimComplete() {
    StartCoroutine(LoadRows());
}

void ActionDialogScript::RefreshHero() {
    StartCoroutine(LoadRows());
}

void ActionDialogScript::ApplyButtons(const Code* code) {
    // The labels are set here for every code, so none keeps a text from the template.
    if (engine::Text* label = OKText.Get())
        label->SetText(T(code && !code->okKey.empty() ? code->okKey : "str114"));
    SetText("title", T(code && !code->titleKey.empty() ? code->titleKey : "selecthero"));
    // An unknown code gets the default texts, but its buttons stay as they are.
    if (!code) return;
    bool ok = false, close = false;
    switch (code->buttons) {
        case Buttons::Template:
            // Leaves before the SetActive calls below, so the buttons keep the state they already
            // have.
            return;
        case Buttons::Both:
            ok = close = true;
            break;
        case Buttons::OkOnly:
            ok = true;
            break;
        case Buttons::CloseOnly:
            close = true;
            break;
        case Buttons::None:
            break;
    }
    if (engine::GameObject* o = OKObj.Get()) o->SetActive(ok);
    if (engine::GameObject* o = CloseObj.Get()) o->SetActive(close);
}

// Rebuilds everything from the store: the rows, the buttons and the choice. It also runs on the
// refresh event, so heroes picked for a march but not yet confirmed go back to unpicked.
engine::Routine ActionDialogScript::LoadRows() {
    dataService = &CommandStore();
    DataService& store = *dataService;
    heroDetials.clear();
    const Code* code = FindCode(ActionType);
    ApplyButtons(code);
    std::vector<Hero> heroes;
    switch (code ? code->list : HeroList::Able) {
        case HeroList::Able:
            heroes = store.GetCityActionHero(cityId);
            break;
        case HeroList::City:
            heroes = store.GetCityHero(cityId);
            break;
        case HeroList::Capture:
            heroes = store.GetCityCaptureHero(cityId);
            break;
        case HeroList::Country:
            heroes = store.GetCountryHero(country);
            break;
    }
    // The march's ids live in the TaskMgr singleton and outlast this dialog, so picks left from an
    // earlier opening must be cleared here. They are emptied together with chosen_, before
    // LayoutChoice shows the names.
    if (ActionType == 17) TaskMgr::GetInstance().battleData.attHeroId.clear();
    if (ActionType == 114) battleHeroIds.clear();
    chosen_.clear();
    LayoutChoice();

    // Read once for the whole list, as each hero needs two lookups.
    std::vector<Equip> equips = store.GetEquips();
    // Gives no value when the id matches no equipment; OnFillItem then shows the text for an empty
    // slot.
    auto find = [&equips](int id) -> std::optional<Equip> {
        for (const Equip& e : equips)
            if (e.id == id) return e;
        return std::nullopt;
    };
    for (const Hero& hero : heroes)
        heroDetials.push_back({hero, find(hero.equip1), find(hero.equip2)});
    Count = static_cast<int>(heroDetials.size());
    // Always (re)initialised, so that a list read again with no rows shows none.
    if (engine::RecyclingList* list = Scroll.Get()) {
        // The callbacks belong to the list and may be called when the dialog is gone, so they hold
        // a Ref and test it instead of capturing this.
        engine::Ref<ActionDialogScript> self(this);
        list->Init(
            Count,
            [self](int index, engine::GameObject* row) {
                if (auto* d = self.Get()) d->OnFillItem(index, row);
            },
            [self](int index) { return self.Get() ? self->OnHeightItem(index) : kRowHeight; });
    }
    ShowEmpty();
    // Nothing is left to do after the wait; the co_await is what makes this function a coroutine.
    co_await engine::NextFrame();
}

// Runs after each load and each change of rows, so the notice also goes away when a hero is put
// back. Only codes with the Able list show it.
void ActionDialogScript::ShowEmpty() {
    engine::GameObject* empty = ControlObject("EmptyText");
    if (!empty) return;
    const Code* code = FindCode(ActionType);
    // Heroes taken into a march's choice have not gone: the list is only waiting for OK.
    bool none = heroDetials.empty() && chosen_.empty() &&
                (code ? code->list : HeroList::Able) == HeroList::Able;
    empty->SetActive(none);
    if (none) SetText("EmptyText", T("str141"));
}

float ActionDialogScript::OnHeightItem(int) const {
    return kRowHeight;
}

// Fills a row that may have shown another hero, so each label is set again, even to an empty text.
// The arm label takes its key from the code: arm 1 gives str28 and arm 6 gives str33, and anything
// else leaves it blank.
void ActionDialogScript::OnFillItem(int index, engine::GameObject* row) {
    // The list may ask for an index that a removal has just made too large.
    if (index < 0 || index >= static_cast<int>(heroDetials.size())) return;
    auto* item = row->GetComponent<HeroItemScript>();
    if (!item) return;
    const HeroDetial& d = heroDetials[static_cast<size_t>(index)];
    const Hero& h = d.hero;
    auto N = [](int v) { return std::to_string(v); };
    item->SetHeadImg(h.imgid);
    item->SetName(h.name.value_or(""));
    item->SetStringth(T("str22") + N(h.strength));
    item->SetWit(T("str23") + N(h.wit));
    item->SetLoyal(T("str24") + N(h.loyal));
    item->SetExp(T("str25") + N(h.exp));
    item->SetAp(T("str26") + N(h.ap));
    // Marks: a hero who cannot pay the order's action points, one with no soldiers to lead.
    auto mark = [item](const char* label, bool on) {
        if (auto* t = item->FindControl<engine::Text>(label))
            t->color = on ? engine::Color{0.557f, 0.106f, 0.106f, 1}
                          : engine::Color{0.231f, 0.141f, 0.078f, 1};
    };
    // Codes without an action point cost give no value, and the mark stays off. The mark is only a
    // hint: the row can still be tapped.
    std::optional<commands::OrderCost> cost = commands::OrderCostOfCode(ActionType);
    mark("Ap", cost && !commands::HeroAffords(*cost, h));
    // Soldiers matter only to the two codes that send heroes into battle, so a hero with 0
    // soldiers is marked under 17 and 114 and nowhere else.
    bool idle = (ActionType == 17 || ActionType == 114) && h.soldiers <= 0;
    mark("Solder", idle);
    item->SetSolder(T("str27") + N(h.soldiers) + (idle ? " " + T("heroNoSoldiers") : ""));
    // A reused row must not keep another hero's arm.
    item->SetArm(h.arm >= 1 && h.arm <= 6 ? T("str" + N(27 + h.arm)) : "");
    item->SetLv(T("str34") + N(h.lv));
    item->SetEquip1(d.equip1 ? T("str35") + d.equip1->name.value_or("") : T("str36"));
    item->SetEquip2(d.equip2 ? T("str37") + d.equip2->name.value_or("") : T("str38"));
    engine::Ref<ActionDialogScript> self(this);
    // The listener keeps the index the row was filled with. After a removal the rows behind it
    // must be filled again, or a tap would reach the wrong hero; RefreshData asks for that.
    item->AddListener([self, index] {
        if (auto* dialog = self.Get()) dialog->HeroItemOnClick(index);
    });
}

// The pointer leads into heroDetials and is good only until rows are added or removed. A null
// result means that the index is out of range.
const Hero* ActionDialogScript::RowHero(int index) const {
    if (index < 0 || index >= static_cast<int>(heroDetials.size())) return nullptr;
    return &heroDetials[static_cast<size_t>(index)].hero;
}

void ActionDialogScript::HeroItemOnClick(int index) {
    MusicMgr::GetInstance().PlaySound("click");
    if (IsClosing() || !RowHero(index)) return;
    double now = engine::Engine::Get().Time();
    // A finished order can take its row off, and the next hero moves up to the same index, so the
    // second half of a double tap would order him. A tap on another index passes at once. An
    // ignored tap does not renew the time, so steady tapping is not blocked for good.
    if (index == lastTapIndex_ && now - lastTapTime_ < kDoubleTapSeconds) return;
    lastTapIndex_ = index;
    lastTapTime_ = now;
    if (const Code* code = FindCode(ActionType); code && code->tap) code->tap(*this, index);
}

// Called both by the event and by Report. It matches by id, since the sender's copy may differ in
// other fields, and does nothing when the hero is not listed.
void ActionDialogScript::RemoveHero(const Hero& hero) {
    for (size_t i = 0; i < heroDetials.size(); ++i)
        if (heroDetials[i].hero.id == hero.id) {
            heroDetials.erase(heroDetials.begin() + static_cast<long>(i));
            RefreshData(static_cast<int>(i));
            return;
        }
}

// Call this after each change to heroDetials with the first index that changed; earlier rows keep
// their places and need no redraw.
void ActionDialogScript::RefreshData(int index) {
    Count = static_cast<int>(heroDetials.size());
    if (engine::RecyclingList* list = Scroll.Get()) list->RedrawFrom(index, Count);
    ShowEmpty();
}

void ActionDialogScript::Report(const commands::CommandResult& result, int index, bool removeRow) {
    if (result.done() && removeRow)
        if (const Hero* h = RowHero(index)) RemoveHero(Hero(*h));
    // summary_ holds a value only while AllHeroes runs, so a single order goes straight to the
    // last line.
    if (summary_ && (result.tip || result.refused())) {
        // One summary at the end instead of a tip for each hero; refusals still say why.
        commands::AddToSummary(*summary_, result);
        commands::CommandResult quiet = result;
        // A finished order loses just its text and tip, and the rest of the result is still passed
        // on to be shown. A refusal keeps its text.
        if (result.done()) quiet.text.clear(), quiet.textKey.clear(), quiet.tip = false;
        return commands::ShowCommandResult(quiet);
    }
    commands::ShowCommandResult(result);
}

// Gives the id list that belongs to the current code, or null when the code has no choice.
// ShowChosen and TakeBackLast use that null to do nothing.
std::vector<int>* ActionDialogScript::ChosenIds() {
    if (ActionType == 17) return &TaskMgr::GetInstance().battleData.attHeroId;
    if (ActionType == 114) return &battleHeroIds;
    return nullptr;
}

void ActionDialogScript::LayoutChoice() {
    const bool choosing = ActionType == 17 || ActionType == 114;
    const bool defence = ActionType == 114;
    if (engine::GameObject* bar = ControlObject("ChosenBar")) bar->SetActive(choosing);
    if (engine::GameObject* force = ControlObject("ForceText")) {
        force->SetActive(defence);
        if (defence)
            SetText("ForceText", commands::AttackersText(
                                     commands::HeroesOf(*dataService, battleData.attHeroId)));
    }
    // The list makes room for them.
    auto* scroll = GetControl<engine::ScrollView>("Scroll");
    if (!scroll) return;
    engine::RectTransform& r = scroll->Owner()->Rect();
    // The template's place is kept on the first call only. Later calls would read the values set
    // below, and the list could not return to its full height for a code without a choice.
    if (!scrollRectKept_) {
        scrollRectKept_ = true;
        scrollPos_ = r.anchoredPosition;
        scrollSize_ = r.sizeDelta;
    }
    float top = defence ? 400.0f : scrollPos_.y;  // below the attacking force's lines
    // Sizes come from the two edges. Code 114 runs from 400 to 1436, a height of 1036; code 17
    // keeps the template's top, and other codes get back exactly the kept size.
    float bottom = choosing ? 1436.0f : scrollPos_.y + scrollSize_.y;
    r.anchoredPosition = {scrollPos_.x, top};
    r.sizeDelta = {scrollSize_.x, bottom - top};
    ShowChosen();
}

void ActionDialogScript::ShowChosen() {
    if (!ChosenIds()) return;
    std::vector<std::string> names;
    for (const Chosen& c : chosen_) names.push_back(c.row.hero.name.value_or(""));
    SetText("ChosenText", commands::ChosenText(names, commands::kMaxBattleHeroes));
}

// Copies the row and its place, so it has to be called while the hero is still at that index,
// before the row is removed.
void ActionDialogScript::NoteChosen(int index) {
    if (RowHero(index)) chosen_.push_back({heroDetials[static_cast<size_t>(index)], index});
}

// Undoes picks in reverse order, so each remembered index fits the list as it was. From A B C D,
// picking index 1 twice takes B, then C; undoing puts C back at 1, then B at 1, and the order is A
// B C D again.
void ActionDialogScript::TakeBackLast() {
    std::vector<int>* ids = ChosenIds();
    if (!ids || chosen_.empty() || IsClosing()) return;
    Chosen last = chosen_.back();
    chosen_.pop_back();
    ids->erase(std::remove(ids->begin(), ids->end(), last.row.hero.id), ids->end());
    // The list may have become shorter since the pick, by the remove event for example. A
    // remembered index of 5 with 3 rows left becomes 3, the end of the list.
    int at = std::clamp(last.index, 0, static_cast<int>(heroDetials.size()));
    heroDetials.insert(heroDetials.begin() + at, last.row);
    RefreshData(at);
    ShowChosen();
}

void ActionDialogScript::OnClick(const std::string& btnName) {
    // OKOnClick plays the click itself, so no sound is played here.
    if (btnName == "OKButton") return OKOnClick();
    if (btnName == "UndoButton") {
        MusicMgr::GetInstance().PlaySound("click");
        return TakeBackLast();
    }
    if (btnName == "CloseButton") {
        MusicMgr::GetInstance().PlaySound("click");
        Close();
    }
}

void ActionDialogScript::OKOnClick() {
    MusicMgr::GetInstance().PlaySound("click");
    if (IsClosing()) return;
    if (const Code* code = FindCode(ActionType); code && code->ok) code->ok(*this);
}

void ActionDialogScript::StartAllHeroes(Tap tap, std::function<std::string(const City&)> stop) {
    // One order for everyone at a time: a second OK while it runs would send them twice.
    if (allHeroesRunning_) return;
    // Set before the coroutine starts and cleared near its end, so the guard also holds during the
    // waits between heroes.
    allHeroesRunning_ = true;
    StartCoroutine(AllHeroes(std::move(tap), std::move(stop)));
}

// Both functions are taken by value, so they live in the coroutine's frame across the waits. The
// optional stop looks at the city and returns the key of a text to show, or an empty key to go on.
engine::Routine ActionDialogScript::AllHeroes(Tap tap,
                                              std::function<std::string(const City&)> stop) {
    // The heroes listed now, last row first. Each is found again by id at his turn, so a row
    // the player took off meanwhile is skipped and none is ordered twice.
    std::vector<int> ids;
    for (auto it = heroDetials.rbegin(); it != heroDetials.rend(); ++it) ids.push_back(it->hero.id);
    if (ids.empty()) ToastMgr::GetInstance().ShowToast(T("str141"));  // nobody left to order
    // The city as it was before the first order; the summary's gains are worked out against it.
    std::optional<City> before = dataService->GetCityDetial(cityId);
    // From here on Report collects results instead of showing a tip for each.
    summary_ = commands::AllHeroesSummary{};
    for (int id : ids) {
        int index = -1;
        // Indexes shift as orders take rows off, so the place is looked up afresh for each hero.
        for (size_t i = 0; i < heroDetials.size(); ++i)
            if (heroDetials[i].hero.id == id) index = static_cast<int>(i);
        if (index < 0) continue;
        if (stop) {
            // Read again for each hero, because the orders before him may have changed the city.
            auto city = dataService->GetCityDetial(cityId);
            if (!city) break;
            std::string key = stop(*city);
            if (!key.empty()) {
                ToastMgr::GetInstance().ShowToast(T(key));
                // Leaves only the loop: the heroes already ordered still get their summary below.
                break;
            }
        }
        // Calls the handler directly, without the click sound and the double tap check of
        // HeroItemOnClick.
        tap(*this, index);
        co_await engine::Seconds(kAllHeroesStep);
    }
    // The summary is taken out and the flag cleared before the early return below. Otherwise a run
    // with no results would leave Report collecting and OK blocked.
    commands::AllHeroesSummary summary = std::move(*summary_);
    summary_.reset();
    allHeroesRunning_ = false;
    std::optional<City> after = dataService->GetCityDetial(cityId);
    if (summary.heroes.empty()) co_return;
    // The changes need both readings; if either is missing, the summary goes out without them.
    if (before && after) summary.city = commands::CityDeltas(ActionType, *before, *after);
    const Code* code = FindCode(ActionType);
    lastSummary_ = commands::SummaryText(T(code ? code->titleKey : ""), summary);
    ToastMgr::GetInstance().ShowTipFace(std::nullopt, "", lastSummary_, nullptr);
}

void ActionDialogScript::OnHandActionDrop() {
    // No stop condition, so each hero still listed gets his turn.
    StartAllHeroes(TapOf<&A::ActionDrop>(), nullptr);
}

void ActionDialogScript::BattleOK() {
    // The ids were gathered by the taps; with none picked, the dialog stays open and only a toast
    // appears.
    if (TaskMgr::GetInstance().battleData.attHeroId.empty()) {
        ToastMgr::GetInstance().ShowToast(T("str212"));
        return;
    }
    // Copied so that the callback captures a plain number and does not depend on this dialog.
    int city = cityId;
    commands::ShowOrderPanel("ChangeDialog", [city](DialogScript* change) {
        SetPanelParam(*change, "type", 104);
        change->initData(city);
    });
}
