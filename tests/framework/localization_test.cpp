/*
 * Checks the language texts from raw file to shown string. Parse turns lines into a table, Format
 * fills numbered places, Unescape resolves backslash escapes, and a numeric language code picks
 * the resource and the suffix for long texts. The manager is one shared instance, built on first
 * use from a language source and a text loader, so tests that touch it reset it before they end.
 * The last test writes real files below a temporary resource root and checks that an unusable one
 * is reported.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/res/resources.h"
#include "framework/localization_manager.h"
#include "support/test_db.h"

namespace {

TEST(LocalizationParse, LinesAndEqualsSigns) {
    // The text has two str1 lines to show that the later one wins, and an empty line and one
    // without '=' that must be passed over.
    auto dic = LocalizationManager::Parse("str1=甲\n\nstr2=a=b\r\nnoequals\nstr3=\nstr1=乙");
    EXPECT_EQ(dic.at("str1"), "乙");
    EXPECT_EQ(dic.at("str2"), "a");  // text behind the second '=' is dropped
    EXPECT_EQ(dic.at("str3"), "");
    EXPECT_EQ(dic.count("noequals"), 0u);
    // In the str2 line above, the carriage return went away with the dropped "=b". Here nothing is
    // dropped, so it shows.
    auto cr = LocalizationManager::Parse("k=v\r\n");
    EXPECT_EQ(cr.at("k"), "v\r");  // the carriage return stays with the value
}

TEST(LocalizationFormat, PutsEachArgumentWhereTheLanguageWantsIt) {
    // Code 3 is the Japanese table. This replaces the shared instance for the whole process, hence
    // the Reset at the end.
    LocalizationManager::UseText(3, "day={0}日目\nswap={1}が{0}を\nraw={0}と{{1}}\nnone=甲\n");
    const auto& loc = LocalizationManager::GetInstance();
    EXPECT_EQ(loc.Format("day", {"12"}), "12日目");
    EXPECT_EQ(loc.Format("swap", {"城", "兵"}), "兵が城を");
    EXPECT_EQ(loc.Format("swap", {"{1}", "x"}), "xが{1}を");  // an argument is not read again
    EXPECT_EQ(loc.Format("swap", {"城"}), "{1}が城を");       // a missing argument stays marked
    EXPECT_EQ(loc.Format("raw", {"a"}), "aと{{1}}");
    EXPECT_EQ(loc.Format("none", {"a"}), "甲");
    EXPECT_EQ(loc.Format("absent", {"a"}), "");
    LocalizationManager::Reset();
}

TEST(LocalizationCodes, ResourceAndSuffixByCode) {
    struct Case {
        int code;
        const char* resource;
        const char* suffix;
    };
    // Codes 0 and 2 share the same resource and suffix.
    for (Case c : {Case{0, "chinese_hk", "hk"}, Case{1, "chinese_zh", "zh"},
                   Case{2, "chinese_hk", "hk"}, Case{3, "chinese_jp", "jp"}}) {
        EXPECT_STREQ(LocalizationManager::ResourceFor(c.code), c.resource) << c.code;
        EXPECT_STREQ(LocalizationManager::LongTextSuffix(c.code), c.suffix) << c.code;
    }
}

TEST(LocalizationUnescape, RegexRules) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Raw strings hand over the backslashes untouched. An escape with no meaning keeps its
    // backslash if a letter follows (\q) but loses it before punctuation (\.), and a lone one at
    // the end stays.
    for (Case c : {Case{R"(a\nb)", "a\nb"}, Case{R"(\t)", "\t"}, Case{R"(\u4e2d)", "中"},
                   Case{R"(\x41)", "A"}, Case{R"(\\)", "\\"}, Case{R"(\.)", "."},
                   Case{R"(\q)", "\\q"}, Case{R"(end\)", "end\\"}}) {
        EXPECT_EQ(LocalizationManager::Unescape(c.in), c.out) << c.in;
    }
}

TEST(LocalizationService, CreatedFromTheLanguageSource) {
    std::string asked;
    LocalizationManager::SetLanguageSource([] { return 3; });
    LocalizationManager::SetTextLoader([&](const std::string& path) -> std::optional<std::string> {
        asked = path;
        return std::string("str5=テスト\n");
    });
    LocalizationManager::Reset();
    // After Reset the name is back at its default although the source says 3. The source and
    // loader are asked only when GetInstance builds the instance.
    EXPECT_EQ(LocalizationManager::language, "chinese_hk");
    auto& l = LocalizationManager::GetInstance();
    EXPECT_EQ(asked, "Language/chinese_jp");
    EXPECT_EQ(LocalizationManager::lang(), 3);
    EXPECT_EQ(l.GetValue("str5"), "テスト");
    // An absent key gives no value at all here, whereas Format gives an empty text for one.
    EXPECT_FALSE(l.GetValue("str6"));
    LocalizationManager::Reset();
}

}  // namespace

// A language file the start cannot use is named with what is wrong with it.
TEST(LocalizationResource, AnUnusableFileIsRefusedWithItsPath) {
    testing_support::TempDir dir;
    // The roots are shared by the whole process, so they are kept here and put back at the end.
    auto saved = engine::Resources::Roots();
    engine::Resources::SetRoots({dir.Path()});
    std::filesystem::create_directories(dir.File("Language"));
    std::string file = dir.File("Language/chinese_zh.txt");
    struct Case {
        const char* name;
        std::optional<std::string> content;  // nothing: no file at all
        const char* says;
    };
    // The binary content has its length spelled out, 8 + 3 = 11, because it ends in zero bytes
    // that a C string would lose.
    const Case cases[] = {
        {"missing", std::nullopt, "missing"},
        {"empty", std::string(), "empty"},
        {"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0", 11), "damaged"},
        {"no str1", std::string("name=x\n"), "damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(file);
        if (c.content) std::ofstream(file, std::ios::binary) << *c.content;
        // Without this, content cached from the case before could be judged in place of the file
        // just written.
        engine::Resources::ClearCache();
        auto fault = LocalizationManager::ResourceFault(1);
        ASSERT_TRUE(fault);
        // A file that exists is named by its full path. A missing one has no such path, so the
        // resource name is looked for.
        EXPECT_NE(fault->find(c.content ? file : std::string("Language/chinese_zh")),
                  std::string::npos)
            << *fault;
        EXPECT_NE(fault->find(c.says), std::string::npos) << *fault;
    }
    // The counterpart: a single str1 line is enough for the file to be accepted.
    std::ofstream(file, std::ios::binary) << "str1=开始\n";
    engine::Resources::ClearCache();
    EXPECT_FALSE(LocalizationManager::ResourceFault(1));
    engine::Resources::SetRoots(saved);
    engine::Resources::ClearCache();
}
