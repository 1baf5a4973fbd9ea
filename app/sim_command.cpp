// tavrosk sim: runs the campaign headless, every kingdom played by the computer, and prints one
// line per month. The same seed gives the same run.
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/commands.h"
#include "battle/headless_battle.h"
#include "campaign/ai_manager.h"
#include "campaign/chronicle.h"
#include "campaign/consistency.h"
#include "data/data_folder.h"
#include "data/data_service.h"
#include "engine/core/file_io.h"
#include "framework/localization_manager.h"
#include "framework/random.h"
#include "month_end/month_end_rules.h"

namespace {

// Differs from 0 on purpose: a city with country 0 is unowned, so a campaign row with 0 would
// match the empty cities.
constexpr int kNobody = -1;  // the campaign row's kingdom: no city is the player's

// Filled by Parse. The optional fields keep "not given" apart from a value, so RunSimCommand can
// choose the clock for a missing seed and leave the data folder alone.
struct Options {
    std::optional<std::string> dataDir;
    // Applies to a new campaign; with --continue the level printed and written to the JSON comes
    // from the stored campaign row.
    int level = 2;
    std::optional<unsigned long long> seed;
    int months = 12;
    std::string lang = "zh";
    bool keep = false;  // --continue
    std::optional<std::string> json;
    bool check = false;
    std::optional<int> player;  // --player K
};

// What the player's kingdom went through (with --player).
struct PlayerStats {
    // Fought battles, equal to won + lost. An attack that ended in an exception is counted in
    // faults instead.
    int battles = 0;
    int won = 0;
    int lost = 0;
    // Rises together with lost, because a battle the defender does not win is counted as a lost
    // city.
    int citiesLost = 0;
    int rulersLost = 0;
    int unifiedMonth = 0;             // months run when every city was the player's (0: never)
    std::string fallen;               // the date the realm fell, or empty
    // Each entry also adds one to the run's fault count, so a single one makes the exit status 1.
    std::vector<std::string> faults;  // battles that could not be fought
    // Starts as an explicit array so that a run without battles writes [] and not null.
    db::Json battleLog = db::Json::array();  // each battle's sides and who won (for --json)
};

// A side of a battle as it marched out: who, in which arm, how experienced, how many soldiers.
db::Json SideJson(DataService& store, const std::vector<int>& heroIds) {
    // An id with no hero in the store is skipped, so the result can be shorter than heroIds. The
    // soldiers are those at the time of the call, which is why PlayerChain calls this before the
    // fight.
    db::Json side = db::Json::array();
    for (int id : heroIds) {
        std::optional<Hero> h = store.GetHero(id);
        if (!h) continue;
        side.push_back({{"id", h->id},
                        {"name", h->name.value_or("")},
                        {"arm", h->arm},
                        {"lv", h->lv},
                        {"strength", h->strength},
                        {"wit", h->wit},
                        {"soldiers", h->soldiers}});
    }
    return side;
}

void Usage(std::FILE* out) {
    std::fprintf(
        out,
        "Usage: tavrosk sim [--data-dir DIR] [--level 1..3] [--seed N] [--months N]\n"
        "                   [--lang zh|hk|jp] [--continue] [--json FILE] [--check]\n"
        "                   [--player K]\n"
        "Runs monthly turns with every kingdom played by the computer.\n"
        "  --data-dir DIR  data folder (default $XDG_DATA_HOME/tavrosk)\n"
        "  --level N       level of a new campaign, 1 to 3 (default 2)\n"
        "  --seed N        random seed (default: from the clock, printed)\n"
        "  --months N      months to run (default 12); 0 only opens and upgrades the store\n"
        "  --lang L        scenario and texts: zh, hk or jp (default zh)\n"
        "  --continue      keep the campaign in the data folder instead of starting anew\n"
        "  --json FILE     also write the run as JSON\n"
        "  --check         check the store's consistency after every month\n"
        "  --player K      kingdom K is the player's: it gives no orders, and every attack on\n"
        "                  it is fought as a battle with both sides played automatically,\n"
        "                  then resolved as the month's end on the map resolves it\n");
}

// Accepts a whole decimal number from lo to hi, both included. end == text refuses an empty or
// non-numeric word and *end refuses a tail: "12x" stops at the x. errno is cleared first because
// strtoll sets it on overflow but does not reset it on success. out is written on success alone,
// so a refused value leaves it unchanged.
bool ParseInt(const char* text, long long lo, long long hi, long long& out) {
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || v < lo || v > hi) return false;
    out = v;
    return true;
}

// Returns an error text, or nothing when the options are good.
std::optional<std::string> Parse(int argc, char** argv, Options& o) {
    // Options are read left to right and the first bad one ends the parsing. An option given twice
    // keeps its last value.
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // The next word, unless it is missing or another option ("--json --check" forgot the
        // file; it names no file called "--check").
        auto value = [&]() -> const char* {
            // Two dashes are needed to count as an option, so "-5" is taken as a value here and
            // then refused by the range check of the option it belongs to.
            if (i + 1 >= argc || std::string(argv[i + 1]).rfind("--", 0) == 0) return nullptr;
            // Moves i past the value, so the loop's own ++i lands on the next option. Call it once
            // per option, or a second word is swallowed.
            return argv[++i];
        };
        long long n = 0;
        if (arg == "--help" || arg == "-h") {
            Usage(stdout);
            // Ends the process from inside the parsing: words after --help are not looked at,
            // while a bad option before it has already been reported as an error.
            std::exit(0);
        } else if (arg == "--continue") {
            o.keep = true;
        } else if (arg == "--check") {
            o.check = true;
        } else if (arg == "--data-dir") {
            const char* v = value();
            if (!v || !*v) return "--data-dir needs a folder";
            o.dataDir = v;
        } else if (arg == "--level") {
            const char* v = value();
            if (!v || !ParseInt(v, 1, 3, n)) return "--level must be 1, 2 or 3";
            o.level = static_cast<int>(n);
        } else if (arg == "--seed") {
            const char* v = value();
            // The upper bound is the largest signed 64-bit number, because ParseInt works in long
            // long although the seed is stored unsigned.
            if (!v || !ParseInt(v, 0, 9223372036854775807LL, n)) return "--seed needs a number";
            o.seed = static_cast<unsigned long long>(n);
        } else if (arg == "--months") {
            const char* v = value();
            // Zero is allowed and has its own meaning: RunSimCommand opens the store and returns
            // without touching the campaign.
            if (!v || !ParseInt(v, 0, 1000000, n)) return "--months needs a number from 0";
            o.months = static_cast<int>(n);
        } else if (arg == "--lang") {
            const char* v = value();
            if (!v || (std::string(v) != "zh" && std::string(v) != "hk" && std::string(v) != "jp"))
                return "--lang must be zh, hk or jp";
            o.lang = v;
        } else if (arg == "--player") {
            const char* v = value();
            // Starts at 1 because 0 marks unowned cities and kNobody is negative. Whether the
            // kingdom exists is checked later, against the scenario's heroes.
            if (!v || !ParseInt(v, 1, 1000000, n)) return "--player needs a kingdom number";
            o.player = static_cast<int>(n);
        } else if (arg == "--json") {
            const char* v = value();
            if (!v || !*v) return "--json needs a file";
            o.json = v;
        } else {
            return "unknown option '" + arg + "'";
        }
    }
    return std::nullopt;
}

// Why the run's JSON cannot go to `file`, or nothing. Checked before the run, so a long run is
// not wasted on a file it cannot write, and never a file of the data folder, which holds the
// campaign and its save slots.
std::optional<std::string> JsonTargetFault(const std::string& file) {
    namespace fs = std::filesystem;
    // The error_code overloads turn a file system failure into a returned text or a failed test
    // instead of an exception.
    std::error_code ec;
    fs::path target = fs::absolute(file, ec);
    // A path ending in a slash, such as "out/", has an empty file name and is refused here.
    if (ec || target.filename().empty()) return file + " is no file name";
    fs::path folder = target.parent_path();
    if (!fs::is_directory(folder, ec)) return "the folder of " + file + " does not exist";
    // Compares the directories themselves and not their spelling, so a relative path or a symbolic
    // link to the data folder is recognised too.
    if (fs::equivalent(folder, DataFolder::Path(), ec))
        return file + " is in the data folder, which holds the campaign; write it elsewhere";
    auto status = fs::status(target, ec);
    if (fs::exists(status)) {
        if (!fs::is_regular_file(status)) return file + " is not a file";
        // The folder test above misses a link that lies elsewhere but leads to a file of the data
        // folder. Comparing the target with the folder's direct entries catches it.
        for (fs::directory_iterator it(DataFolder::Path(), ec), end; !ec && it != end;
             it.increment(ec)) {
            // Kept apart from ec, which is the loop's condition: one entry that cannot be compared
            // must not end the search.
            std::error_code same;
            if (fs::equivalent(it->path(), target, same))
                return file + " is a file of the data folder, which holds the campaign";
        }
    }
    // Writable: a file made and removed there now, as the run's end will write one.
    std::string probe = (folder / ".tavrosk-sim-XXXXXX").string();
    // mkstemp replaces the six X's in place, so probe must be a writable buffer, and afterwards it
    // holds the real name that is unlinked. An existing target is not touched by this test.
    int fd = ::mkstemp(probe.data());
    if (fd < 0) return "cannot write in the folder of " + file + ": " + std::strerror(errno);
    ::close(fd);
    ::unlink(probe.c_str());
    return std::nullopt;
}

// The inverse of LanguageName in main.cpp: 1 is zh, 3 is jp and 0 is hk. Parse admits just these
// three names, so the last case can only be hk.
int LanguageCode(const std::string& lang) {
    return lang == "zh" ? 1 : lang == "jp" ? 3 : 0;
}

// The wording comes from the localized "yearMonth" text, so the language source must be set before
// the first call. Year 180, month 1 passes "180" and "1" as its arguments.
std::string Date(const King& k) {
    return LocalizationManager::GetInstance().Format(
        "yearMonth", {std::to_string(k.year), std::to_string(k.month)});
}

// Keeps the order of the standings, whose first entry the run's summary prints as the largest
// kingdom.
db::Json StandingsJson(const std::vector<KingdomStanding>& standings) {
    db::Json a = db::Json::array();
    for (const auto& s : standings)
        a.push_back({{"country", s.country},
                     {"ruler", s.ruler},
                     {"rulerId", s.rulerId},
                     {"cities", s.cities},
                     {"heroes", s.heroes},
                     {"soldiers", s.soldiers}});
    return a;
}

// The month's end as the map screen runs it for a player who gives no orders: a captured ruler
// is succeeded by the first hero the choice lists, each attack is defended by the first ten the
// choice lists and fought automatically. `beforeMonth` is the part before the monthly turn.
// False when the campaign is over.
bool PlayerChain(DataService& store, Rng& rng, PlayerStats& stats, bool beforeMonth,
                 const std::string& date) {
    // Each pass settles one matter and then looks again from the top. A lost ruler is thus
    // replaced before the next battle is taken up, also when the battle just fought cost the
    // ruler.
    for (;;) {
        if (auto loss = month_end::PendingRulerLoss(store)) {
            ++stats.rulersLost;
            // With no successors left the choice is not attempted. Both that and a failed choice
            // end the realm.
            if (!loss->successorsLeft || !month_end::ChooseFirstSuccessor(store, loss->task)) {
                stats.fallen = date;
                EndLostCampaign(store);
                return false;
            }
            // Back to the top, since another ruler loss may be waiting.
            continue;
        }
        if (beforeMonth) return true;  // no marches: the player gives no orders
        std::optional<month_end::Defence> defence = month_end::NextDefence(store);
        if (!defence) break;
        if (defence->NeedsDefenders()) month_end::ChooseFirstDefenders(store, *defence);
        // Recorded after the defenders are chosen and before the fight, so the entry shows both
        // sides as they marched out.
        db::Json logged = {{"date", date},
                           {"attackers", SideJson(store, defence->battle.attHeroId)},
                           {"defenders", SideJson(store, defence->battle.deffHeroId)}};
        HeadlessBattle fought;
        try {
            fought = FightHeadless(store, rng, defence->task);
        } catch (const std::exception& e) {
            // Nothing was written; drop the attack so the run goes on, and report it.
            stats.faults.push_back(date + ": " + e.what());
            store.DeleteActionTask(defence->task);
            // The unfinished log entry is dropped with this pass, so battles and battleLog stay in
            // step.
            continue;
        }
        ++stats.battles;
        // What each side kept: a hero's soldiers once the battle and its outcome are written.
        for (const char* side : {"attackers", "defenders"}) {
            // Taken by reference, because the entries of the log are extended in place.
            for (auto& h : logged[side]) {
                std::optional<Hero> now = store.GetHero(h["id"].get<int>());
                // A hero who is no longer in the store counts as having kept 0 soldiers.
                h["soldiersAfter"] = now ? now->soldiers : 0;
            }
        }
        // Any outcome other than a defender's win is a win for the attacker; the won and lost
        // counts below use the same test.
        logged["attackerWon"] = fought.outcome.kind != OutcomeKind::DeffGameWin;
        stats.battleLog.push_back(std::move(logged));
        if (fought.outcome.kind == OutcomeKind::DeffGameWin) {
            ++stats.won;
        } else {
            ++stats.lost;
            ++stats.citiesLost;
        }
        // Tested after the counting and logging, so the battle that ended the realm is still part
        // of the statistics.
        if (fought.outcome.realmFallen) {
            stats.fallen = date;
            EndLostCampaign(store);
            return false;
        }
    }
    // Reached when no defence is left to fight. The over mark set here is what RunSimCommand reads
    // to note the month of unification.
    if (month_end::UnificationDue(store)) {
        King k = *store.GetKing();
        k.over = 1;  // the player plays on
        store.UpdateKing(k);
        return true;
    }
    return true;
}

}  // namespace

// Works in a fixed order: options, data folder, seed and language, store, campaign row, then the
// months and the summary. Returns 2 for bad options, 1 when the run fails or faults were found,
// and 0 otherwise; a fallen realm by itself is no failure.
int RunSimCommand(int argc, char** argv) {
    Options o;
    if (auto error = Parse(argc, argv, o)) {
        std::fprintf(stderr, "tavrosk sim: %s (tavrosk sim --help lists the options)\n",
                     error->c_str());
        return 2;
    }
    // The mask clears the top bit, so a seed from the clock stays within the range --seed accepts
    // and the printed number can be given back to repeat the run.
    unsigned long long seed =
        o.seed.value_or(static_cast<unsigned long long>(
                            std::chrono::system_clock::now().time_since_epoch().count()) &
                        0x7fffffffffffffffULL);
    try {
        // Must come before JsonTargetFault, which compares the target with this folder, and before
        // the store is opened in it.
        if (o.dataDir) DataFolder::SetPath(*o.dataDir);
        if (o.json) {
            if (auto fault = JsonTargetFault(*o.json)) {
                std::fprintf(stderr, "tavrosk sim: --json: %s\n", fault->c_str());
                return 2;
            }
        }
        // Set before this thread's generator is taken below, so that the scenario setup and the
        // months draw from the chosen seed.
        Rng::SetMasterSeed(seed);
        int code = LanguageCode(o.lang);
        // Has to precede the first GetInstance below and the first Date, which needs the texts.
        // The code is captured by value, so the function does not depend on this block's
        // variables.
        LocalizationManager::SetLanguageSource([code] { return code; });
        LocalizationManager::GetInstance();

        DataService& store = DataService::GetInstance();
        // Leaves before the new campaign is set up, so a campaign already in the folder is not
        // replaced, even without --continue.
        if (o.months == 0) {
            std::printf("store %s opened and up to date\n",
                        DataFolder::File(DataService::kDatabaseName).c_str());
            return 0;
        }
        Rng& rng = Rng::ThisThread();
        if (!o.keep) {
            // Comes before the ruler is looked up, because GetCountryKing has to find the heroes
            // of the new scenario.
            store.CopyTable(o.level, rng);
            King king;
            king.id = 1;
            king.country = kNobody;
            king.year = 180;
            king.month = 1;
            king.model = o.level;
            if (o.player) {
                std::optional<Hero> ruler = store.GetCountryKing(*o.player);
                if (!ruler) {
                    std::fprintf(stderr, "tavrosk sim: kingdom %d has no ruler in the scenario\n",
                                 *o.player);
                    return 2;
                }
                king.country = *o.player;
                king.kingid = ruler->id;
                king.kingname = ruler->name;
                king.imgid = ruler->imgid;
            }
            store.CreateKingDB(king);
        } else if (!store.GetKing()) {
            std::fprintf(stderr, "tavrosk sim: there is no campaign to continue in %s\n",
                         DataFolder::Path().c_str());
            return 1;
        }

        // Dereferenced without a test: either the row was just created or the branch above has
        // checked that it exists.
        King start = *store.GetKing();
        std::printf("seed %llu, level %d, lang %s, from %s\n", seed, start.model, o.lang.c_str(),
                    Date(start).c_str());
        db::Json run = {
            {"seed", seed}, {"level", start.model}, {"lang", o.lang}, {"start", Date(start)}};
        db::Json monthsJson = db::Json::array();
        double totalMs = 0, worstMs = 0;
        long long messageCount = 0;
        int faultMonths = 0;

        PlayerStats player;
        // A continued campaign resumes the player's part when its row names a kingdom above 0;
        // kNobody, being -1, does not.
        bool playing = o.player.has_value() || (o.keep && start.country > 0);
        int monthsRun = 0;
        for (int m = 0; m < o.months; ++m) {
            auto t0 = std::chrono::steady_clock::now();
            // Settles ruler losses left from before the turn. If the realm ends here, the month is
            // not run, counted or printed. The date is read beforehand, while the campaign row is
            // known to exist.
            if (playing && !PlayerChain(store, rng, player, true, Date(*store.GetKing()))) break;
            AIManager(store, rng).DoRun();
            // Can end below o.months, since the loop stops when the player's realm falls.
            ++monthsRun;

            double ms = 0;

            db::Json texts = db::Json::array();
            // The messages are moved and counted with or without --json; their texts are gathered
            // just for the file.
            for (const auto& message : MoveAllPendingMessagesToChronicle(store)) {
                ++messageCount;
                if (o.json) texts.push_back(message.data.value_or(""));
            }
            // Then the attacks on the player, one battle after the other.
            int battlesBefore = player.battles;
            // player.battles is a running total, so the month's share is a difference: 5 before
            // and 7 after means 2 battles.
            if (playing) {
                // Kept in a variable because the row may be gone once PlayerChain has ended the
                // campaign.
                std::string date = Date(*store.GetKing());
                if (!PlayerChain(store, rng, player, false, date)) {
                    std::printf("%s  the player's realm has fallen\n", date.c_str());
                    if (o.json)
                        monthsJson.push_back(
                            {{"date", date}, {"messages", texts}, {"fallen", true}});
                    // Skips the standings, the check and the usual line for this month, although
                    // monthsRun already includes it.
                    break;
                }
                // The test for 0 keeps the first such month; later months with the mark still set
                // do not overwrite it.
                if (player.unifiedMonth == 0 && store.GetKing()->over == 1)
                    player.unifiedMonth = monthsRun;
            }
            // Covers the player's steps, the computer's turn, the messages and the battles, but
            // not the standings, the check or the output below.
            ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                     .count();
            King king = *store.GetKing();
            auto standings = Standings(store);
            int unowned = 0;
            // The comparison adds 1 for a city without an owner and 0 for the others.
            for (const auto& c : store.GetCity()) unowned += c.country == 0;

            totalMs += ms;
            worstMs = std::max(worstMs, ms);
            // A kingdom appears as ruler(number):cities, so "(3):12" after a name means kingdom 3
            // holds 12 cities; a kingdom without a ruler's name shows "-".
            std::string line = Date(king);
            for (const auto& s : standings)
                line += "  " + (s.ruler.empty() ? std::string("-") : s.ruler) + "(" +
                        std::to_string(s.country) + "):" + std::to_string(s.cities);
            line += "  empty:" + std::to_string(unowned);
            if (playing && player.battles > battlesBefore)
                line += "  battles:" + std::to_string(player.battles - battlesBefore);
            std::printf("%s\n", line.c_str());

            if (o.check) {
                auto faults = CheckConsistency(store);
                for (const auto& f : faults)
                    std::fprintf(stderr, "fault after %s: %s\n", Date(king).c_str(), f.c_str());
                // Counts months and not single faults: three faults in one month add 1.
                faultMonths += faults.empty() ? 0 : 1;
            }
            if (o.json) {
                db::Json month = {{"date", Date(king)},
                                  {"kingdoms", StandingsJson(standings)},
                                  {"unowned", unowned},
                                  {"messages", texts}};
                if (playing) month["battles"] = player.battles - battlesBefore;
                monthsJson.push_back(month);
            }
        }
        std::fflush(stdout);

        std::optional<King> endKing = store.GetKing();
        // A lost campaign may leave no row to read, and the date noted at the fall then stands in
        // for it.
        std::string endDate = endKing ? Date(*endKing) : player.fallen;
        auto standings = Standings(store);
        std::printf("after %d months (%s): %zu kingdoms", monthsRun, endDate.c_str(),
                    standings.size());
        if (!standings.empty())
            std::printf("; largest %s(%d) with %d cities", standings.front().ruler.c_str(),
                        standings.front().country, standings.front().cities);
        std::printf("; %lld messages; month %.2f ms mean, %.2f ms worst\n", messageCount,
                    totalMs / std::max(1, o.months), worstMs);
        if (playing) {
            std::printf(
                "player %d: %d battles fought, %d won, %d lost; %d cities lost; %d rulers "
                "lost",
                start.country, player.battles, player.won, player.lost, player.citiesLost,
                player.rulersLost);
            if (!player.fallen.empty()) std::printf("; realm fallen %s", player.fallen.c_str());
            if (player.unifiedMonth) std::printf("; unified after %d months", player.unifiedMonth);
            std::printf("\n");
            for (const auto& f : player.faults)
                std::fprintf(stderr, "battle fault: %s\n", f.c_str());
            // Has to come before the consistency line and the exit status, which both read
            // faultMonths. A battle fault therefore yields status 1 even without --check.
            faultMonths += static_cast<int>(player.faults.size());
        }
        if (o.check) std::printf("consistency: %s\n", faultMonths == 0 ? "ok" : "FAULTS");

        // Written after the summary is printed, so a failed write costs the file and the exit
        // status but not the printed results.
        if (o.json) {
            run["months"] = monthsJson;
            run["end"] = {{"date", endDate}, {"kingdoms", StandingsJson(standings)}};
            if (playing)
                run["player"] = {{"country", start.country},
                                 {"battles", player.battles},
                                 {"won", player.won},
                                 {"lost", player.lost},
                                 {"citiesLost", player.citiesLost},
                                 {"rulersLost", player.rulersLost},
                                 {"fallen", player.fallen},
                                 {"unifiedAfterMonths", player.unifiedMonth},
                                 {"battleLog", player.battleLog}};
            std::string error;
            if (!engine::WriteFileAtomically(*o.json, run.dump(1) + "\n", &error)) {
                std::fprintf(stderr, "tavrosk sim: %s\n", error.c_str());
                return 1;
            }
        }
        return faultMonths == 0 ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tavrosk sim: %s\n", e.what());
        return 1;
    }
}
