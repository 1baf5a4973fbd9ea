/*
 * Turns the language code into a resource name, loads and parses that text into a key table, and
 * answers lookups from it. The first GetInstance does this through the language source and text
 * loader held here, so both must be set before it; UseText skips them and installs a table
 * directly. Creation, replacement and Reset share one mutex, while lookups read the table without
 * it. Unescape is a separate step for the caller, since Parse keeps backslashes as written.
 * ResourceFault checks the files on its own and leaves the service alone.
 */
#include "framework/localization_manager.h"

#include <mutex>
#include <vector>

#include "engine/core/file_io.h"
#include "engine/core/utf8.h"
#include "engine/res/resources.h"
#include "framework/call_native.h"
#include "framework/res_mgr.h"

std::string LocalizationManager::language = LocalizationManager::chinese_hk;
int LocalizationManager::languageValue = 0;

namespace {
// Guards the instance and the two sources. It is not recursive, so a source or loader that calls
// GetInstance, Reset or UseText would lock it twice.
std::mutex creationMutex;
std::unique_ptr<LocalizationManager> instance;
// The host answers the language (0 without one); the text comes from the asset roots.
std::function<int()> languageSource = [] { return CallNative::GetLanguage(); };

std::optional<std::string> ReadAssetText(const std::string& path) {
    return ResMgr::GetInstance().LoadText(path);
}

std::function<std::optional<std::string>(const std::string&)> textLoader = ReadAssetText;

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// ASCII only, whatever the locale. Bytes of a multi-byte UTF-8 character do not count, so Unescape
// drops a backslash before one and keeps the character whole.
bool IsAlnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
}  // namespace

LocalizationManager& LocalizationManager::GetInstance() {
    std::lock_guard lock(creationMutex);
    if (!instance) {
        languageValue = languageSource();
        language = ResourceFor(languageValue);
        auto text = textLoader(std::string("Language/") + language);
        // A failed load yields an empty table that stays until Reset or UseText: lookups then find
        // nothing and the load is not tried again.
        instance.reset(new LocalizationManager(Parse(text.value_or(""))));
    }
    // Reset and UseText destroy this object, so a reference must not be kept across them.
    return *instance;
}

std::optional<std::string> LocalizationManager::GetValue(const std::string& key) const {
    auto it = dic.find(key);
    if (it == dic.end()) return std::nullopt;
    return it->second;
}

std::string LocalizationManager::Format(const std::string& key,
                                        const std::vector<std::string>& args) const {
    // One pass over the pattern, so that an argument holding "{1}" is shown as it stands.
    const std::string pattern = Text(key);
    std::string out;
    for (size_t i = 0; i < pattern.size(); ++i) {
        // A mark is a brace, one digit and a brace, so "{10}" is copied as it stands. With
        // arguments a and b, "{1}-{0}" gives "b-a", while "{2}" is copied because only indexes 0
        // and 1 exist.
        if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}' &&
            pattern[i + 1] >= '0' && pattern[i + 1] <= '9' &&
            static_cast<size_t>(pattern[i + 1] - '0') < args.size()) {
            out += args[static_cast<size_t>(pattern[i + 1] - '0')];
            i += 2;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

void LocalizationManager::SetLanguageSource(std::function<int()> source) {
    std::lock_guard lock(creationMutex);
    languageSource = std::move(source);
}

void LocalizationManager::SetTextLoader(
    std::function<std::optional<std::string>(const std::string&)> loader) {
    std::lock_guard lock(creationMutex);
    textLoader = std::move(loader);
}

void LocalizationManager::Reset() {
    std::lock_guard lock(creationMutex);
    instance.reset();
    language = chinese_hk;
    languageValue = 0;
}

void LocalizationManager::UseText(int languageCode, const std::string& resourceText) {
    std::lock_guard lock(creationMutex);
    languageValue = languageCode;
    language = ResourceFor(languageCode);
    instance.reset(new LocalizationManager(Parse(resourceText)));
}

const char* LocalizationManager::ResourceFor(int languageCode) {
    if (languageCode == 1) return chinese_zh;
    if (languageCode == 3) return chinese_jp;
    return chinese_hk;
}

// Returns the first fault found, so the later tests can rely on a readable, non-empty text. It
// reads from the asset folders directly, not through the text loader.
std::optional<std::string> LocalizationManager::ResourceFault(int languageCode) {
    std::string path = std::string("Language/") + ResourceFor(languageCode);
    auto file = engine::Resources::ResolveFile(path);
    std::string where = file ? file->string() : path + " (in no asset folder)";
    if (!file) return "the texts " + where + " are missing";
    std::string error;
    auto text =
        engine::ReadWholeFile(file->string(), &error, engine::Resources::kMaxLanguageTextBytes);
    if (!text) return "the texts " + where + " cannot be read (" + error + ")";
    if (text->empty()) return "the texts " + where + " are empty";
    auto table = Parse(*text);
    if (table.empty() || !table.count("str1"))
        return "the texts " + where + " are damaged (no \"key=text\" lines)";
    // The three languages hold the same keys: one lacking keys the others have was cut short,
    // and its buttons and messages would be blank.
    for (int other : {0, 1, 3}) {
        // Code 0 stands for any code but 1 and 3, so a languageCode of 7 is not compared with
        // itself. Comparing the pointers is enough, because ResourceFor returns one of three class
        // constants.
        if (ResourceFor(other) == ResourceFor(languageCode)) continue;
        auto otherText = engine::Resources::LoadText(std::string("Language/") + ResourceFor(other));
        if (!otherText) continue;
        size_t missing = 0;
        std::string example;
        for (const auto& entry : Parse(*otherText)) {
            if (table.count(entry.first)) continue;
            ++missing;
            // The map has no fixed order; keeping the smallest key makes the message the same on
            // each run.
            if (example.empty() || entry.first < example) example = entry.first;
        }
        if (missing > 0)
            return "the texts " + where + " are incomplete (" + std::to_string(missing) +
                   " keys missing, " + example + " among them: the file may be cut short)";
    }
    return std::nullopt;
}

const char* LocalizationManager::LongTextSuffix(int languageCode) {
    if (languageCode == 1) return "zh";
    if (languageCode == 3) return "jp";
    return "hk";
}

std::unordered_map<std::string, std::string> LocalizationManager::Parse(const std::string& text) {
    std::unordered_map<std::string, std::string> out;
    // A byte-order mark (some editors write one) is no part of the first key.
    size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + start, end - start);
        start = end + 1;
        if (line.empty()) continue;
        size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        size_t eq2 = line.find('=', eq + 1);
        std::string key(line.substr(0, eq));
        // For "a=b=c", eq is 1 and eq2 is 3, so the value is the one character "b"; without a
        // second '=' it runs to the line's end.
        std::string value(line.substr(
            eq + 1, eq2 == std::string_view::npos ? std::string_view::npos : eq2 - eq - 1));
        out[key] = std::move(value);
    }
    return out;
}

std::string LocalizationManager::Unescape(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c != '\\' || i + 1 >= s.size()) {
            out += c;
            continue;
        }
        char e = s[++i];
        switch (e) {
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            case 'f':
                out += '\f';
                break;
            case 'v':
                out += '\v';
                break;
            case 'a':
                out += '\a';
                break;
            case 'e':
                out += '\x1b';
                break;
            case 'b':
                out += '\b';
                break;
            case 'x':
            case 'u': {
                size_t digits = e == 'x' ? 2 : 4;
                unsigned cp = 0;
                size_t j = 0;
                for (; j < digits && i + 1 + j < s.size(); ++j) {
                    int h = HexValue(s[i + 1 + j]);
                    if (h < 0) break;
                    // "\x41" gives 4 * 16 + 1 = 65, the letter A.
                    cp = cp * 16 + static_cast<unsigned>(h);
                }
                if (j != digits) {  // not a valid escape: keep it as written
                    // i still points at the letter, so the digits already looked at are copied as
                    // plain text by the next rounds.
                    out += '\\';
                    out += e;
                    break;
                }
                i += digits;
                if (e == 'u' && cp >= 0xD800 && cp <= 0xDBFF && i + 6 < s.size() + 0 &&
                    s[i + 1] == '\\' && s[i + 2] == 'u') {
                    unsigned lo = 0;
                    bool ok = true;
                    for (size_t k = 0; k < 4; ++k) {
                        int h = HexValue(s[i + 3 + k]);
                        if (h < 0) ok = false;
                        lo = lo * 16 + static_cast<unsigned>(h < 0 ? 0 : h);
                    }
                    if (ok && lo >= 0xDC00 && lo <= 0xDFFF) {
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
                        i += 6;
                    }
                }
                engine::utf8::Append(out, cp);
                break;
            }
            case 'c':
                if (i + 1 < s.size()) {
                    // Keeps the low five bits, so \cA and \ca both give 1.
                    out += static_cast<char>(s[++i] & 0x1F);
                } else {
                    out += "\\c";
                }
                break;
            default:
                if (e >= '0' && e <= '7') {
                    unsigned v = static_cast<unsigned>(e - '0');
                    // Up to three octal digits in all: \101 gives 64 + 0 + 1 = 65, the letter A.
                    // The value is appended as a code point, not as a raw byte.
                    for (int k = 0; k < 2 && i + 1 < s.size() && s[i + 1] >= '0' && s[i + 1] <= '7';
                         ++k)
                        v = v * 8 + static_cast<unsigned>(s[++i] - '0');
                    engine::utf8::Append(out, v);
                } else if (!IsAlnum(e)) {
                    out += e;
                } else {  // an unknown letter escape stays as written
                    out += '\\';
                    out += e;
                }
        }
    }
    return out;
}
