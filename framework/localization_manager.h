#pragma once
// Text lookup by key in the display language chosen at start. The table is filled once, on the
// main thread, and only read afterwards (also by the monthly turn's worker), so it needs no lock.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class LocalizationManager {
  public:
    static constexpr const char* chinese_zh = "chinese_zh";
    static constexpr const char* chinese_hk = "chinese_hk";
    static constexpr const char* chinese_jp = "chinese_jp";

    // Resource name in use; "chinese_hk" until the service is created.
    static std::string language;
    // Language code from the host; 0 until the service is created.
    static int languageValue;

    // The service, created on first use: asks the language source for the code, picks the
    // resource and loads it through the text loader.
    static LocalizationManager& GetInstance();

    // The text for the key, or nothing when the key is not in the table.
    std::optional<std::string> GetValue(const std::string& key) const;
    // GetValue, or an empty text for a missing key.
    std::string Text(const std::string& key) const { return GetValue(key).value_or(""); }
    // Text with {0}, {1}, … replaced by the arguments in turn (each mark once, where the
    // language puts it); a mark without an argument stays as written.
    std::string Format(const std::string& key, const std::vector<std::string>& args) const;
    static int lang() { return languageValue; }

    // Where the service gets the language code and the resource text. Set before first use;
    // the defaults ask the host (CallNative::GetLanguage) and read "Language/<name>" through
    // ResMgr from the asset roots.
    static void SetLanguageSource(std::function<int()> source);
    static void SetTextLoader(
        std::function<std::optional<std::string>(const std::string& path)> loader);
    // Drops the service so that the next GetInstance creates it again (tests, a restart).
    static void Reset();
    // Replaces the service with one over the given resource text (tests).
    static void UseText(int languageCode, const std::string& resourceText);

    // Resource name for a language code: 1 simplified Chinese, 3 Japanese, anything else
    // traditional Chinese.
    static const char* ResourceFor(int languageCode);
    // Suffix of the long texts (introduction, ending, strategy guide) for a language code.
    static const char* LongTextSuffix(int languageCode);
    // What is wrong with the text resource of `languageCode` for the start: missing, unreadable,
    // empty, or without a single "key=text" line (a damaged file would leave every label blank).
    // The message names the file. Nothing when the texts are usable.
    static std::optional<std::string> ResourceFault(int languageCode);

    // One key, '=' and the text per line; empty lines skipped; text after a second '=' dropped;
    // a carriage return stays at the end of its value; a line without '=' is ignored; a later
    // duplicate key replaces the earlier one.
    static std::unordered_map<std::string, std::string> Parse(const std::string& text);
    // Backslash escapes as regular expressions write them: \n \t \r \f \v \a \e, \xHH, \uHHHH,
    // \0 and octal, \cX; a backslash before any other non-alphanumeric stands for that character.
    static std::string Unescape(const std::string& text);

  private:
    explicit LocalizationManager(std::unordered_map<std::string, std::string> dic)
        : dic(std::move(dic)) {}
    std::unordered_map<std::string, std::string> dic;
};
