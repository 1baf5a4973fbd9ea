// The checker's own pieces, on small fixtures: they must catch what the shipped-file checks
// rely on them to catch.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "support/test_db.h"
#include "texts/font_coverage.h"
#include "texts/key_scan.h"
#include "texts/text_resource.h"
#include "texts/utf8.h"

namespace fs = std::filesystem;
using namespace text_check;

namespace {

// Creates the parent folders first, because an ofstream makes no directories itself. Binary mode
// keeps bytes such as "\r\n" as given, and the temporary stream closes at the end of the
// statement, so a scan that follows reads the whole file.
void Write(const fs::path& path, const std::string& content) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

// Comparing sets makes the expectations independent of scan order and of how often a key is found.
std::set<std::string> Keys(const std::vector<KeyUse>& uses) {
    std::set<std::string> keys;
    for (const auto& u : uses) keys.insert(u.key);
    return keys;
}

TEST(Utf8, AcceptsWellFormedAndRefusesFaults) {
    struct Case {
        std::string bytes;
        bool valid;
        size_t badAt;
    };
    // The refused cases are an overlong NUL after "a" (fault at byte 1), an encoded surrogate, a
    // three-byte sequence cut short after "ab" (reported at its lead byte, 2), a byte that never
    // occurs in UTF-8, and U+110000, one above the last code point.
    for (const Case& c : {Case{"abc", true, 0}, Case{"\xE4\xB8\xAD\xE6\x96\x87", true, 0},
                          Case{"\xF0\xA0\x80\x8B", true, 0}, Case{"a\xC0\x80", false, 1},
                          Case{"\xED\xA0\x80", false, 0}, Case{"ab\xE4\xB8", false, 2},
                          Case{"\xFF", false, 0}, Case{"\xF4\x90\x80\x80", false, 0}}) {
        // 99 matches no expected offset, so a decoder that refuses the text without setting the
        // offset fails the check below.
        size_t bad = 99;
        auto decoded = DecodeUtf8(c.bytes, &bad);
        EXPECT_EQ(decoded.has_value(), c.valid) << c.bytes;
        if (!c.valid) {
            EXPECT_EQ(bad, c.badAt) << c.bytes;
        }
    }
    EXPECT_EQ(*DecodeUtf8("\xE4\xB8\xAD"), std::u32string(1, U'\u4E2D'));
    EXPECT_EQ(EncodeUtf8(U'\u4E2D'), "\xE4\xB8\xAD");
    EXPECT_EQ(CodePointName(U'\u4E2D'), "U+4E2D");
}

TEST(ResourceFormat, ReportsEveryLineTheGameWouldMisread) {
    struct Case {
        std::string content;
        std::string problem;  // empty: no problem expected
        int line;
    };
    for (const Case& c : {
             Case{"str1=开始\nstr2=继续\n", "", 0},
             Case{"str1=开始\n\nstr2=继续", "", 0},
             Case{"str1=开始\nstr2\n", "no '='", 2},
             Case{"str1=a=b\n", "second '='", 1},
             Case{"str1=开始\r\n", "carriage return", 1},
             Case{"=text\n", "empty key", 1},
             Case{"str 1=text\n", "blank inside key", 1},
             Case{"str1=\n", "empty text", 1},
             Case{"str1=a\nstr1=b\n", "repeated", 2},
             Case{"str1=a\\nb\n", "backslash", 1},
             Case{"\xEF\xBB\xBFstr1=a\n", "byte-order mark", 1},
             Case{"str1=\xC0\x80\n", "not UTF-8", 0},
         }) {
        auto parsed = ParseResource(c.content);
        if (c.problem.empty()) {
            // The message after << is evaluated only when the expectation fails, so problems[0] is
            // not read while the list is empty.
            EXPECT_TRUE(parsed.problems.empty()) << c.content << ": " << parsed.problems[0].message;
            continue;
        }
        // ASSERT rather than EXPECT: the next checks index problems[0], which needs a non-empty
        // list. Only the first problem of each case is compared.
        ASSERT_FALSE(parsed.problems.empty()) << c.content;
        EXPECT_NE(parsed.problems[0].message.find(c.problem), std::string::npos)
            << c.content << ": " << parsed.problems[0].message;
        EXPECT_EQ(parsed.problems[0].line, c.line) << c.content;
    }
    auto parsed = ParseResource("str1=a\nstr1=b\n");
    EXPECT_EQ(parsed.texts.at("str1"), "a");  // the first one stands, as in the game
}

TEST(KeyScan, FindsNumberedAndNamedKeysInCodeOnly) {
    testing_support::TempDir dir;
    fs::path root = dir.Path();
    // Near misses sit beside real keys: "strength" has no number, "str12x" has a letter after it,
    // and "str" + n is not a whole literal, so the expected set holds none of them. The blanks
    // inside the call parentheses must not hide a key.
    Write(root / "commands/interior.cpp",
          "ShowToast(Text(\"str15\"));\n"
          "auto label = loc.GetValue( \"kaiken\" );\n"
          "int strength = hero.strength; const char* s = \"strength\"; auto t = \"str12x\";\n"
          "tip = loc.Format(\"battleDay\", {n}) + T( \"pickEnemyCity\" ) + Text(\"str\" + n);\n");
    // Numbered keys count wherever the literal stands, here in a table with no lookup call, and in
    // a subfolder of a scanned folder.
    Write(root / "battle/sub/rule.h",
          "constexpr const char* kWeather[] = {\"str172\", \"str173\"};\n");
    Write(root / "tools/gen.cpp", "\"str900\"\n");      // not game code
    Write(root / "screens/notes.txt", "\"str901\"\n");  // not a source file
    auto uses = ScanCodeKeys(root);
    EXPECT_EQ(Keys(uses), (std::set<std::string>{"str15", "kaiken", "battleDay", "pickEnemyCity",
                                                 "str172", "str173"}));
    // Checks the position as well: the path keeps its folder below the root, and lines count from
    // 1.
    for (const auto& u : uses) {
        if (u.key == "kaiken") {
            EXPECT_EQ(u.file, "commands/interior.cpp");
            EXPECT_EQ(u.line, 2);
        }
    }
}

// Folders that do not exist are neither an error nor an unreadable layout.
TEST(KeyScan, EmptyTreeUsesNoKeys) {
    testing_support::TempDir dir;
    EXPECT_TRUE(ScanCodeKeys(dir.Path()).empty());
    std::vector<std::string> unreadable;
    EXPECT_TRUE(ScanLayoutKeys(dir.Path(), &unreadable).empty());
    EXPECT_TRUE(unreadable.empty());
}

TEST(KeyScan, FindsLocalizationTextKeysInLayouts) {
    testing_support::TempDir dir;
    fs::path assets = dir.Path();
    // Title holds the key directly, Hint in a child object, and Other under a member named
    // LocalizationText. Anim has a "key" but no LocalizationText, so "DialogOpen" must stay out of
    // the result.
    Write(assets / "Panels/StartPanel.json", R"({
      "name": "StartPanel",
      "children": [
        {"name": "Title", "components": [{"type": "Text"}, {"type": "LocalizationText", "key": "str203"}]},
        {"name": "Hint", "components": [{"script": "LocalizationText", "fields": {"key": "str204"}}]},
        {"name": "Other", "LocalizationText": {"key": "str205"}},
        {"name": "Anim", "animator": {"states": [{"key": "DialogOpen"}]}}
      ]})");
    Write(assets / "Prefabs/MenuItem.json", R"([{"type": "LocalizationText", "key": "kaiken"}])");
    Write(assets / "Prefabs/Broken.json", "{ not json");
    // A valid component, but outside Panels and Prefabs, so str999 must not appear.
    Write(assets / "Map/1-2.json", R"({"type": "LocalizationText", "key": "str999"})");
    std::vector<std::string> unreadable;
    auto uses = ScanLayoutKeys(assets, &unreadable);
    EXPECT_EQ(Keys(uses), (std::set<std::string>{"str203", "str204", "str205", "kaiken"}));
    // The broken layout is listed by its path below the assets, and the other files are still
    // scanned.
    EXPECT_EQ(unreadable, std::vector<std::string>{"Prefabs/Broken.json"});
}

TEST(FontCoverage, FindsTheFaceByFamilyAndAnswersPerCharacter) {
    std::string error;
    auto face = FontFace::Find("Noto Sans CJK SC", &error);
    // Stops the test here when the font is not installed, since the lines below dereference the
    // face.
    ASSERT_TRUE(face) << error;
    EXPECT_TRUE(face->Covers(U'\u4E2D'));  // 中
    EXPECT_TRUE(face->Covers(U'A'));
    EXPECT_FALSE(face->Covers(U'\u0378'));  // unassigned
    auto japanese = FontFace::Find("Noto Sans CJK JP", &error);
    ASSERT_TRUE(japanese) << error;
    // One collection file holds both; the face index tells them apart.
    EXPECT_NE(std::make_pair(face->File(), face->Index()),
              std::make_pair(japanese->File(), japanese->Index()));
    EXPECT_FALSE(FontFace::Find("No Such Family At All", &error));
    EXPECT_NE(error.find("No Such Family At All"), std::string::npos);
    EXPECT_EQ(FaceFamilyFor("jp"), "Noto Sans CJK JP");
    // Hong Kong shares the Traditional Chinese face, and a suffix without a face gives an empty
    // name.
    EXPECT_EQ(FaceFamilyFor("hk"), "Noto Sans CJK TC");
    EXPECT_EQ(FaceFamilyFor("xx"), "");
}

}  // namespace
