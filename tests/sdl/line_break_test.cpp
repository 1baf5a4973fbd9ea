#include "engine/sdl/line_break.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/utf8.h"

namespace {

using engine::sdl::BreakLines;
using engine::sdl::IsNoLineEnd;
using engine::sdl::IsNoLineStart;
using engine::utf8::Next;

// A monospaced measure: CJK and full-width characters are 2 wide, everything else 1.
float Cells(std::string_view s) {
    float w = 0;
    for (size_t i = 0; i < s.size();) {
        char32_t c = Next(s, i);
        w += c >= 0x2E80 ? 2 : 1;
    }
    return w;
}

std::vector<std::string> Lines(const std::string& text, float width) {
    std::vector<std::string> out;
    for (const auto& l : BreakLines(text, width, Cells)) out.emplace_back(l.Of(text));
    return out;
}

struct Case {
    const char* name;
    std::string text;
    float width;
    std::vector<std::string> lines;
};

// A failing row is named in the output.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class LineBreakTable : public ::testing::TestWithParam<Case> {};

TEST_P(LineBreakTable, BreaksAsExpected) {
    const Case& c = GetParam();
    EXPECT_EQ(Lines(c.text, c.width), c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineBreakTable,
    ::testing::Values(
        Case{"PlainCjkBreaksAnywhere", "天下大势分久必合", 8, {"天下大势", "分久必合"}},
        // "，" would start the second line: "势" goes down with it.
        Case{"CommaCarriesTheCharacterBefore",
             "天下大势，分久必合",
             8,
             {"天下大", "势，分久", "必合"}},
        Case{"FullStopNeverStartsALine", "话说天下。", 8, {"话说天", "下。"}},
        Case{"ClosingBracketAndMarks", "他说「好！」", 8, {"他说", "「好！」"}},
        Case{"QuestionAndExclamation", "可乎？可！", 6, {"可乎？", "可！"}},
        // "「" may not end the first line, "」" may not start the last one.
        Case{"OpeningBracketNeverEndsALine", "曰：「天命」", 6, {"曰：", "「天", "命」"}},
        Case{"EnumerationCommaAndJapaneseSmallKana",
             "ちょっと、まって",
             6,
             {"ちょっ", "と、", "まって"}},
        // One character a line: the rule cannot hold, and nothing is lost or overflows.
        Case{"TooNarrowToKeepTheRule", "ちょっと", 2, {"ち", "ょ", "っ", "と"}},
        Case{"LatinWrapsAtSpaces", "the quick brown fox", 10, {"the quick", "brown fox"}},
        Case{"LatinPunctuationStaysWithItsWord", "Liu Bei, Guan Yu", 8, {"Liu Bei,", "Guan Yu"}},
        Case{"LongWordIsBrokenBetweenLetters", "abcdefghij", 4, {"abcd", "efgh", "ij"}},
        Case{"MixedScripts", "刘备Liu Bei", 7, {"刘备Liu", "Bei"}},
        Case{"LineFeedsKeepEmptyLines", "甲\n\n乙", 20, {"甲", "", "乙"}},
        Case{"NoWidthOnlyLineFeeds",
             "天下大势，分久必合\r\n合久必分",
             0,
             {"天下大势，分久必合", "合久必分"}},
        Case{"WideCharacterInNarrowBox", "天下", 1, {"天", "下"}}, Case{"EmptyText", "", 10, {""}},
        // A name and the signed figure after it go down together (an all-heroes summary).
        Case{"NameKeepsItsFigure", "刘备 +90、曹操 +84", 14, {"刘备 +90、", "曹操 +84"}},
        Case{"NameIsNotPartedBeforeItsFigure", "乙 +5，张飞 -12", 10, {"乙 +5，", "张飞 -12"}},
        Case{"FullWidthSign", "甲，曹操＋84", 8, {"甲，", "曹操＋84"}},
        Case{"LatinWordKeepsItsFigure", "Guan Yu +12", 8, {"Guan", "Yu +12"}},
        // A name is four characters at most: the rest of a longer run may stay behind.
        Case{"OnlyTheLastFourCharactersAreTheName",
             "天下大势分久必合 +1",
             16,
             {"天下大势", "分久必合 +1"}},
        // Too wide together for the box: the ordinary break between them.
        Case{"NameAndFigureTooWideBreakAsBefore", "兵力 -120", 6, {"兵力", "-120"}},
        // After punctuation a figure is no name's, and may start a line as before.
        Case{"FigureAfterColonMayStartALine", "征募士兵：+700", 10, {"征募士兵：", "+700"}},
        Case{"UnsignedNumberMayStartALine", "曹操 84", 5, {"曹操", "84"}}),
    [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

// Every width over a text full of punctuation: lines fit, nothing is lost, and no line starts
// with closing punctuation nor ends with an opening bracket.
TEST(LineBreak, PunctuationRulesHoldAtEveryWidth) {
    const std::string text =
        "「天下大势，分久必合，合久必分。」周末七国分争，并入于秦！及秦灭之后，楚、汉分争，又并入于"
        "汉？";
    for (int width = 6; width <= 40; width += 2) {
        auto spans = BreakLines(text, static_cast<float>(width), Cells);
        std::string joined;
        for (const auto& s : spans) {
            std::string line(s.Of(text));
            ASSERT_FALSE(line.empty()) << "width " << width;
            joined += line;
            EXPECT_LE(Cells(line), width) << line;
            size_t i = 0;
            EXPECT_FALSE(IsNoLineStart(Next(line, i)) && &s != &spans.front())
                << "starts: " << line;
            size_t last = line.size() - 1;
            while ((static_cast<unsigned char>(line[last]) & 0xC0) == 0x80) --last;
            size_t j = last;
            EXPECT_FALSE(IsNoLineEnd(Next(line, j)) && &s != &spans.back()) << "ends: " << line;
        }
        EXPECT_EQ(joined, text) << "width " << width;
    }
}

}  // namespace
