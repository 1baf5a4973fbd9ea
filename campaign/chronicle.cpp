/*
 * Moves waiting messages into the chronicle, and separately ranks the kingdoms on the map. The
 * bulk move just repeats the single move until it finds nothing pending. The ranking counts cities
 * first, because only a kingdom with a city gets an entry for its heroes to add to.
 */
#include "campaign/chronicle.h"

#include <algorithm>
#include <map>

#include "framework/localization_manager.h"

std::optional<MessageTask> MovePendingMessageToChronicle(DataService& store) {
    db::Transaction tx(store.Db());
    auto pending = store.GetMessageTask();
    if (!pending) return std::nullopt;
    Message m;
    m.heroid = pending->heroid;
    m.data = pending->data;
    // Without a campaign row the entry is still stored, with its date left unset.
    if (auto king = store.GetKing())
        m.date = LocalizationManager::GetInstance().Format(
            "yearMonth", {std::to_string(king->year), std::to_string(king->month)});
    if (auto hero = store.GetHero(pending->heroid)) m.name = hero->name;
    store.AddMessage(m);
    // This deletion is also what lets the loop in MoveAllPendingMessagesToChronicle reach its end.
    store.DeleteMessageTask(*pending);
    tx.Commit();
    return pending;
}

std::vector<MessageTask> MoveAllPendingMessagesToChronicle(DataService& store) {
    std::vector<MessageTask> moved;
    db::Transaction tx(store.Db());
    while (auto message = MovePendingMessageToChronicle(store)) moved.push_back(*message);
    tx.Commit();
    return moved;
}

std::vector<KingdomStanding> Standings(DataService& store) {
    std::map<int, KingdomStanding> byCountry;
    for (const auto& c : store.GetCity()) {
        if (c.country == 0) continue;
        auto& k = byCountry[c.country];
        k.country = c.country;
        k.cities += 1;
    }
    for (const auto& h : store.GetHeros()) {
        auto it = byCountry.find(h.country);
        // Uses find, not [], so a hero whose kingdom holds no city cannot add a cityless entry.
        if (it == byCountry.end() || h.capture != 0) continue;
        it->second.heroes += 1;
        it->second.soldiers += h.soldiers;
        // If several free heroes are marked leader, the first one read is kept.
        if (h.leader == 1 && it->second.rulerId == 0) {
            it->second.rulerId = h.id;
            it->second.ruler = h.name.value_or("");
        }
    }
    std::vector<KingdomStanding> out;
    out.reserve(byCountry.size());
    for (auto& [country, k] : byCountry) out.push_back(k);
    // The map yields ascending kingdom numbers and the stable sort keeps that order on ties:
    // kingdoms 2, 5 and 7 with 3, 3 and 4 cities come out as 7, 2, 5.
    std::stable_sort(
        out.begin(), out.end(),
        [](const KingdomStanding& a, const KingdomStanding& b) { return a.cities > b.cities; });
    return out;
}
