#pragma once
// The one result of every player command: done, or refused with the text the player sees.
// Rules never show anything themselves; the dialog that ran the rule hands the result to
// ShowCommandResult (commands/show_command_result.h), which shows the tip or the toast.

#include <string>
#include <utility>

namespace commands {

struct CommandResult {
    enum class Kind {
        Done,     // the order was carried out; the tip or toast (if any) reports it
        Refused,  // nothing changed; the toast says why
    };

    Kind kind = Kind::Done;
    // Text for the player: either a text key ("str61") looked up when shown, or a finished text
    // (a tip built from several keys and numbers). At most one of the two is set.
    std::string textKey;
    std::string text;
    // Done: true when the text goes into a tip with the hero's portrait, false for a toast.
    bool tip = false;
    // The hero of the tip: his id, and his face as it was when the rule ran (the hero may be
    // gone from the store by the time the tip is shown, as after an execution).
    int heroId = 0;
    int heroImgid = 0;
    std::string heroName;
    // The city whose map marker changed ("GAME_REFRESH" payload); 0: nothing to refresh.
    int refreshCity = 0;
    // What a development order added to the city's figure (farming, commerce, loyalty, order);
    // 0 for the others. The summary of an all-heroes order lists it per hero.
    int gain = 0;

    static CommandResult Done(int refreshCity = 0) {
        CommandResult r;
        r.refreshCity = refreshCity;
        return r;
    }
    // `H` is a hero record (id, imgid, optional name).
    template <class H>
    static CommandResult DoneWithTip(const H& hero, std::string text, int refreshCity = 0) {
        CommandResult r;
        r.tip = true;
        r.heroId = hero.id;
        r.heroImgid = hero.imgid;
        r.heroName = hero.name.value_or("");
        r.text = std::move(text);
        r.refreshCity = refreshCity;
        return r;
    }
    // Done, reported by a toast with the text of `key`.
    static CommandResult DoneWithToast(std::string key, int refreshCity = 0) {
        CommandResult r;
        r.textKey = std::move(key);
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
