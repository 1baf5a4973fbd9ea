/*
 * Splits the content at newlines, and each non-empty line at its first '=', collecting problems
 * instead of stopping at the first one. Content that is not UTF-8 ends the parse at once with no
 * entries. After that a line may add several problems and still be stored, as long as it has an
 * '=' and a key that is neither empty nor already taken. Entries and texts are filled together, so
 * they hold the same keys.
 */
#include "texts/text_resource.h"

#include "texts/utf8.h"

namespace text_check {

ParsedResource ParseResource(const std::string& content) {
    ParsedResource out;
    size_t bad = 0;
    if (!DecodeUtf8(content, &bad)) {
        out.problems.push_back({0, "not UTF-8 (byte " + std::to_string(bad) + ")"});
        return out;
    }
    if (content.rfind("\xEF\xBB\xBF", 0) == 0) {
        out.problems.push_back({1, "starts with a byte-order mark"});
    }
    size_t pos = 0;
    int line = 0;
    // With <= the last line is read even without a newline: for "str1=a", end is 6 and pos becomes
    // 7, which ends the loop. After a final newline the extra pass finds an empty piece and skips
    // it.
    while (pos <= content.size()) {
        size_t end = content.find('\n', pos);
        if (end == std::string::npos) end = content.size();
        std::string piece = content.substr(pos, end - pos);
        ++line;
        pos = end + 1;
        if (piece.empty()) continue;
        auto problem = [&](const std::string& msg) { out.problems.push_back({line, msg}); };
        if (piece.find('\r') != std::string::npos) problem("carriage return in the line");
        size_t eq = piece.find('=');
        if (eq == std::string::npos) {
            problem("no '=' in the line");
            continue;
        }
        std::string key = piece.substr(0, eq);
        std::string text = piece.substr(eq + 1);
        if (key.empty()) problem("empty key");
        // A '\r' before the '=' is reported twice, here and as a carriage return in the line.
        if (key.find_first_of(" \t\r") != std::string::npos)
            problem("blank inside key '" + key + "'");
        if (text.find('=') != std::string::npos) {
            problem("second '=' in the text of '" + key + "' (the rest would be dropped)");
        }
        if (text.empty()) problem("empty text for '" + key + "'");
        if (text.find('\\') != std::string::npos) {
            problem("backslash in the text of '" + key + "' (shown as written by the code)");
        }
        // The empty key was reported above, but it must not enter the map.
        if (key.empty()) continue;
        // Skipping the repeat keeps the first text, where a plain assignment would replace it.
        if (out.texts.count(key)) {
            problem("key '" + key + "' repeated");
            continue;
        }
        out.texts[key] = text;
        out.entries.push_back({line, key, text});
    }
    return out;
}

}  // namespace text_check
