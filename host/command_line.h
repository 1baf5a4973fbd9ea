#pragma once
// Command-line options: a table of flags, each with its help line and what it does, so a
// subcommand or a later backend can add its own.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class OptionParser {
  public:
    // A flag without a value ("--no-rewards").
    void Flag(const std::string& name, const std::string& help, std::function<void()> apply);
    // A flag with a value ("--lang zh" or "--lang=zh"); `apply` returns false with a reason when
    // the value is not acceptable.
    void Value(const std::string& name, const std::string& metavar, const std::string& help,
               std::function<bool(const std::string& value, std::string& error)> apply);
    // Parses args (without the program name). False with a message on an unknown flag, a missing
    // or bad value.
    bool Parse(const std::vector<std::string>& args, std::string& error) const;
    // One line per flag, aligned.
    std::string Help() const;

  private:
    struct Option {
        std::string name, metavar, help;
        std::function<void()> flag;
        std::function<bool(const std::string&, std::string&)> value;
    };
    const Option* Find(const std::string& name) const;
    std::vector<Option> options_;
};

// The options of the game itself.
struct GameOptions {
    bool help = false;
    bool version = false;
    std::optional<int> language;  // --lang: zh 1, hk 0, jp 3
    std::optional<std::string> dataDir;
    std::optional<std::uint64_t> seed;
    bool noRewards = false;
};

// Adds --help, --version, --lang, --data-dir, --seed and --no-rewards.
void AddGameOptions(OptionParser& parser, GameOptions& options);
// "zh" 1, "hk" 0, "jp" 3; nothing for anything else.
std::optional<int> LanguageCodeFromName(const std::string& name);
