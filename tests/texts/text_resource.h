#pragma once
// The text resource format ("key=text", one per line) read strictly, so that every line the
// game's lenient reader would silently drop or cut short is reported instead.

#include <map>
#include <string>
#include <vector>

namespace text_check {

struct ResourceEntry {
    int line = 0;  // 1-based
    std::string key;
    std::string text;
};

struct ResourceProblem {
    int line = 0;  // 0 = the file as a whole
    std::string message;
};

struct ParsedResource {
    std::vector<ResourceEntry> entries;  // file order, duplicates left out
    std::map<std::string, std::string> texts;
    std::vector<ResourceProblem> problems;
};

// Problems reported: text that is not UTF-8, a byte-order mark, carriage returns (the game keeps
// them in the text), a line without '=', a second '=' (the game drops what follows it), an empty
// or blank-holding key, an empty text, a repeated key, a backslash (texts fetched by the code are
// shown as written, so an escape would show literally). Empty lines are allowed.
ParsedResource ParseResource(const std::string& content);

}  // namespace text_check
