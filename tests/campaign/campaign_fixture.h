/*
 * Builds a fresh campaign database for each test and gives tests short ways to fill, read and edit
 * it. SetUp installs the texts, replaces the store and creates the king's record, so a test may
 * call it again to start over; ids handed out before that no longer apply. AddCity and AddHero
 * return the new row's id, which the row readers and editors take, and the pending messages show
 * what the campaign code reported.
 */
#pragma once
// A small campaign in memory: the player is kingdom 1; texts "strN" read "<N>" so that a test can
// see which key a message used; the named keys read as the shipped Simplified Chinese.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "campaign/ai_manager.h"
#include "db/table.h"
#include "framework/localization_manager.h"
#include "support/scripted_rng.h"
#include "support/test_db.h"

// A scripted source that also records the range of every draw, so a test can tell which branch
// asked for it.
class RecordingRng : public ScriptedRng {
  public:
    using ScriptedRng::ScriptedRng;
    int Next(int n) override {
        // Noted before the draw is served, so the entry at index i belongs to draw i.
        ranges.push_back(n);
        return ScriptedRng::Next(n);
    }
    std::vector<int> ranges;
};

inline std::string KeyTexts() {
    std::string text;
    for (int i = 1; i <= 248; ++i)
        text += "str" + std::to_string(i) + "=<" + std::to_string(i) + ">\n";
    for (const auto& [key, value] : LocalizationManager::Parse(testing_support::ShippedTexts(1))) {
        // Shipped texts under "str" plus digits are left out, or they would replace the "<N>"
        // markers made above.
        bool numbered = key.size() > 3 && key.rfind("str", 0) == 0 &&
                        key.find_first_not_of("0123456789", 3) == std::string::npos;
        if (!numbered) text += key + "=" + value + "\n";
    }
    return text;
}

class CampaignTest : public ::testing::Test {
  public:
    static constexpr int kPlayer = 1;

    void SetUp() override {
        LocalizationManager::UseText(1, KeyTexts());
        store = testing_support::MemoryStore();
        King king;
        king.id = 1;
        king.country = kPlayer;
        king.year = 180;
        king.month = 1;
        king.model = 2;
        store->CreateKingDB(king);
    }

    // Needs the record that SetUp creates. The model goes back to 2 unless it is passed.
    void SetDate(int year, int month, int model = 2) {
        King king = *store->GetKing();
        king.year = year;
        king.month = month;
        king.model = model;
        store->UpdateKing(king);
    }

    int AddCity(const std::string& name, int country, const std::string& round = "",
                const std::function<void(City&)>& tweak = {}) {
        City c = testing_support::MakeCity(name, country, round);
        // Runs before the insertion, so the id is not yet assigned here.
        if (tweak) tweak(c);
        db::Insert(store->Db(), c);
        return c.id;
    }

    int AddHero(const std::string& name, int country, int city, int strength = 50,
                const std::function<void(Hero&)>& tweak = {}) {
        Hero h = testing_support::MakeHero(name, country, city, strength);
        if (tweak) tweak(h);
        db::Insert(store->Db(), h);
        return h.id;
    }

    // The id must exist, as the result is dereferenced unchecked; HeroExists tests for a hero
    // first.
    City CityRow(int id) { return *store->GetCityDetial(id); }
    Hero HeroRow(int id) { return *store->GetHero(id); }
    bool HeroExists(int id) { return store->GetHero(id).has_value(); }

    template <class F>
    void EditCity(int id, F&& f) {
        // Works on a copy and writes the whole row back, so f must not store changes to the same
        // row itself.
        City c = CityRow(id);
        f(c);
        store->UpdateCity(c);
    }
    template <class F>
    void EditHero(int id, F&& f) {
        Hero h = HeroRow(id);
        f(h);
        store->UpdateHero(h);
    }

    std::vector<MessageTask> Pending() { return db::Query<MessageTask>(store->Db()).ToList(); }
    std::vector<std::string> PendingTexts() {
        std::vector<std::string> out;
        for (const auto& m : Pending()) out.push_back(m.data.value_or(""));
        return out;
    }

    std::unique_ptr<DataService> store;
};
