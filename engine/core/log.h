#pragma once
// Warnings about bad assets and misuse go to standard error; tests can collect them.

#include <string>
#include <vector>

namespace engine {

// Writes "tavrosk: <message>" to standard error and keeps a copy for tests.
void LogWarning(const std::string& message);
// The warnings written since the last call (and forgets them).
std::vector<std::string> TakeWarnings();
// Silences standard error output (the copies are still kept); for tests that provoke warnings.
void SetWarningsQuiet(bool quiet);

}  // namespace engine
