// The interior orders of the hero action dialog: each runs its rule (commands/rules/interior.h) for
// the row's hero and shows the result; the all-heroes forms run it for every listed hero in turn.

#include "commands/action_dialog.h"
#include "commands/rules/command_result.h"
#include "commands/rules/interior.h"
#include "data/data_service.h"
#include "framework/random.h"

namespace {

using A = ActionDialogScript;
using Rule = commands::CommandResult (*)(DataService&, Rng&, int, int);

// Runs a rule for the row's hero; a done order takes his row off.
void Run(A& dialog, int index, Rule rule) {
    const Hero* hero = dialog.RowHero(index);
    if (!hero) return;
    dialog.Report(rule(*dialog.dataService, Rng::ThisThread(), hero->id, dialog.cityId), index,
                  true);
}

std::function<std::string(const City&)> StopOf(int code) {
    return [code](const City& c) { return commands::AllHeroesStop(code, c); };
}

}  // namespace

void A::Reclaim(int index) {
    Run(*this, index, &commands::Reclaim);
}
void A::CanvassBusiness(int index) {
    Run(*this, index, &commands::CanvassBusiness);
}
void A::Tour(int index) {
    Run(*this, index, &commands::Tour);
}
void A::Govern(int index) {
    Run(*this, index, &commands::Govern);
}
void A::Search(int index) {
    Run(*this, index, &commands::Search);
}

void A::Plunder(int index) {
    const Hero* hero = RowHero(index);
    if (!hero) return;
    Report(commands::Plunder(*dataService, hero->id, cityId), index, true);
}

void A::Fete(int index) {
    const Hero* hero = RowHero(index);
    if (!hero) return;
    commands::CommandResult result = commands::Fete(*dataService, hero->id, cityId);
    // The feasted hero is not used up: the list is read again and he stays in it.
    if (result.done()) RefreshHero();
    Report(result, index, false);
}

void A::OnHandReclaim() {
    StartAllHeroes([](A& d, int i) { d.Reclaim(i); }, StopOf(0));
}
void A::OnHandCanvassBusiness() {
    StartAllHeroes([](A& d, int i) { d.CanvassBusiness(i); }, StopOf(1));
}
void A::OnHandTour() {
    StartAllHeroes([](A& d, int i) { d.Tour(i); }, StopOf(2));
}
void A::OnHandGovern() {
    StartAllHeroes([](A& d, int i) { d.Govern(i); }, StopOf(3));
}
void A::OnHandSearch() {
    StartAllHeroes([](A& d, int i) { d.Search(i); }, StopOf(4));
}
void A::OnHandPlunder() {
    StartAllHeroes([](A& d, int i) { d.Plunder(i); }, StopOf(8));
}
void A::OnHandFete() {
    StartAllHeroes([](A& d, int i) { d.Fete(i); }, StopOf(16));
}
