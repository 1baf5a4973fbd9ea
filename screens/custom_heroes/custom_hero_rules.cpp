/*
 * Works out keyboard pages, name edits, portraits, soldier limits and toggle choices in free
 * functions that keep no state between calls. The creation dialog gathers a Draft with their help,
 * and AddHero checks it, turns it into a HeroCustom and passes that to the store.
 */
#include "screens/custom_heroes/custom_hero_rules.h"

#include <algorithm>

#include "data/data_service.h"
#include "framework/localization_manager.h"
#include "screens/start/characters.h"

namespace custom_heroes {

std::vector<std::string> PageCharacters(int page) {
    int number = (page >= 1 && page <= 5) ? page + 1 : 1;
    return characters::Split(
        LocalizationManager::GetInstance().Text("name" + std::to_string(number)));
}

int NextPage(int point) {
    return point + 1 > 5 ? 0 : point + 1;
}

std::string TypeKey(const std::string& name, const std::string& key) {
    // The limit counts characters, not bytes: at four the key still fits and makes five, at five
    // the name comes back unchanged.
    if (characters::Count(name) > static_cast<size_t>(kMaxNameLength - 1)) return name;
    return name + key;
}

std::string BackSpace(const std::string& name) {
    return characters::DropLast(name);
}

int RandomPortrait(Rng& rng) {
    // Range leaves out its upper end, so the + 1 lets the last portrait be drawn.
    return rng.Range(1, kMaxPortrait + 1);
}

int SoldierLimit(int strength, int wit) {
    // The floor of 0 matters only for negative input: strength -20 with wit 0 would give -100.
    return std::max(0, (strength + 10 * 1 + wit) * 10);
}

bool ApplyToggle(Draft& draft, const std::string& toggleName) {
    static const char* const kArms[] = {"Toggle1", "Toggle2", "Toggle3",
                                        "Toggle4", "Toggle5", "Toggle6"};
    for (int i = 0; i < 6; ++i)
        if (toggleName == kArms[i]) {
            draft.arm = i + 1;
            return true;
        }
    if (toggleName == "LeaderToggle1") {
        draft.leader = 0;
        return true;
    }
    if (toggleName == "LeaderToggle2") {
        draft.leader = 1;
        return true;
    }
    return false;
}

std::string ArmKey(int arm) {
    static const char* const kKeys[] = {"str28", "str29", "str30", "str31", "str32", "str33"};
    return (arm >= 1 && arm <= 6) ? kKeys[arm - 1] : "";
}

AddOutcome AddHero(DataService& store, const Draft& draft, Rng& rng) {
    // `done` stays false on the early returns, but toastKey is set on every path, so the caller
    // has a message to show in each case.
    AddOutcome out;
    if (draft.heroName.empty()) {
        out.toastKey = "str229";
        return out;
    }
    if (draft.leader == 1 &&
        store.GetCustomLeader().size() >= static_cast<size_t>(kMaxCustomRulers)) {
        out.toastKey = "str248";
        return out;
    }
    HeroCustom h;
    h.name = draft.heroName;
    h.imgid = draft.imageId;
    h.strength = draft.strength;
    h.wit = draft.wit;
    h.loyal = draft.loyal;
    h.ap = draft.ap;
    h.arm = draft.arm;
    h.leader = draft.leader;
    h.soldiers = draft.soloer;
    h.lv = 1;
    h.action = 1;
    h.charcter = rng.Range(0, 5);
    store.AddCustomHero(h);
    out.done = true;
    out.toastKey = "str227";
    out.hero = h;
    return out;
}

}  // namespace custom_heroes
