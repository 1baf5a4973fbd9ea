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

}  // namespace commands
