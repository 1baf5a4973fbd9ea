// Checks every shipped text: the three language resources, the long texts, the keys the code and
// layouts ask for, and that the font face of each language can draw every character.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "data/save_slots.h"
#include "texts/font_coverage.h"
#include "texts/key_scan.h"
#include "texts/text_resource.h"
#include "texts/utf8.h"

namespace fs = std::filesystem;
using namespace text_check;

namespace {

const fs::path kAssets = TAVROSK_TEST_ASSETS;
// The assets folder must lie directly under the source root. This constant is built from kAssets,
// so it has to stay below it: globals of one file are initialised in the order they are written.
const fs::path kSourceRoot = kAssets.parent_path();

// The suffix also selects the font face and the writing rules of a language, so a new language
// needs an entry in those places too.
struct Language {
    std::string resource;  // "Language/" + resource
    std::string suffix;    // of the long texts
};
const std::vector<Language> kLanguages = {
    {"chinese_zh", "zh"}, {"chinese_hk", "hk"}, {"chinese_jp", "jp"}};
// Base names, joined to each language suffix: "gameover" and "jp" give Language/gameover_jp.txt.
const std::vector<std::string> kLongTexts = {"introduct1", "introduct2", "gameover", "strategy"};

// Keys the screens fetch whether or not their code exists yet: the numbered texts and the
// labels of the command menu's items.
std::vector<std::string> ScreenKeys() {
    std::vector<std::string> keys;
    // Both ends count, str1 to str248. With the 28 named keys below, each language must hold 276
    // keys for the screens.
    for (int i = 1; i <= 248; ++i) keys.push_back("str" + std::to_string(i));
    for (const char* k :
         {"kaiken",    "zhaoshang", "chuxun",      "zhuli",        "sousuo",    "jiaoyi",
          "zhengbing", "fenpei",    "chuzheng",    "lduo",         "zhuangbei", "xiezai",
          "lijian",    "zhaolan",   "cefan",       "quanxiang",    "qiuyuan",   "zhencha",
          "zhaoxiang", "liufang",   "chuzhan",     "yunshu",       "yidong",    "yanqing",
          "mairu",     "maichu",    "wujingxinxi", "chengchixinxi"}) {
        keys.push_back(k);
    }
    return keys;
}

// Serves the language resources and the long texts alike, as both lie in the same folder.
fs::path ResourceFile(const std::string& name) {
    return kAssets / "Language" / (name + ".txt");
}

// The parsed language resources, read once.
const std::map<std::string, ParsedResource>& Resources() {
    // The lambda runs on the first call only. The tests share its result, so they can run in any
    // order or alone.
    static const std::map<std::string, ParsedResource> resources = [] {
        std::map<std::string, ParsedResource> out;
        for (const auto& lang : kLanguages) {
            auto content = ReadFile(ResourceFile(lang.resource).string());
            ParsedResource parsed;
            if (content) {
                parsed = ParseResource(*content);
            } else {
                parsed.problems.push_back({0, "missing"});
            }
            out[lang.resource] = std::move(parsed);
        }
        return out;
    }();
    return resources;
}

std::string Where(const std::string& resource, int line) {
    std::string s = "Language/" + resource + ".txt";
    if (line > 0) s += ":" + std::to_string(line);
    return s;
}

// Adds one failure per problem instead of stopping at the first, so a single run lists all that
// needs correcting.
TEST(LanguageResources, EveryLineIsOneKeyAndOneText) {
    for (const auto& [name, parsed] : Resources()) {
        for (const auto& p : parsed.problems)
            ADD_FAILURE() << Where(name, p.line) << ": " << p.message;
    }
}

TEST(LanguageResources, AllThreeHoldTheSameKeys) {
    // Compares each language with the union of all keys, not with one chosen language. A key found
    // only in the Hong Kong file is thus reported for both of the others.
    std::set<std::string> all;
    for (const auto& [name, parsed] : Resources()) {
        for (const auto& [key, text] : parsed.texts) all.insert(key);
    }
    for (const auto& key : all) {
        for (const auto& [name, parsed] : Resources()) {
            EXPECT_TRUE(parsed.texts.count(key)) << Where(name, 0) << " lacks '" << key << "'";
        }
    }
}

TEST(LanguageResources, HoldEveryKeyTheScreensFetch) {
    for (const auto& key : ScreenKeys()) {
        for (const auto& [name, parsed] : Resources()) {
            EXPECT_TRUE(parsed.texts.count(key)) << Where(name, 0) << " lacks '" << key << "'";
        }
    }
}

TEST(LanguageResources, HoldEveryKeyTheCodeAndLayoutsUse) {
    std::vector<KeyUse> uses = ScanCodeKeys(kSourceRoot);
    std::vector<std::string> unreadable;
    for (auto& use : ScanLayoutKeys(kAssets, &unreadable)) {
        // Layout paths come back relative to the assets. The prefix makes them relative to the
        // source root, like the paths of the code keys.
        use.file = "assets/" + use.file;
        uses.push_back(use);
    }
    // A layout that cannot be parsed fails the test, since the keys it asks for would otherwise go
    // unchecked.
    for (const auto& file : unreadable) ADD_FAILURE() << "assets/" << file << ": not valid JSON";
    for (const auto& use : uses) {
        for (const auto& [name, parsed] : Resources()) {
            EXPECT_TRUE(parsed.texts.count(use.key))
                << use.file << (use.line ? ":" + std::to_string(use.line) : "") << " uses '"
                << use.key << "', missing from " << Where(name, 0);
        }
    }
}

// Keys the code keeps in constants rather than at the lookup.
TEST(LanguageResources, HoldTheKeysKeptInConstants) {
    // The scan finds a named key only as a literal argument of a lookup call. Reading the
    // constants themselves keeps this check in step when their values change.
    for (const char* key :
         {save_slots::kInvalidSlot, save_slots::kUnreadableSlot, save_slots::kSaveFailed}) {
        for (const auto& [name, parsed] : Resources()) {
            EXPECT_TRUE(parsed.texts.count(key)) << Where(name, 0) << " lacks '" << key << "'";
        }
    }
}

// The translators' catalogue lists every key with the simplified Chinese text the game ships.
TEST(LanguageResources, CatalogueMatchesTheSimplifiedChineseTexts) {
    const fs::path catalogue = kSourceRoot / "docs" / "text-catalogue.md";
    auto content = ReadFile(catalogue.string());
    ASSERT_TRUE(content) << catalogue << ": missing";
    std::map<std::string, std::string> listed;  // key -> text column
    std::istringstream lines(*content);
    std::string line;
    bool inKeyTable = false;  // the table under the "## Keys" heading
    while (std::getline(lines, line)) {
        // Each "## " heading switches the state, so the next section ends the key table. A "### "
        // heading does not match the prefix and leaves the state as it is.
        if (line.rfind("## ", 0) == 0) inKeyTable = line == "## Keys";
        // Key rows start with a backquoted key, which also passes over the table's header and
        // separator rows.
        if (!inKeyTable || line.rfind("| `", 0) != 0) continue;
        size_t keyEnd = line.find("` |", 3);
        // The last " | " opens the text column, however many columns lie between. The " |" that
        // closes the row has no blank after it and so is not found here.
        size_t textStart = line.rfind(" | ");
        if (keyEnd == std::string::npos || textStart == std::string::npos ||
            !line.ends_with(" |")) {
            continue;
        }
        std::string key = line.substr(3, keyEnd - 3);
        // For "| `str1` | note | a |" the key ends at 7 and the last separator is at 15. The row
        // is 21 long, so the text starts at 18 and has 21 - 2 - 18 = 1 character, "a". A key
        // listed twice keeps its last row.
        listed[key] = line.substr(textStart + 3, line.size() - 2 - (textStart + 3));
    }
    const auto& zh = Resources().at("chinese_zh").texts;
    // Checked in both directions: here for shipped keys that the catalogue lacks or words
    // differently, below for catalogue rows whose key is no longer shipped.
    for (const auto& [key, text] : zh) {
        auto it = listed.find(key);
        if (it == listed.end()) {
            ADD_FAILURE() << "docs/text-catalogue.md does not list '" << key << "'";
        } else {
            EXPECT_EQ(it->second, text) << "docs/text-catalogue.md, '" << key << "'";
        }
    }
    for (const auto& [key, text] : listed) {
        EXPECT_TRUE(zh.count(key))
            << "docs/text-catalogue.md lists '" << key << "', which Language/chinese_zh.txt lacks";
    }
}

struct LongText {
    std::string name;    // resource name, "Language/" + name
    std::string suffix;  // language
};

// Yields each long text in each language, 4 x 3 = 12 entries. The suffix is kept beside the name
// so that callers need not cut it out again.
std::vector<LongText> LongTextFiles() {
    std::vector<LongText> out;
    for (const auto& base : kLongTexts) {
        for (const auto& lang : kLanguages) out.push_back({base + "_" + lang.suffix, lang.suffix});
    }
    return out;
}

// A missing or undecodable file skips to the next one. The remaining checks are independent
// expectations, so one file can report several faults in a single run.
TEST(LongTexts, PresentPlainAndShapedForTheirScreens) {
    for (const auto& lt : LongTextFiles()) {
        std::string where = "Language/" + lt.name + ".txt";
        auto content = ReadFile(ResourceFile(lt.name).string());
        if (!content) {
            ADD_FAILURE() << where << ": missing";
            continue;
        }
        size_t bad = 0;
        auto decoded = DecodeUtf8(*content, &bad);
        if (!decoded) {
            ADD_FAILURE() << where << ": not UTF-8 (byte " << bad << ")";
            continue;
        }
        EXPECT_NE(content->find_first_not_of(" \n\t"), std::string::npos) << where << ": empty";
        // front() needs a non-empty text; an empty one has already failed the check above. U+3000
        // is the full-width blank, which the byte search above does not look for.
        if (!decoded->empty()) {
            char32_t first = decoded->front();
            EXPECT_FALSE(first == U' ' || first == U'\n' || first == U'\t' || first == U'\u3000')
                << where << ": starts with blank space";
        }
        EXPECT_EQ(content->find('\r'), std::string::npos) << where << ": carriage return";
        // The guide is unescaped before it is shown; the other pages are typed as written.
        EXPECT_EQ(content->find('\\'), std::string::npos) << where << ": backslash";
        // rfind with position 0 tests only the start of the text, so it returns 0 exactly when the
        // text begins with the mark. The checks below use the same form.
        EXPECT_NE(content->rfind("\xEF\xBB\xBF", 0), 0u) << where << ": byte-order mark";
        if (lt.name.rfind("gameover", 0) == 0) {
            // Typed right after "公元", the year, "年，" and the ruler's name.
            EXPECT_NE(content->rfind("公元", 0), 0u) << where << ": repeats the date";
            // The marks are strings, not chars, because each full-width one takes three bytes in
            // UTF-8.
            for (const char* p : {"，", "。", "、", ","}) {
                EXPECT_NE(content->rfind(p, 0), 0u) << where << ": starts with punctuation";
            }
        }
    }
}

// Forms that belong to another language: the Taiwan 裡 in Hong Kong texts, the corner brackets
// of Hong Kong and Japan in Simplified ones, Chinese quotation marks and the Chinese wave dash in
// Japanese ones.
TEST(LanguageResources, EachLanguageWritesInItsOwnForms) {
    struct Rule {
        std::string suffix;
        std::string form;
        // Used only in the failure message; it is advice for the translator and is not searched
        // for.
        std::string instead;
    };
    const std::vector<Rule> rules = {{"hk", "裡", "裏"}, {"zh", "「", "“"},
                                     {"zh", "」", "”"},  {"jp", "“", "「"},
                                     {"jp", "”", "」"},  {"jp", "～", "nothing or 。"}};
    std::vector<std::pair<std::string, std::string>> files;  // resource name, language suffix
    for (const auto& lang : kLanguages) files.push_back({lang.resource, lang.suffix});
    for (const auto& lt : LongTextFiles()) files.push_back({lt.name, lt.suffix});
    for (const auto& [name, suffix] : files) {
        auto content = ReadFile(ResourceFile(name).string());
        if (!content) continue;  // reported by the other checks
        // Goes through the raw lines, not the parsed entries, so line numbers match the file and
        // long texts pass through the same loop.
        std::istringstream lines(*content);
        std::string line;
        for (int n = 1; std::getline(lines, line); ++n) {
            for (const Rule& r : rules) {
                // Searching bytes is enough here: in well-formed UTF-8 an encoded character cannot
                // match in the middle of another one.
                if (r.suffix == suffix && line.find(r.form) != std::string::npos)
                    ADD_FAILURE() << Where(name, n) << ": '" << r.form << "', write " << r.instead;
            }
        }
    }
}

// Chinese texts write their punctuation full width: a comma, stop or mark typed half width
// beside a Chinese character or a full-width bracket ("）,经验", "迎战!") looks cramped.
TEST(LanguageResources, ChineseTextsUseFullWidthPunctuation) {
    // Covers the common Chinese characters, the CJK punctuation block and the full-width forms.
    // Curly quotes (U+201C, U+201D) lie outside these ranges, so a half-width mark beside one is
    // not reported on their account.
    auto wide = [](char32_t c) {
        return (c >= U'\u4e00' && c <= U'\u9fff') || (c >= U'\u3000' && c <= U'\u303f') ||
               (c >= U'\uff00' && c <= U'\uffef');
    };
    // The half-width full stop is not in this list, so it is not reported.
    const std::u32string narrow = U",!?;:";
    std::vector<std::string> names;
    for (const auto& lang : kLanguages)
        if (lang.suffix != "jp") names.push_back(lang.resource);
    for (const auto& lt : LongTextFiles())
        if (lt.suffix != "jp") names.push_back(lt.name);
    for (const auto& name : names) {
        auto content = ReadFile(ResourceFile(name).string());
        if (!content) continue;  // reported by the other checks
        std::istringstream lines(*content);
        std::string line;
        for (int n = 1; std::getline(lines, line); ++n) {
            // Decoded because the test looks at neighbouring characters, and bytes would split
            // them. A line that does not decode is skipped here; the UTF-8 checks report it.
            auto text = DecodeUtf8(line, nullptr);
            if (!text) continue;
            for (size_t i = 0; i < text->size(); ++i) {
                if (narrow.find((*text)[i]) == std::u32string::npos) continue;
                // The index tests come first to keep both neighbours inside the line. In "迎战!" the
                // mark follows a Chinese character and fails, while the comma in "1,000" stands
                // between digits and passes.
                bool before = i > 0 && wide((*text)[i - 1]);
                bool after = i + 1 < text->size() && wide((*text)[i + 1]);
                if (before || after)
                    ADD_FAILURE() << Where(name, n) << ": half-width punctuation in '" << line
                                  << "'";
            }
        }
    }
}

TEST(Fonts, TheFaceOfEachLanguageDrawsEveryShippedCharacter) {
    std::map<std::string, std::unique_ptr<FontFace>> faces;
    // Looks up each face once and keeps the result, even a null one. A font that is not installed
    // is therefore reported once, and the files of that language are then skipped.
    auto faceFor = [&](const std::string& suffix) -> FontFace* {
        auto it = faces.find(suffix);
        if (it != faces.end()) return it->second.get();
        std::string error;
        auto face = FontFace::Find(FaceFamilyFor(suffix), &error);
        if (!face) ADD_FAILURE() << error << " (Debian package fonts-noto-cjk)";
        return (faces[suffix] = std::move(face)).get();
    };
    std::vector<std::pair<std::string, std::string>> files;  // resource name, language suffix
    for (const auto& lang : kLanguages) files.push_back({lang.resource, lang.suffix});
    for (const auto& lt : LongTextFiles()) files.push_back({lt.name, lt.suffix});
    for (const auto& [name, suffix] : files) {
        FontFace* face = faceFor(suffix);
        if (!face) continue;
        auto content = ReadFile(ResourceFile(name).string());
        if (!content) continue;  // reported by the other checks
        auto decoded = DecodeUtf8(*content);
        if (!decoded) continue;
        int line = 1, misses = 0;
        for (char32_t cp : *decoded) {
            if (cp == U'\n') {
                ++line;
                continue;
            }
            // Control characters such as tabs are not drawn, so they need no glyph.
            if (cp < 0x20 || face->Covers(cp)) continue;
            // Counts every miss but names only the first 20 in a file. With 25 misses there are 20
            // single failures and one closing line with the total, so a wrong face does not flood
            // the output.
            if (++misses <= 20) {
                ADD_FAILURE() << Where(name, line) << ": '" << EncodeUtf8(cp) << "' "
                              << CodePointName(cp) << " has no glyph in " << FaceFamilyFor(suffix);
            }
        }
        if (misses > 20)
            ADD_FAILURE() << Where(name, 0) << ": " << misses << " characters without a glyph";
    }
}

}  // namespace
