// The one UTF-8 decoder: well-formed sequences are characters, every other byte is one U+FFFD.
#include "engine/core/utf8.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/file_io.h"
#include "support/test_db.h"

namespace {

using engine::utf8::kReplacement;

// Each case runs through every entry point of the decoder, so Next, Count and IsWellFormed must
// agree on the same bytes. The expected length counts characters, with one for each ill-formed
// byte.
TEST(Utf8, DecodesWellFormedAndGivesOneReplacementPerIllFormedByte) {
    struct Case {
        const char* name;
        std::string bytes;
        std::u32string decoded;
    };
    const char32_t R = kReplacement;
    const Case cases[] = {
        {"ascii and CJK", "a国", U"a国"},
        {"two, three and four bytes", "\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80", U"é中😀"},
        {"a stray continuation byte", "a\x80z", {U'a', R, U'z'}},
        {"a byte that starts nothing", "\xFF\xFE", {R, R}},
        {"a sequence cut short at the end", "\xE5\x9B", {R, R}},
        {"a sequence cut short by ascii",
         "\xE5\x9B"
         "a",
         {R, R, U'a'}},
        {"an overlong slash", "\xC0\xAF", {R, R}},
        {"an overlong three-byte form", "\xE0\x80\xAF", {R, R, R}},
        {"a surrogate", "\xED\xA0\x80", {R, R, R}},
        {"above U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
        {"the last code point", "\xF4\x8F\xBF\xBF", {char32_t{0x10FFFF}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::u32string got;
        // Next moves i forward itself, which is why the loop has no increment. For the two bytes
        // E5 9B it must stop at 1 and then at 2, giving two replacements. A call that left i in
        // place would never end.
        for (size_t i = 0; i < c.bytes.size();) got.push_back(engine::utf8::Next(c.bytes, i));
        EXPECT_EQ(got, c.decoded);
        EXPECT_EQ(engine::utf8::Count(c.bytes), c.decoded.size());
        // The expected verdict is derived from the decoded text, so a case that holds a genuine,
        // correctly encoded U+FFFD would be wrongly expected to be ill-formed here.
        bool wellFormed = c.decoded.find(R) == std::u32string::npos;
        size_t bad = 0;
        EXPECT_EQ(engine::utf8::IsWellFormed(c.bytes, &bad), wellFormed);
        std::string again;
        for (char32_t cp : c.decoded) engine::utf8::Append(again, cp);
        // Only well-formed bytes survive the round trip. FF FE decodes to two replacements, which
        // encode to three bytes each, so six bytes would come back for two.
        if (wellFormed) {
            EXPECT_EQ(again, c.bytes);
        }
    }
}

TEST(Utf8, CutsTextsAtCharacters) {
    // The literal is split because a hex escape takes in every hex digit that follows, and "a" is
    // one.
    const std::string text =
        "關羽\xFF"
        "a";
    EXPECT_EQ(engine::utf8::First(text, 1), "關");
    EXPECT_EQ(engine::utf8::First(text, 3), "關羽\xFF");
    // Asking for more characters than the four there are returns the whole text.
    EXPECT_EQ(engine::utf8::First(text, 9), text);
    EXPECT_EQ(engine::utf8::DropLast(text), "關羽\xFF");
    EXPECT_EQ(engine::utf8::DropLast("關羽\xFF"), "關羽");
    EXPECT_EQ(engine::utf8::DropLast(""), "");
    EXPECT_EQ(engine::utf8::Encode(0xD800), "\xEF\xBF\xBD") << "a surrogate is never written";
}

TEST(FileIo, ReadsWholeFilesAndSaysWhyNot) {
    testing_support::TempDir dir;
    const std::string path = dir.File("a.bin");
    // The length is given because the text holds a zero byte, where a plain C string would end: 3
    // + 1 + 3 + 1 + 1 = 9.
    const std::string bytes("one\0two\n\xFF", 9);
    std::string error;
    ASSERT_TRUE(engine::WriteFileAtomically(path, bytes, &error)) << error;
    EXPECT_EQ(engine::ReadWholeFile(path), bytes);
    EXPECT_FALSE(engine::ReadWholeFile(dir.File("none.bin"), &error));
    EXPECT_NE(error.find("cannot open " + dir.File("none.bin")), std::string::npos) << error;
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
    EXPECT_FALSE(engine::ReadWholeFile(dir.Path(), &error)) << "a folder is no file";
}

}  // namespace
