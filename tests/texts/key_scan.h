#pragma once
// Finds the text keys that the game's code and layouts ask for, so that a key added to the code
// but missing from a language file is caught before a player sees an empty label.

#include <filesystem>
#include <string>
#include <vector>

namespace text_check {

struct KeyUse {
    std::string key;
    std::string file;  // relative to the scanned root
    int line = 0;      // 0 when not known (layouts)
};

// The folders of game code that fetch texts by key.
const std::vector<std::string>& CodeFolders();

// Scans the .cpp and .h files under `root`/<folder> for every folder of CodeFolders():
// string literals that are a key of the form "str<number>", and a whole literal first argument
// of GetValue, Text, Format and their wrappers (T, Txt, Fmt, F, Line, RefusedKey, PageText):
// named keys such as "kaiken". Missing folders are skipped.
std::vector<KeyUse> ScanCodeKeys(const std::filesystem::path& root);

// Scans the JSON layouts under `assets`/Panels and `assets`/Prefabs for the "key" of every
// LocalizationText component. A component is recognised as an object that names
// "LocalizationText" in one of its text members (for example "type" or "script") and holds a
// "key" text itself or in a direct child object, or as the object value of a member called
// "LocalizationText". Layouts that cannot be read as JSON are listed in `unreadable`.
std::vector<KeyUse> ScanLayoutKeys(const std::filesystem::path& assets,
                                   std::vector<std::string>* unreadable = nullptr);

}  // namespace text_check
