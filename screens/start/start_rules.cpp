/*
 * Works out the values and texts that the start flow shows or stores, without touching any panel.
 * Labels come from LocalizationManager by key, and city and hero figures from the DataService
 * passed in. The functions keep no state between calls; NewCampaignKing only builds a row and
 * leaves saving it to the caller.
 */
#include "screens/start/start_rules.h"

#include <algorithm>
#include <cmath>

#include "data/data_service.h"
#include "framework/localization_manager.h"
#include "screens/start/characters.h"

namespace start_rules {

namespace {
std::string Text(const std::string& key) {
    return LocalizationManager::GetInstance().Text(key);
}
}  // namespace

int DragThresholdFor(float dpi) {
    // Written as a negation so that NaN is caught along with zero and negative densities. Above
    // that, 160 gives 4 and 326 gives 8.15, rounded up to 9.
    if (!(dpi > 0)) return 1;
    return static_cast<int>(std::ceil(dpi / 40.0f));
}

std::string VerticalName(const std::string& name) {
    std::string out = "\n";
    for (const std::string& c : characters::Split(name)) out += c + "\n";
    return out;
}

RulerSummary SummaryOf(DataService& store, const Hero& ruler) {
    RulerSummary s;
    // Summed in long long, which leaves more room than int for the totals of many cities. The
    // count, the ids and the sums all come from one read of the cities.
    long long money = 0, population = 0, soldiers = 0;
    auto cities = store.GetCity(ruler.country);
    for (const City& c : cities) {
        money += c.money;
        population += c.population;
        soldiers += c.soldiers;
        s.cityIds.push_back(c.id);
    }
    s.kingName = Text("str129") + "  " + ruler.name.value_or("");
    s.cityNum = Text("str130") + "  " + std::to_string(cities.size());
    s.moneyAll = Text("str131") + "  " + std::to_string(money);
    s.heroNum = Text("str132") + "  " + std::to_string(store.GetCountryHero(ruler.country).size());
    s.populationAll = Text("str133") + "  " + std::to_string(population);
    s.socialAll = Text("str134") + "  " + std::to_string(soldiers);
    return s;
}

King NewCampaignKing(const Hero& ruler, int level) {
    King k;
    k.id = 1;
    k.kingid = ruler.id;
    k.country = ruler.country;
    k.year = 180;
    k.month = 1;
    // The level is stored as `model`, which SlotCaption later turns back into the level's name.
    k.model = level;
    k.kingname = ruler.name;
    k.imgid = ruler.imgid;
    return k;
}

std::string AgeNoticeTitle() {
    return Text("ageTitle");
}

std::string AgeNoticeText() {
    return Text("ageText1") + "\n" + Text("ageText2");
}

std::string SlotCaption(const King& row) {
    static const char* const kLevels[] = {"str241", "str242", "str243"};
    std::string level;
    // Level 2 takes index 1, "str242". A value outside 1 to 3 would index past the table, so the
    // caption then goes without a level name.
    if (row.model >= 1 && row.model <= 3) level = Text(kLevels[row.model - 1]);
    const LocalizationManager& loc = LocalizationManager::GetInstance();
    return loc.Format("labelled", {Text("str129"), row.kingname.value_or("") + level}) + "\n" +
           Text("slotTime") +
           loc.Format("yearMonth", {std::to_string(row.year), std::to_string(row.month)});
}

std::string LongTextPath(const std::string& base, int languageCode) {
    return "Language/" + base + "_" + LocalizationManager::LongTextSuffix(languageCode);
}

std::string EndingText(int year, const std::string& rulerName, const std::string& resourceText) {
    return LocalizationManager::GetInstance().Format("endingDate",
                                                     {std::to_string(year), rulerName}) +
           resourceText;
}

}  // namespace start_rules
