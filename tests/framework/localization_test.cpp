#include <gtest/gtest.h>

#include "framework/localization_manager.h"

namespace {

TEST(LocalizationParse, LinesAndEqualsSigns) {
    auto dic = LocalizationManager::Parse("str1=甲\n\nstr2=a=b\r\nnoequals\nstr3=\nstr1=乙");
    EXPECT_EQ(dic.at("str1"), "乙");
    EXPECT_EQ(dic.at("str2"), "a");  // text behind the second '=' is dropped
    EXPECT_EQ(dic.at("str3"), "");
    EXPECT_EQ(dic.count("noequals"), 0u);
    auto cr = LocalizationManager::Parse("k=v\r\n");
    EXPECT_EQ(cr.at("k"), "v\r");  // the carriage return stays with the value
}

TEST(LocalizationCodes, ResourceAndSuffixByCode) {
    struct Case {
        int code;
        const char* resource;
        const char* suffix;
    };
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
    EXPECT_EQ(LocalizationManager::language, "chinese_hk");
    auto& l = LocalizationManager::GetInstance();
    EXPECT_EQ(asked, "Language/chinese_jp");
    EXPECT_EQ(LocalizationManager::lang(), 3);
    EXPECT_EQ(l.GetValue("str5"), "テスト");
    EXPECT_FALSE(l.GetValue("str6"));
    LocalizationManager::Reset();
}

}  // namespace
