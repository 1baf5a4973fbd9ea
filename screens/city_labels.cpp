/*
 * Turns a city record into pairs of label name and finished text, so that a caller can fill its
 * labels in a plain loop without knowing the text keys.
 */
#include "screens/city_labels.h"

#include "framework/localization_manager.h"

std::vector<std::pair<std::string, std::string>> CityFigureLabels(const City& city) {
    // The caption is looked up again on every call; nothing is cached here.
    auto t = [](const char* key) { return LocalizationManager::GetInstance().Text(key) + " "; };
    auto n = [](int v) { return std::to_string(v); };
    return {
        {"CityBusiness", t("str143") + n(city.business) + "/" + n(city.maxBusiness)},
        {"CityFarming", t("str144") + n(city.farming) + "/" + n(city.maxFarming)},
        {"CityLoyal", t("str145") + n(city.loyal)},
        {"CitySafeguard", t("str146") + n(city.safeguard)},
        {"CityMoney", t("str131") + n(city.money)},
        {"CityFood", t("str20") + n(city.food)},
        {"CityPopulation", t("str133") + n(city.population)},
        {"CitySoldiers", t("str147") + n(city.soldiers)},
    };
}
