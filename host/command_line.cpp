/*
 * Parses command-line words against a table of options and defines the options of the game.
 * AddGameOptions fills the table with callbacks that write into a GameOptions, Parse then finds
 * each word's option and runs its callback, and Help prints the same table. Options must therefore
 * be added before Parse is called. Errors come back as a message and a false result; nothing is
 * printed here.
 */
#include "host/command_line.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

void OptionParser::Flag(const std::string& name, const std::string& help,
                        std::function<void()> apply) {
    // Exactly one of the two callbacks is filled in, and Parse tells the kinds apart by testing
    // `flag`. An empty `apply` would make this look like an option that takes a value.
    options_.push_back({name, "", help, std::move(apply), nullptr});
}

void OptionParser::Value(const std::string& name, const std::string& metavar,
                         const std::string& help,
                         std::function<bool(const std::string&, std::string&)> apply) {
    options_.push_back({name, metavar, help, nullptr, std::move(apply)});
}

// The first match wins if a name was added twice. The pointer leads into options_, so it holds
// only until another option is added.
const OptionParser::Option* OptionParser::Find(const std::string& name) const {
    for (const auto& o : options_)
        if (o.name == name) return &o;
    return nullptr;
}

// Callbacks run as the words are read, so options ahead of a faulty one have already taken effect
// when this returns false.
bool OptionParser::Parse(const std::vector<std::string>& args, std::string& error) const {
    for (size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i], value;
        // Kept apart from an empty value: "--data-dir=" does have an inline value, so the next
        // word is not consumed and the callback gets to refuse the empty text.
        bool inlineValue = false;
        if (arg.rfind("--", 0) == 0)
            if (size_t eq = arg.find('='); eq != std::string::npos) {
                // Split at the first '=' only, so "--data-dir=a=b" gives the value "a=b".
                value = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
                inlineValue = true;
            }
        const Option* o = Find(arg);
        if (!o) {
            error = "unknown option '" + args[i] + "'";
            return false;
        }
        if (o->flag) {
            if (inlineValue) {
                error = arg + " takes no value";
                return false;
            }
            o->flag();
            continue;
        }
        if (!inlineValue) {
            // The next word is the value unless it is an option itself ("--data-dir --fullscreen"
            // forgot the folder; it does not name one called "--fullscreen").
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                error = arg + " needs a value (" + o->metavar + ")";
                return false;
            }
            value = args[++i];
        }
        // Catches the inline form, such as "--data-dir=--fullscreen"; a separate word of that kind
        // was refused above.
        if (value.rfind("--", 0) == 0) {
            error = arg + " needs a value (" + o->metavar + "), not the option '" + value + "'";
            return false;
        }
        std::string why;
        if (!o->value(value, why)) {
            error = arg + ": " + why;
            return false;
        }
    }
    return true;
}

std::string OptionParser::Help() const {
    size_t width = 0;
    // The longest left column sets the width. For the game's options that is "--lang zh|hk|jp"
    // with 6 + 1 + 8 = 15 characters, so "--seed N" with 8 gets 15 - 8 + 3 = 10 spaces and all
    // help texts start in the same column.
    for (const auto& o : options_)
        width = std::max(width, o.name.size() + (o.metavar.empty() ? 0 : o.metavar.size() + 1));
    std::string out;
    for (const auto& o : options_) {
        std::string left = o.name + (o.metavar.empty() ? "" : " " + o.metavar);
        out += "  " + left + std::string(width - left.size() + 3, ' ') + o.help + "\n";
    }
    return out;
}

std::optional<int> LanguageCodeFromName(const std::string& name) {
    if (name == "zh") return 1;
    // Zero is a valid code, so an unknown name has to be an empty optional and callers must test
    // has_value(), not the number.
    if (name == "hk") return 0;
    if (name == "jp") return 3;
    return std::nullopt;
}

// The callbacks keep a reference to `o`, so it must outlive every Parse call on `p`.
void AddGameOptions(OptionParser& p, GameOptions& o) {
    p.Flag("--help", "print this help and exit", [&o] { o.help = true; });
    p.Flag("--version", "print the version and exit", [&o] { o.version = true; });
    p.Value("--lang", "zh|hk|jp",
            "display language: simplified Chinese, traditional Chinese or Japanese (default: from "
            "the locale)",
            [&o](const std::string& v, std::string& error) {
                o.language = LanguageCodeFromName(v);
                if (!o.language) error = "expected zh, hk or jp, not '" + v + "'";
                return o.language.has_value();
            });
    p.Value("--data-dir", "DIR",
            "folder for the campaign, save slots and preferences (default: $XDG_DATA_HOME/tavrosk)",
            [&o](const std::string& v, std::string& error) {
                if (v.empty()) {
                    error = "expected a folder";
                    return false;
                }
                o.dataDir = v;
                return true;
            });
    p.Value("--seed", "N", "seed of the random draws, to replay a campaign exactly",
            [&o](const std::string& v, std::string& error) {
                // strtoull reports overflow through errno but does not clear it on success, so an
                // old ERANGE would reject a good number.
                errno = 0;
                char* end = nullptr;
                unsigned long long n = std::strtoull(v.c_str(), &end, 10);
                // strtoull accepts a minus sign and wraps, turning "-1" into 18446744073709551615,
                // hence the test of the first character. "12x" stops at the 'x', so *end is not
                // the terminator, and empty text would otherwise pass as 0.
                if (v.empty() || v[0] == '-' || *end != '\0' || errno == ERANGE) {
                    error =
                        "expected a whole number from 0 to 18446744073709551615, not '" + v + "'";
                    return false;
                }
                o.seed = n;
                return true;
            });
    p.Flag("--no-rewards", "rewarded calls report no reward", [&o] { o.noRewards = true; });
}
