#pragma once
// What a store holds, to compare before and after: every table's rows as text, and the
// kill-point harness that runs a piece of work in a child process killed at a chosen moment.

#include <functional>
#include <string>
#include <vector>

#include "db/database.h"

namespace testing_support {

// Every table (by name) with its rows in row order, each column's text ("~" for NULL); only the
// tables named when `tables` is not empty.
std::string Digest(db::Database& db, const std::vector<std::string>& tables = {});
// SQLite's own check of the file: "ok" when it is sound.
std::string IntegrityCheck(db::Database& db);

// Ends the calling process at once, as a power cut or kill -9 would: no destructors, no flush.
[[noreturn]] void KillNow();
// Runs `body` in a child process that is to end itself with KillNow() at the chosen point;
// true when it did. A body that returns or exits otherwise gives false.
bool DiesAtKillPoint(const std::function<void()>& body);

}  // namespace testing_support
