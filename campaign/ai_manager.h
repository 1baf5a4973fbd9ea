#pragma once
// The monthly turn: captives, the player's governors, deferred actions, the computer kingdoms,
// calendar, harvest and taxes, population, upkeep and calamities, and the heroes' refresh.
//
// Every step reads what it needs from the store and writes its changes back before the next step.
// A whole DoRun is one write transaction: a month that fails (or whose process dies) part-way
// leaves the campaign exactly as it was before the month, and DoRun throws.

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "data/data_service.h"
#include "data/records.h"
#include "framework/random.h"

class AIManager {
  public:
    // The program's store and this thread's random source.
    AIManager();
    AIManager(DataService& store, Rng& rng);

    // One month. Throws (after rolling the month back) when the store fails or there is no
    // running campaign.
    void DoRun();

    // The steps of DoRun, in its order.
    void CaptureAction();
    void Chief();
    void DoActionTask();
    void ComputerStatic();
    void UpdateDate();
    void AddFood();
    void AddMoney();
    void AddPopulation();
    void UpdateCity();
    void UpdateHeroAction();
    // exp + draw(10); past 100 exp restarts at 0 and lv rises (at most 20). Writes the hero.
    Hero AddExp(Hero hero);

    // One computer city's course. The city object is shared by the course's steps (and by
    // Search), so each step sees what the one before it did.
    void ComputerTacticInterior(City& city);
    void ComputerTacticHarmonize(City& city);
    void ComputerTacticDiplomatism(City& city);
    void ComputerTacticArmament(City& city);
    // The neighbour to attack: the first unowned one, else the enemy one whose heroes lead the
    // fewest soldiers (the earlier on a tie); nothing when every neighbour is the city's own.
    std::optional<City> GetEnemyCity(const City& myCity);

    // One search by `hero` in `city`; with addMessage (the player's search) the outcome becomes
    // a pending message, without it (a computer kingdom) found equipment is worn at once.
    void Search(City& city, Hero& hero, bool addMessage);

    // A pending message; one with a non-zero type is dropped when the hero already has one of
    // that type waiting.
    void AddMessage(int heroId, int type, const std::string& content);
    // A chronicle entry dated with the current month.
    void AddMessage(int heroId, const std::string& data);

    // Called at "before-transaction", after each step with the step's name ("CaptureAction",
    // ..., "UpdateHeroAction") and at "after-commit" (tests stop a month there).
    void SetProbe(std::function<void(const char* point)> probe) { probe_ = std::move(probe); }

  private:
    King CurrentKing();
    static std::string Text(const char* key);
    void Probe(const char* point);
    // Runs one step of DoRun, then calls the probe with its name.
    void Step(const char* name, void (AIManager::*step)());

    // Reads a scheme's payload, deletes its task and reads our hero and the target.
    std::pair<std::optional<Hero>, std::optional<Hero>> TakeScheme(const ActionTask& task);
    // The tests shared by the player's schemes and the computer's diplomacy.
    bool DiscordTests(const Hero& ours, const Hero& target);
    bool SolicitTests(const Hero& ours, const Hero& target);
    bool InciteTests(const Hero& ours, const Hero& target);
    // The target rebels and founds a kingdom; false (nothing written) when a ruler stands in the
    // target's city.
    bool FoundKingdom(Hero& target);
    int NewKingdomNumber();
    // After the defeated kingdom's ruler was taken over: the first of its cities with an
    // available hero gives the successor; cities passed over are released.
    void FindSuccessor(int country);

    // The parts of ComputerTacticArmament. AttackPlayer is false when the city's armament ends
    // for the month; Conquer is false when the attack is not made.
    void Levy(City& city, const Hero& hero);
    void Occupy(City& target, Hero& hero, const char* key);
    bool AttackPlayer(City& city, Hero& hero, City& target);
    bool Conquer(City& city, Hero& hero, City& target);

    void Plunder(const ActionTask& task);
    void SearchTask(const ActionTask& task);
    void Discord(const ActionTask& task);
    void Solicit(const ActionTask& task);
    void Incite(const ActionTask& task);
    void Capitulate(const ActionTask& task);
    void Persuade(const ActionTask& task);
    void TransportGoods(const ActionTask& task);

    DataService& store_;
    Rng& rng_;
    std::function<void(const char*)> probe_;
    // ComputerStatic keeps the last valid thresholds for a ruler of unknown character.
    int interiorThreshold_ = 0;
    int diplomacyThreshold_ = 0;
    std::optional<King> stepKing_;  // the campaign row while ComputerStatic runs
};
