/*
 * Checks a cast of heroes against fixed lists of famous names and returns one text line for each
 * mismatch. CheckCast indexes the heroes by name and looks up the listed generals, warriors and
 * strategists to compare arm, strength and wit. It then ranks the whole cast by BattleFigure and
 * uses those ranks to keep the listed rulers below the listed warriors and out of the upper half.
 * The index holds pointers into the scenario, which has to outlive the call and stay unchanged
 * during it.
 */
#include "cast_checker.h"

#include <algorithm>
#include <map>

namespace content {
namespace {

// The why text completes "remembered for ..." in the fault line, so it has to read as a noun
// phrase.
struct Remembered {
    const char* name;
    int arm;
    const char* why;
};

// Each general in the arm his fame rests on. Wu fought on land as much as on the river: only
// those remembered on the water are navy.
const Remembered kArms[] = {
    {"周瑜", 5, "the fire attack at Chibi"},
    {"吕蒙", 5, "Jingzhou taken by a ruse"},
    {"甘宁", 4, "a hundred horsemen raiding the Wei camp"},
    {"周泰", 1, "shielding Sun Quan on foot"},
    {"凌统", 1, "the rearguard at Xiaoyao ford"},
    {"徐盛", 2, "holding the walls of Guangling"},
    {"丁奉", 1, "short blades in the snow at Dongxing"},
    {"程普", 4, "the iron-spined spear beside Sun Jian"},
    {"潘璋", 1, "the ambush that took Guan Yu"},
    {"朱桓", 1, "the defence of Ruxu"},
    {"太史慈", 2, "the archer of Donglai"},
    {"黄盖", 3, "the fire ships at Chibi"},
    {"蔡瑁", 3, "the Jingzhou fleet"},
    {"黄忠", 2, "the old archer of Dingjun mountain"},
    {"赵云", 4, "the ride through Changban"},
    {"马超", 4, "the Xiliang cavalry"},
    {"许褚", 1, "the bodyguard on foot"},
    {"典韦", 1, "the bodyguard on foot"},
    {"诸葛亮", 5, "the strategist"},
    {"陆逊", 5, "the fire at Yiling"},
};

// Warriors of many battles, whom a reader ranks above any ruler of few.
const char* const kWarriors[] = {"吕布", "关羽",   "张飞",   "赵云", "马超", "黄忠", "典韦",
                                 "许褚", "孙策",   "太史慈", "甘宁", "张辽", "庞德", "颜良",
                                 "文丑", "夏侯惇", "徐晃",   "张郃", "魏延"};
// Strategists a reader ranks among the wisest.
const char* const kStrategists[] = {"诸葛亮", "司马懿", "郭嘉", "周瑜", "庞统",
                                    "贾诩",   "陆逊",   "荀彧", "荀攸", "法正"};
// Rulers who governed more than they fought.
const char* const kRulersOfFewBattles[] = {"刘表", "刘焉", "陶谦", "张鲁", "孔融",
                                           "刘繇", "王朗", "韩馥", "刘璋"};

// Both limits are inclusive: strength 88 and wit 90 still pass.
constexpr int kWarriorStrength = 88;
constexpr int kStrategistWit = 90;

std::string Who(const Hero& h) {
    return "Hero " + std::to_string(h.id) + " (" + h.name.value_or("") + ")";
}

}  // namespace

// Tenths are summed before the one integer division, so the fraction is dropped once: level 5,
// strength 71 and wit 70 give 100 + 1411 / 10 = 241.
int BattleFigure(const Hero& h) {
    return 20 * h.lv + (11 * h.strength + 9 * h.wit) / 10;
}

std::vector<std::string> CheckCast(const std::string& file, const Scenario& s) {
    std::vector<std::string> faults;
    auto fault = [&](const std::string& record, const std::string& what) {
        faults.push_back(file + ": " + record + ": " + what);
    };
    // Unnamed heroes are left out, and when two share a name the first in file order is the one
    // checked.
    std::map<std::string, const Hero*> byName;
    for (const auto& h : s.heroes)
        if (h.name) byName.emplace(*h.name, &h);
    // A missing hero is reported at each lookup, so a name in two lists, such as 赵云, gives two
    // lines.
    auto find = [&](const char* name) -> const Hero* {
        auto it = byName.find(name);
        if (it != byName.end()) return it->second;
        fault(std::string("Hero ") + name, "is missing from the cast");
        return nullptr;
    };

    for (const auto& r : kArms) {
        const Hero* h = find(r.name);
        if (h && h->arm != r.arm)
            fault(Who(*h), "arm " + std::to_string(h->arm) + ", remembered for " + r.why +
                               " (arm " + std::to_string(r.arm) + ")");
    }
    for (const char* name : kWarriors) {
        const Hero* h = find(name);
        if (h && h->strength < kWarriorStrength)
            fault(Who(*h), "strength " + std::to_string(h->strength) + " is below a warrior's " +
                               std::to_string(kWarriorStrength));
    }
    for (const char* name : kStrategists) {
        const Hero* h = find(name);
        if (h && h->wit < kStrategistWit)
            fault(Who(*h), "wit " + std::to_string(h->wit) + " is below a great strategist's " +
                               std::to_string(kStrategistWit));
    }

    // Battle ranks: 1 is the hero with the highest figure; equal figures share a rank.
    std::vector<int> figures;
    for (const auto& h : s.heroes) figures.push_back(BattleFigure(h));
    std::sort(figures.begin(), figures.end(), std::greater<>());
    // The sort and the search must use the same descending order. The search stops at the first
    // figure not greater than the hero's: with 300, 280, 280, 250 both heroes at 280 rank 2 and
    // the one at 250 ranks 4.
    auto rank = [&](const Hero& h) {
        return 1 + static_cast<int>(std::lower_bound(figures.begin(), figures.end(),
                                                     BattleFigure(h), std::greater<>()) -
                                    figures.begin());
    };
    int weakestWarrior = 0;
    const Hero* weakest = nullptr;
    for (const char* name : kWarriors) {
        // The strength loop has already reported missing warriors, so this looks in the map
        // directly and adds no second line.
        auto it = byName.find(name);
        if (it == byName.end()) continue;
        // A larger rank means a weaker hero. On a tie the warrior listed first is kept.
        if (rank(*it->second) > weakestWarrior) {
            weakestWarrior = rank(*it->second);
            weakest = it->second;
        }
    }
    // Rounds down, so with 5 heroes half is 2 and rank 3 counts as the lower half.
    const int half = static_cast<int>(s.heroes.size()) / 2;
    for (const char* name : kRulersOfFewBattles) {
        const Hero* h = find(name);
        if (!h) continue;
        int r = rank(*h);
        // Sharing the weakest warrior's rank is a fault too. With no warrior in the cast this
        // check is skipped, while the half check below still runs; one ruler can fail both.
        if (weakest && r <= weakestWarrior)
            fault(Who(*h), "ranks " + std::to_string(r) + " in battle, above or beside " +
                               Who(*weakest) + " (" + std::to_string(weakestWarrior) + ")");
        if (r <= half)
            fault(Who(*h), "ranks " + std::to_string(r) + " of " + std::to_string(s.heroes.size()) +
                               " in battle: a ruler of few battles belongs in the lower half");
    }
    return faults;
}

}  // namespace content
