// The month's report against the monthly turn's own rules: what the report says the month
// brought is what the rules give for the same city, and what the store shows afterwards.
#include "month_end/month_report.h"

#include <algorithm>
#include <functional>

#include "campaign_fixture.h"
#include "commands/rules/transfer_rules.h"

namespace {

using month_end::MonthReport;
using month_end::MonthReportRecorder;

class MonthReportTest : public CampaignTest {
  public:
    // A month run as the map screen runs it: the orders confirmed, the turn with the recorder
    // as its probe, the report at the end.
    MonthReport RunMonth(Rng& rng, const std::function<void()>& afterTurn = {}) {
        MonthReportRecorder recorder;
        recorder.MonthStarted(*store);
        if (orders) orders();
        recorder.OrdersGiven(*store);
        AIManager ai(*store, rng);
        ai.SetProbe([&](const char* point) { recorder.TurnProbe(*store, point); });
        ai.DoRun();
        if (afterTurn) afterTurn();
        return recorder.Finish(*store);
    }
    std::function<void()> orders;
};

struct EconomyCase {
    const char* what;
    int fromMonth;
    int status;  // the city's calamity before the month
    int food;
    int citySoldiers, heroSoldiers;
};

// One city of the player (farming 400, business 600, safe): harvest, taxes and upkeep as the
// rules give them, and the store's own change of food and money.
TEST_F(MonthReportTest, HarvestTaxesAndUpkeepAreTheRulesNumbers) {
    const EconomyCase cases[] = {
        {"June: harvest and taxes", 5, 0, 1000, 5000, 2600},
        {"October: harvest only", 9, 0, 1000, 5000, 0},
        {"March: taxes only", 2, 0, 1000, 100, 2400},
        {"a quiet month", 1, 0, 1000, 5000, 0},
        {"a flooded city harvests and trades less", 5, 3, 5000, 1000, 1000},
        {"a granary that cannot feed the troops", 1, 0, 40, 5000, 0},
    };
    for (const EconomyCase& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        SetDate(180, c.fromMonth);
        int city = AddCity("Home", kPlayer, "", [&](City& x) {
            x.farming = 400;
            x.business = 600;
            x.safeguard = 100;
            x.loyal = 100;
            x.food = c.food;
            x.money = 1000;
            x.status = c.status;
            x.soldiers = c.citySoldiers;
        });
        AddHero("关羽", kPlayer, city, 90, [&](Hero& h) { h.soldiers = c.heroSoldiers; });
        City before = CityRow(city);
        int month = c.fromMonth + 1;
        bool troubled = c.status != 0;
        long long harvest = (month == 6 || month == 10) ? (troubled ? 400 / 8 : 400 / 4) : 0;
        long long taxes = month % 3 == 0 ? (troubled ? 600 / 4 : 600 / 2) : 0;
        long long need = (c.citySoldiers + c.heroSoldiers) / 50;
        long long foodAtUpkeep = c.food + harvest;
        long long upkeep = foodAtUpkeep > need ? need : foodAtUpkeep;

        ScriptedRng rng;
        rng.SetFallback(1000);  // every draw at the top of its range: no new calamity
        MonthReport r = RunMonth(rng);
        City after = CityRow(city);
        EXPECT_EQ(r.harvest, harvest);
        EXPECT_EQ(r.taxes, taxes);
        EXPECT_EQ(r.upkeep, upkeep);
        if (!troubled) {
            EXPECT_EQ(after.food - before.food, harvest - upkeep) << "the store agrees";
            EXPECT_EQ(after.money - before.money, taxes);
        }
        EXPECT_EQ(r.food, after.food);
        EXPECT_EQ(r.money, after.money);
        EXPECT_EQ(r.foodChange, after.food - before.food);
        if (foodAtUpkeep <= need) {
            ASSERT_EQ(r.calamities.size(), 1u) << "famine";
            EXPECT_EQ(r.calamities[0].after, 1);
            EXPECT_EQ(r.calamities[0].city, "Home");
        }
    }
}

struct LossCase {
    const char* what;
    int status;  // the city's calamity before the month
    int food, safeguard;
    int citySoldiers, heroSoldiers;
    // What the rules take this month, from the garrison, the hero's troops and the population
    // (the population as it stands after the month's growth): a k-th each time, 2 for half.
    std::vector<int> garrisonCuts, heroCuts, populationCuts;
    int after;  // the city's calamity after the month
};

// The soldiers and people a calamity takes are reported by city, whether it began this month or
// goes on; one that ends takes nobody.
TEST_F(MonthReportTest, CalamitiesTellThePeopleTheyTook) {
    const LossCase cases[] = {
        // The upkeep halves garrison and troops and takes a quarter of the people; the famine
        // then takes its first month's share of the garrison and the people.
        {"a famine begins", 0, 40, 100, 5000, 2600, {2, 2}, {2}, {4, 4}, 1},
        {"a famine goes on with an empty granary", 1, 0, 100, 5000, 2600, {2, 2}, {2}, {4, 4}, 1},
        {"a plague goes on under no public order", 2, 100000, 0, 4000, 1000, {4}, {}, {4}, 2},
        {"a plague ends and takes nobody", 2, 100000, 100, 4000, 1000, {}, {}, {}, 0},
    };
    auto cut = [](long long v, const std::vector<int>& ks) {
        for (int k : ks) v = k == 2 ? v / 2 : v - v / k;
        return v;
    };
    for (const LossCase& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        SetDate(180, 1);  // February: no harvest, no taxes
        int city = AddCity("Home", kPlayer, "", [&](City& x) {
            x.farming = 0;
            x.food = c.food;
            x.safeguard = c.safeguard;
            x.loyal = 100;
            x.status = c.status;
            x.soldiers = c.citySoldiers;
        });
        int hero =
            AddHero("关羽", kPlayer, city, 90, [&](Hero& h) { h.soldiers = c.heroSoldiers; });
        ScriptedRng rng;
        rng.SetFallback(1000);  // the top of every range: no new calamity, the public order holds
        MonthReportRecorder recorder;
        recorder.MonthStarted(*store);
        recorder.OrdersGiven(*store);
        long long grown = 0;  // the people before the calamities
        AIManager ai(*store, rng);
        ai.SetProbe([&](const char* point) {
            recorder.TurnProbe(*store, point);
            if (std::string(point) == "AddPopulation") grown = CityRow(city).population;
        });
        ai.DoRun();
        MonthReport r = recorder.Finish(*store);

        long long soldiersLost = c.citySoldiers - cut(c.citySoldiers, c.garrisonCuts) +
                                 c.heroSoldiers - cut(c.heroSoldiers, c.heroCuts);
        long long peopleLost = grown - cut(grown, c.populationCuts);
        EXPECT_EQ(CityRow(city).soldiers + HeroRow(hero).soldiers,
                  c.citySoldiers + c.heroSoldiers - soldiersLost)
            << "the store agrees";
        EXPECT_EQ(CityRow(city).population, grown - peopleLost) << "the store agrees";
        ASSERT_EQ(r.calamities.size(), 1u);
        const month_end::CityStatusChange& change = r.calamities[0];
        EXPECT_EQ(change.city, "Home");
        EXPECT_EQ(change.before, c.status);
        EXPECT_EQ(change.after, c.after);
        EXPECT_EQ(change.soldiersLost, soldiersLost);
        EXPECT_EQ(change.populationLost, peopleLost);

        const LocalizationManager& t = LocalizationManager::GetInstance();
        auto lines = month_end::ReportLines(r, 180, 2);
        auto has = [&lines](const std::string& s) {
            return std::find(lines.begin(), lines.end(), s) != lines.end();
        };
        const std::string calamity =
            t.Text("calamity" + std::to_string(c.after ? c.after : c.status));
        if (soldiersLost + peopleLost > 0)
            EXPECT_TRUE(has(t.Format("reportCalamityLosses",
                                     {"Home", calamity, "-" + std::to_string(soldiersLost),
                                      "-" + std::to_string(peopleLost)})));
        else
            EXPECT_TRUE(has(t.Format("reportRecovered", {"Home", calamity})));
    }
}

// The governors' work as the store shows it, and the soldiers the player's orders raised.
TEST_F(MonthReportTest, GovernorsAndOrders) {
    SetDate(180, 1);
    int city = AddCity("Home", kPlayer, "", [](City& x) {
        x.farming = 100;
        x.maxFarming = 1000;
        x.business = 100;
        x.maxBusiness = 1000;
        x.loyal = 10;
        x.safeguard = 100;
        x.money = 2000;
        x.food = 5000;
    });
    int governor = AddHero("荀彧", kPlayer, city, 60, [](Hero& h) {
        h.wit = 95;
        h.loyal = 100;
        h.action = 1;
        h.ap = 100;
    });
    City c = CityRow(city);
    c.chief = governor;
    store->UpdateCity(c);
    orders = [&] {  // conscription: 700 more soldiers and 70 money
        City x = CityRow(city);
        x.soldiers += 700;
        x.money -= 70;
        store->UpdateCity(x);
    };
    City before = CityRow(city);
    Hero governorBefore = HeroRow(governor);
    City afterChief;
    ScriptedRng rng;
    rng.SetFallback(1000);
    MonthReportRecorder recorder;
    recorder.MonthStarted(*store);
    orders();
    recorder.OrdersGiven(*store);
    City ordered = CityRow(city);
    AIManager ai(*store, rng);
    ai.SetProbe([&](const char* point) {
        recorder.TurnProbe(*store, point);
        if (std::string(point) == "Chief") afterChief = CityRow(city);
    });
    ai.DoRun();
    MonthReport r = recorder.Finish(*store);
    EXPECT_EQ(r.soldiersRaised, 700);
    EXPECT_EQ(r.ordersMoney, -70);
    EXPECT_EQ(r.governedCities, 1);
    EXPECT_GT(r.farmingGained, 0);
    EXPECT_EQ(r.farmingGained, afterChief.farming - ordered.farming);
    EXPECT_EQ(r.businessGained, afterChief.business - ordered.business);
    EXPECT_EQ(r.loyaltyGained, afterChief.loyal - ordered.loyal);
    EXPECT_EQ(r.governorsMoney, ordered.money - afterChief.money);
    EXPECT_EQ(r.soldiersChange, CityRow(city).soldiers + HeroRow(governor).soldiers -
                                    before.soldiers - governorBefore.soldiers);
}

// A convoy between two of the player's cities moves his goods and spends none of them: the
// orders' line shows nothing for it, and the month's change is the store's own.
TEST_F(MonthReportTest, AConvoySpendsNothing) {
    SetDate(180, 1);
    auto rich = [](City& x) {
        x.money = 2000;
        x.food = 5000;
    };
    int home = AddCity("Home", kPlayer, "", rich);
    int border = AddCity("Border", kPlayer, "", rich);
    int carrier = AddHero("糜竺", kPlayer, home, 40, [](Hero& h) {
        h.action = 1;
        h.ap = 100;
    });
    auto money = [&] { return CityRow(home).money + CityRow(border).money; };
    auto food = [&] { return CityRow(home).food + CityRow(border).food; };
    long long moneyBefore = money(), foodBefore = food();
    orders = [&] {
        TaskMgr::Transport t;
        t.transportMoney = 485;
        t.transportFood = 724;
        t.startCityId = home;
        t.heroId = carrier;
        ASSERT_EQ(commands::SendTransport(*store, t, border).kind,
                  commands::CommandResult::Kind::Done);
    };
    ScriptedRng rng;
    rng.SetFallback(1000);
    MonthReport r = RunMonth(rng);
    EXPECT_EQ(r.ordersMoney, 0);
    EXPECT_EQ(r.soldiersRaised, 0);
    EXPECT_TRUE(store->GetActionTasks(TaskType::kTransport).empty()) << "the convoy arrived";
    EXPECT_EQ(r.moneyChange, money() - moneyBefore);
    EXPECT_EQ(r.foodChange, food() - foodBefore);
}

// Battles and captures between the confirmation and the chain's end: cities taken and lost,
// heroes captured, lost and freed, each named once.
TEST_F(MonthReportTest, TheMonthsWarsByName) {
    int home = AddCity("Home", kPlayer);
    int border = AddCity("Border", kPlayer);
    int enemy = AddCity("Enemy", 2);
    int guan = AddHero("关羽", kPlayer, border, 90);
    int zhao = AddHero("赵云", kPlayer, home, 90, [](Hero& h) { h.capture = 1; });  // held
    int cao = AddHero("曹仁", 2, enemy, 80);
    MonthReportRecorder recorder;
    recorder.MonthStarted(*store);
    recorder.OrdersGiven(*store);
    // The player takes Enemy and its 曹仁, loses Border with 关羽, and 赵云 comes back.
    City e = CityRow(enemy);
    e.country = kPlayer;
    store->UpdateCity(e);
    Hero h = HeroRow(cao);
    h.capture = 1;
    store->UpdateHero(h);
    City b = CityRow(border);
    b.country = 2;
    store->UpdateCity(b);
    h = HeroRow(guan);
    h.capture = 1;
    store->UpdateHero(h);
    h = HeroRow(zhao);
    h.capture = 0;
    store->UpdateHero(h);
    recorder.BattleFought();
    recorder.BattleFought();
    MonthReport r = recorder.Finish(*store);
    EXPECT_EQ(r.battles, 2);
    EXPECT_EQ(r.citiesTaken, std::vector<std::string>{"Enemy"});
    EXPECT_EQ(r.citiesLost, std::vector<std::string>{"Border"});
    EXPECT_EQ(r.heroesCaptured, std::vector<std::string>{"曹仁"});
    EXPECT_EQ(r.heroesLost, std::vector<std::string>{"关羽"});
    EXPECT_EQ(r.heroesFreed, std::vector<std::string>{"赵云"});
    EXPECT_EQ(r.cities, 2);
    EXPECT_FALSE(recorder.InProgress()) << "the report ends the month";

    // Into the chronicle, dated with the month they were fought in, not the calendar's next one.
    month_end::RecordWarsInChronicle(*store, r, 180, 3);
    std::vector<Message> wars = store->GetMessages();
    ASSERT_EQ(wars.size(), 5u);
    const std::string fought = LocalizationManager::GetInstance().Format("yearMonth", {"180", "3"});
    for (const Message& m : wars) EXPECT_EQ(m.date.value_or(""), fought) << m.data.value_or("");
}

// The lines shown: sections with nothing to tell are left out, the realm's totals always shown.
TEST_F(MonthReportTest, LinesLeaveOutEmptySections) {
    const LocalizationManager& t = LocalizationManager::GetInstance();
    MonthReport quiet;
    quiet.cities = 1;
    quiet.money = 900;
    quiet.moneyChange = -100;
    auto lines = month_end::ReportLines(quiet, 180, 2);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], t.Format("reportTitle", {"180", "2"}));
    EXPECT_EQ(lines[1], t.Text("reportRealm"));
    EXPECT_EQ(lines[3], t.Format("reportMoney", {"900", "-100"}));

    MonthReport busy = quiet;
    busy.taxes = 300;
    busy.upkeep = 140;
    busy.calamities = {{"Home", 0, 3}, {"Far", 2, 0}};
    busy.citiesTaken = {"Enemy", "Ford"};
    lines = month_end::ReportLines(busy, 180, 3);
    auto has = [&lines](const std::string& s) {
        return std::find(lines.begin(), lines.end(), s) != lines.end();
    };
    EXPECT_TRUE(has(t.Text("reportTurn")));
    EXPECT_TRUE(has(t.Format("reportTaxes", {"+300"})));
    EXPECT_TRUE(has(t.Format("reportUpkeep", {"-140"})));
    EXPECT_TRUE(has(t.Format("reportCalamity", {"Home", t.Text("calamity3")})));
    EXPECT_TRUE(has(t.Format("reportRecovered", {"Far", t.Text("calamity2")})));
    EXPECT_TRUE(has(t.Format("reportTaken", {"Enemy" + t.Text("reportListSeparator") + "Ford"})));
    EXPECT_FALSE(has(t.Text("reportOrders")));
}

}  // namespace
