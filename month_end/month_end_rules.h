#pragma once
// The rules of the month's end, apart from the screens that show them: what is pending and in
// which order (the loss of the player's ruler, his own marches, the pending messages, the computer
// kingdoms' attacks, unification), and what each step writes. Every function re-reads the store.
// The map screen's chain (GamePanel) and `tavrosk sim --player` both run on these.

#include <optional>
#include <string>
#include <vector>

#include "data/battle_data.h"
#include "data/data_service.h"
#include "data/records.h"

namespace month_end {

constexpr int kMaxDefenders = 10;

// The player's ruler was captured (the first task of type 115).
struct RulerLoss {
    ActionTask task;
    Hero ruler;           // as the task carries him
    bool successorsLeft;  // his kingdom still has heroes who are not captive
    std::string tip;      // the ruler's name + "str158", or "str157" when the campaign is lost
};
std::optional<RulerLoss> PendingRulerLoss(DataService& store);

// One of the player's marches (tasks of type 3), after the ones dropped on the way.
struct March {
    enum Kind { Battle, TakenWithoutBattle } kind = Battle;
    ActionTask task;  // for a battle: its data carries the defenders and their food
    BattleData battle;
    std::string tip;     // "str156" + target, or "marchTaken" around the target
    int sourceCity = 0;  // the city the map shows after a city fell without a battle
};
// Drops marches on cities the player already holds (their food goes back to the source), then
// prepares the next one: its defenders (the target's available heroes, best-manned first, at
// most 10) and their food go into the task; a city with no owner or no defender is taken at once.
// A battle already prepared (its defenders in the task), left at its tip or part-way, resumes
// as its task holds it.
// Nothing when no march is pending.
std::optional<March> NextMarch(DataService& store);

// One computer attack on the player (tasks of type 114).
struct Defence {
    ActionTask task;
    BattleData battle;
    std::string tip;  // "str159", the city as "quotedName", "attackedBy", the source, "str160"
    bool NeedsDefenders() const { return battle.deffHeroId.empty(); }
};
// Drops attacks on cities the player no longer holds (their food goes back to the source) and
// returns the next one, or nothing.
std::optional<Defence> NextDefence(DataService& store);
// Whom the defence choice lists: every hero in the city who serves a kingdom and is free.
std::vector<Hero> DefenderChoiceList(DataService& store, int cityId);
// The player who gives no orders (a build without the hero action dialog, `tavrosk sim`): the
// first ten heroes the defence choice lists defend; false when the city has nobody.
bool ChooseFirstDefenders(DataService& store, Defence& defence);
// And the first hero the ruler choice lists succeeds a captured ruler; false when none is left.
std::optional<Hero> ChooseFirstSuccessor(DataService& store, const ActionTask& task);

// The unification ending is due: the player owns every city and has not chosen to play on.
bool UnificationDue(DataService& store);

// The heroes of the player's kingdom in his cities who can still act this month (free, not
// captive), best-known order of the store: the end-of-month confirmation reminds of them.
struct HeroesYetToAct {
    int count = 0;
    std::vector<std::string> firstNames;  // at most `kReminderNames`
};
constexpr int kReminderNames = 3;
HeroesYetToAct HeroesNotActed(DataService& store);
// The reminder line ("idleheroes" with the count and the first names), or "" when every hero
// has acted.
std::string ReminderLine(const HeroesYetToAct& idle, const std::string& pattern);

// The ruler's names the loading dialog shows while the month runs.
std::vector<std::string> RulerNames(DataService& store);

}  // namespace month_end
