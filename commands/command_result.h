#pragma once
// The one result of every player command: done, or refused with the text the player sees.
// Rules never show anything themselves; the dialog that ran the rule hands the result to
// ShowCommandResult (commands/show_command_result.h), which shows the tip or the toast.

#include <optional>
#include <string>
#include <utility>

namespace commands {

struct CommandResult {
    enum class Kind {
        Done,     // the order was carried out; `tip` (if any) is shown with the hero's portrait
        Refused,  // nothing changed; `toast` is shown
    };

    Kind kind = Kind::Done;
    // Text for the player: either a text key ("str61") looked up when shown, or a finished text
    // (a tip built from several keys and numbers). Exactly one of the two is set when not empty.
    std::string textKey;
    std::string text;
    // The hero whose portrait goes with a tip (0: none).
    int heroId = 0;
    // The city whose map marker changed ("GAME_REFRESH" payload); 0: nothing to refresh.
    int refreshCity = 0;

    static CommandResult Done() { return {}; }
    static CommandResult DoneWithTip(int heroId, std::string text, int refreshCity = 0) {
        CommandResult r;
        r.heroId = heroId;
        r.text = std::move(text);
        r.refreshCity = refreshCity;
        return r;
    }
    static CommandResult RefusedKey(std::string key) {
        CommandResult r;
        r.kind = Kind::Refused;
        r.textKey = std::move(key);
        return r;
    }
    static CommandResult RefusedText(std::string text) {
        CommandResult r;
        r.kind = Kind::Refused;
        r.text = std::move(text);
        return r;
    }

    bool done() const { return kind == Kind::Done; }
    bool refused() const { return kind == Kind::Refused; }
};

}  // namespace commands
