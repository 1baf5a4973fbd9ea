/*
 * Builds what tests start from: an in-memory store, a temporary folder, the shipped texts and
 * filled-in records. Folder and text problems are thrown as runtime_error, so a test stops at the
 * cause instead of running on without its data.
 */
#include "support/test_db.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "engine/core/file_io.h"
#include "framework/localization_manager.h"

namespace testing_support {

std::unique_ptr<DataService> MemoryStore() {
    return std::make_unique<DataService>(":memory:");
}

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tavrosk-test-XXXXXX").string();
    // mkdtemp overwrites the six X's in place, so the pattern must be a writable string and holds
    // the real folder name afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code form reports failure without throwing, which a destructor must not do.
    std::filesystem::remove_all(path_, ec);
}

std::string ShippedTexts(int languageCode) {
    std::filesystem::path file =
        std::filesystem::path(TAVROSK_TEST_ASSETS) / "Language" /
        (std::string(LocalizationManager::ResourceFor(languageCode)) + ".txt");
    std::string text = engine::ReadWholeFile(file.string()).value_or("");
    // A missing file and an empty one both end here.
    if (text.empty()) throw std::runtime_error(file.string() + ": cannot read the texts");
    return text;
}

void UseShippedTexts(int languageCode) {
    LocalizationManager::UseText(languageCode, ShippedTexts(languageCode));
}

Hero MakeHero(const std::string& name, int country, int city, int strength) {
    Hero h;
    h.name = name;
    h.country = country;
    h.city = city;
    h.strength = strength;
    h.wit = 50;
    h.lv = 1;
    h.arm = 1;
    h.soldiers = 1000;
    h.action = 1;
    h.loyal = 80;
    h.ap = 100;
    h.imgid = 1;
    return h;
}

City MakeCity(const std::string& name, int country, const std::string& round) {
    City c;
    c.name = name;
    c.country = country;
    c.maxFarming = 1000;
    c.maxBusiness = 1000;
    c.maxPopulation = 100000;
    // Half of maxPopulation, which leaves room to grow or shrink.
    c.population = 50000;
    c.loyal = 60;
    c.safeguard = 60;
    c.money = 1000;
    c.food = 5000;
    c.round = round;
    return c;
}

}  // namespace testing_support
