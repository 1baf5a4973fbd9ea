#pragma once
// The figures of a city as the map's information panel and the enemy city dialog show them: a
// key's text, a blank and the number ("商业 1000/2400").

#include <string>
#include <utility>
#include <vector>

#include "data/records.h"

// (label name, text) for CityBusiness, CityFarming, CityLoyal, CitySafeguard, CityMoney,
// CityFood, CityPopulation and CitySoldiers.
std::vector<std::pair<std::string, std::string>> CityFigureLabels(const City& city);
