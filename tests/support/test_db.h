#pragma once
// Small fixtures: a private in-memory store and record builders.

#include <memory>
#include <string>

#include "data/data_service.h"

namespace testing_support {

// A store over a fresh in-memory database with every table created.
std::unique_ptr<DataService> MemoryStore();

// A temporary folder removed when the object goes.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

// The shipped language file of `languageCode` (1 Simplified Chinese, 0 Traditional, 3
// Japanese) as it stands; throws when it cannot be read.
std::string ShippedTexts(int languageCode);
// Makes the shipped language file of `languageCode` (1 Simplified Chinese, 0 Traditional, 3
// Japanese) the text table, as the game would load it.
void UseShippedTexts(int languageCode);

Hero MakeHero(const std::string& name, int country, int city, int strength = 50);
City MakeCity(const std::string& name, int country, const std::string& round = "");

}  // namespace testing_support
