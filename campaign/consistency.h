#pragma once
// The facts every month must keep; a breach is a fault of the monthly turn. Used by
// `tavrosk sim --check` after every month.
//
// Values within their ranges (loyalty, order, stocks, status, action points), every hero in a city
// that exists and refreshed, every free hero of a kingdom standing in a city of that kingdom (a
// ruler may stand in none), exactly one free ruler for every kingdom that owns a city or has
// heroes (the player's may wait for a successor), no two rulers sharing a kingdom, no ruler of
// kingdom 0, and SQLite's integrity check.

#include <string>
#include <vector>

#include "data/data_service.h"

std::vector<std::string> CheckConsistency(DataService& store);
