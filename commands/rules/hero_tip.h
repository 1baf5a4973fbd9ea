#pragma once
// A done command reported by a tip with the hero's portrait and the text of a key.

#include <string>
#include <utility>

#include "commands/rules/command_result.h"
#include "data/records.h"

namespace commands {

inline CommandResult TipWithKey(const Hero& hero, std::string key, int refreshCity = 0) {
    CommandResult r = CommandResult::DoneWithTip(hero, std::string(), refreshCity);
    r.textKey = std::move(key);
    return r;
}

// The same with the words a ruler says when he goes himself: a general's reply ("末将这就动身")
// is not the ruler's.
inline CommandResult ReplyWithKey(const Hero& hero, std::string key, std::string rulerKey,
                                  int refreshCity = 0) {
    return TipWithKey(hero, hero.leader == 1 ? std::move(rulerKey) : std::move(key), refreshCity);
}

}  // namespace commands
