/*
 * Turns a decided battle into changes of cities, heroes and tasks, and into the message the player
 * reads. ApplyBattleOutcome opens a transaction and lets Outcome::Run load the two cities and pick
 * one of four methods by who defended and who won. Those methods edit the copies myCity_ and
 * oppCity_, write heroes and cities back through the store, and gather prisoners in out_ and
 * names_. The message is built after the captures because it lists them. Only the final Commit
 * makes the changes last, after the fallen kingdoms and a lost campaign have been dealt with.
 */
#include "battle/outcome.h"

#include <stdexcept>

#include "db/database.h"
#include "db/json_form.h"
#include "framework/localization_manager.h"

namespace battle_outcome {

namespace {
// An outcome line in the display language: the key's text with {0}, {1}, … replaced.
std::string Line(const char* key, const std::vector<std::string>& args) {
    return LocalizationManager::GetInstance().Format(key, args);
}
}  // namespace

// Only level 3 gives 1000 and level 2 gives 200; any other value, including the 1 that Run assumes
// without a campaign record, gives 160.
int ConquestBound(int model) {
    return model == 3 ? 1000 : model == 2 ? 200 : 160;
}

// Each name is quoted on its own and the joined run is put into one sentence, so two prisoners
// give two quoted names and a single ending. With no names the result is empty and the message's
// slot for it simply vanishes.
std::string CapturedPart(const std::vector<std::string>& names) {
    if (names.empty()) return "";
    std::string s;
    for (const auto& n : names) s += Line("quotedName", {n});
    return Line("outcomeCaptured", {s});
}

}  // namespace battle_outcome

namespace {

using namespace battle_outcome;

// Holds references to everything it is given, so it must not outlive the call that builds it. One
// object serves one Run, since out_ and names_ are never reset.
class Outcome {
  public:
    Outcome(DataService& store, Rng& rng, const ActionTask& task, const BattleData& battle,
            const BattleEndState& end)
        : store_(store), rng_(rng), task_(task), battle_(battle), end_(end) {}

    BattleOutcome Run() {
        std::optional<King> king = store_.GetKing();
        model_ = king ? king->model : 1;
        // "My" is always the player's side: his city is the defending one in a defence and the
        // attacking one otherwise.
        int myId = battle_.deffBattle ? battle_.deffCityId : battle_.attCityId;
        int oppId = battle_.deffBattle ? battle_.attCityId : battle_.deffCityId;
        auto my = store_.GetCityDetial(myId);
        auto opp = store_.GetCityDetial(oppId);
        // Checked before anything is written. If the player's city was found, the missing one must
        // be the opponent's; if both are missing, the player's is named.
        if (!my || !opp)
            throw std::runtime_error("battle outcome: city " + std::to_string(my ? oppId : myId) +
                                     " is missing");
        myCity_ = *my;
        oppCity_ = *opp;
        out_.myCityId = myId;
        out_.oppCityId = oppId;
        out_.refreshCityId = myId;
        if (battle_.deffBattle)
            end_.playerWon ? DeffGameWin() : DeffGameOver();
        else
            end_.playerWon ? AttGameWin() : AttGameOver();
        // Every branch comes through here, so the battle's task goes even when the realm has
        // fallen.
        store_.DeleteActionTask(task_);
        return out_;
    }

  private:
    // Sides are numbered 1 and 2, so 3 - 1 = 2 and 3 - 2 = 1.
    int OppType() const { return 3 - end_.myType; }
    // A hero is taken only when the draw is above his strength: at strength 95 a draw of 96 takes
    // him and a draw of 95 lets him go. Each call uses up one random number, so callers test their
    // other conditions first.
    bool Captured(const Hero& h, int bound) { return h.strength < rng_.Next(bound); }
    std::string Name(const Hero& h) const { return h.name.value_or(""); }
    // Keeps the ids and the names in step, so the message lists the prisoners in the same order as
    // out_.captured.
    void Collect(const Hero& h) {
        out_.captured.push_back(h.id);
        names_.push_back(Name(h));
    }
    std::string CapturedText() const { return CapturedPart(names_); }

    // The first city of `country` other than `except`, in store order; none when `except` is the
    // kingdom's last.
    std::optional<City> Refuge(int country, int except) {
        for (const City& c : store_.GetCity(country))
            if (c.id != except) return c;
        return std::nullopt;
    }
    // Stations the winners in the city they took. A piece whose hero has no record is skipped.
    void MoveLiving(const std::vector<Piece>& pieces, int cityId) {
        for (const Piece& p : pieces)
            if (auto h = store_.GetHero(p.heroId)) {
                h->city = cityId;
                store_.UpdateHero(*h);
            }
    }
    // The player's destroyed pieces, drawn against 160; a captured ruler leaves a task of type
    // 115 carrying him, so that the map screen asks for a successor.
    void CapturePlayersDead(std::optional<int> prisonCity) {
        for (const Piece& p : end_.dead) {
            if (p.type != end_.myType) continue;
            auto h = store_.GetHero(p.heroId);
            // A missing hero is passed over before the draw and uses no random number.
            if (!h || !Captured(*h, kPlayerLoses)) continue;
            h->capture = 1;
            // Without a prison city the hero's own city is left as it was, which is what a lost
            // defence wants.
            if (prisonCity) h->city = *prisonCity;
            if (h->leader == 1) {
                h->leader = 0;
                ActionTask t;
                t.type = kRulerLostTask;
                // Serialised after capture, city and leader are set, so the task carries him as a
                // prisoner who no longer rules.
                t.data = db::ToJson(*h).dump();
                store_.AddTask(t);
                out_.rulerCaptured = true;
            }
            store_.UpdateHero(*h);
            Collect(*h);
        }
    }
    // The conquered city takes what both armies had left: with 300 in store, 40 and 25 left over
    // give 365. The attacker's home city gets nothing back and is not written.
    void ChangeHands() {
        oppCity_.country = myCity_.country;
        oppCity_.food += end_.myFood + end_.oppFood;
        store_.UpdateCity(oppCity_);
    }

    void AttGameWin() {
        out_.kind = OutcomeKind::AttGameWin;
        int bound = ConquestBound(model_);
        // Looked up before ChangeHands, while the city still counts as the enemy's. Whether a
        // refuge exists decides between the end of a kingdom and an orderly retreat.
        std::optional<City> refuge = Refuge(oppCity_.country, oppCity_.id);
        if (!refuge) {
            // The computer kingdom falls: its heroes are taken or set free where they stand.
            std::vector<Hero> heroes = store_.GetCityHero(oppCity_.id);
            for (Hero& h : heroes) {
                // Cleared for every hero before the draw, so neither a prisoner nor a freed hero
                // is still marked as ruler.
                h.leader = 0;
                if (Captured(h, bound)) {
                    h.capture = 1;
                    Collect(h);
                } else {
                    // Country 0 marks a hero who serves nobody; he keeps his city.
                    h.country = 0;
                    h.capture = 0;
                }
            }
            store_.UpDateHeros(heroes);
            ChangeHands();
            // Must come after the city's heroes were read above, or the player's own men would be
            // drawn for capture with them.
            MoveLiving(end_.myLiving, oppCity_.id);
            out_.message = Line("outcomeStormed", {oppCity_.name.value_or("")});
            return;
        }
        // Only destroyed enemy pieces risk capture here, against the fixed 200 and not the level's
        // bound. Heroes who were not destroyed leave with the rest below.
        for (const Piece& p : end_.dead) {
            if (p.type != OppType()) continue;
            auto h = store_.GetHero(p.heroId);
            if (!h) continue;
            if (h->leader == 1) {
                h->city = refuge->id;  // a ruler escapes
                store_.UpdateHero(*h);
            } else if (Captured(*h, kRefugeFalls)) {
                h->capture = 1;
                store_.UpdateHero(*h);
                Collect(*h);
            }
        }
        // Read after the captures are stored and before the winners move in, so that the
        // conquerors are not sent off to the enemy's refuge.
        std::vector<Hero> stay = store_.GetCityHero(oppCity_.id);
        for (Hero& h : stay) h.city = refuge->id;
        store_.UpDateHeros(stay);
        ChangeHands();
        MoveLiving(end_.myLiving, oppCity_.id);
        out_.message = Line("outcomeTaken", {oppCity_.name.value_or(""), CapturedText()});
    }

    void AttGameOver() {
        out_.kind = OutcomeKind::AttGameOver;
        // Prisoners are moved to the city they failed to take.
        CapturePlayersDead(oppCity_.id);
        out_.message = Line("outcomeLost", {CapturedText()});
        ReturnFood();
    }

    void DeffGameWin() {
        out_.kind = OutcomeKind::DeffGameWin;
        int bound = ConquestBound(model_);
        for (const Piece& p : end_.dead) {
            if (p.type != OppType()) continue;
            auto h = store_.GetHero(p.heroId);
            // The order of the tests matters: a ruler is let go before any draw, so he uses no
            // random number and can never be taken here.
            if (!h || h->leader == 1 || !Captured(*h, bound)) continue;
            h->capture = 1;
            h->city = myCity_.id;
            store_.UpdateHero(*h);
            Collect(*h);
        }
        out_.message = Line("outcomeWon", {CapturedText()});
        ReturnFood();
    }

    void DeffGameOver() {
        out_.kind = OutcomeKind::DeffGameOver;
        std::string city = myCity_.name.value_or("");
        std::optional<City> refuge = Refuge(myCity_.country, myCity_.id);
        // Nothing is captured, moved or handed over in this case. The flag makes
        // ApplyBattleOutcome delete the campaign record instead.
        if (!refuge) {
            out_.realmFallen = true;
            out_.message = Line("outcomeFallen", {city});
            return;
        }
        CapturePlayersDead(std::nullopt);  // prisoners stay in the lost city
        // Read before the attackers move in, or they would be sent to the player's refuge too.
        std::vector<Hero> stay = store_.GetCityHero(myCity_.id);
        for (Hero& h : stay) h.city = refuge->id;
        store_.UpDateHeros(stay);
        myCity_.country = oppCity_.country;
        // Unlike ChangeHands, the attacker's leftover food goes home to his own city, while the
        // defenders' leftover stays in the lost city and so passes to the new owner.
        oppCity_.food += end_.oppFood;
        myCity_.food += end_.myFood;
        store_.UpdateCity(oppCity_);
        store_.UpdateCity(myCity_);
        MoveLiving(end_.oppLiving, myCity_.id);
        // The lost city is no longer the player's, so the map has to show the refuge.
        out_.refreshCityId = refuge->id;
        out_.message = Line("outcomeRetreat", {city, refuge->name.value_or(""), CapturedText()});
    }

    // No city changes hands, so each side's leftover food goes back to the city it came from.
    void ReturnFood() {
        myCity_.food += end_.myFood;
        oppCity_.food += end_.oppFood;
        store_.UpdateCity(myCity_);
        store_.UpdateCity(oppCity_);
    }

    DataService& store_;
    Rng& rng_;
    const ActionTask& task_;
    const BattleData& battle_;
    const BattleEndState& end_;
    int model_ = 1;
    City myCity_, oppCity_;
    std::vector<std::string> names_;
    BattleOutcome out_;
};

}  // namespace

BattleOutcome ApplyBattleOutcome(DataService& store, Rng& rng, const ActionTask& task,
                                 const BattleData& battle, const BattleEndState& end) {
    // Opened before the first write. An exception from Run leaves without reaching Commit, so the
    // half-applied outcome is dropped.
    db::Transaction tx(store.Db());
    BattleOutcome out = Outcome(store, rng, task, battle, end).Run();
    // A computer kingdom that lost its last city or its ruler in this battle ends now, not at
    // the next month: none of its heroes goes on serving it. The player's own succession is the
    // screens' (a captured ruler leaves its task).
    if (std::optional<King> king = store.GetKing()) store.EndRulerlessKingdoms(king->country);
    // The player's realm has fallen: the campaign ends with the same commit, so a game closed
    // at the tip that says so does not come back to a map that still holds the lost city.
    if (out.realmFallen) EndLostCampaign(store);
    tx.Commit();
    return out;
}

void EndLostCampaign(DataService& store) {
    if (std::optional<King> king = store.GetKing()) store.DeleteKing(*king);
}

BattleEndState EndStateOf(const BattleEndResult& result) {
    BattleEndState end;
    end.playerWon = result.playerWon;
    end.myFood = result.myFood;
    end.oppFood = result.oppFood;
    end.myType = result.myType;
    end.myLiving = result.myPieceList;
    end.oppLiving = result.oppPieceList;
    // Both sides' dead share one list, which is why Outcome filters by piece type. Its order is
    // also the order of the capture draws.
    end.dead = result.diePieceList;
    return end;
}

BattleOutcome ApplyBattleOutcome(DataService& store, Rng& rng, const BattleEndResult& result) {
    // Kept in a local because Outcome holds a reference to it; a battle without a task gets a
    // default one.
    ActionTask task = result.actionTask.value_or(ActionTask{});
    return ApplyBattleOutcome(store, rng, task, result.battleData, EndStateOf(result));
}
