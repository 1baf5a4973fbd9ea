/*
 * Checks the way from a language code to a Noto CJK family name, and from that name to a font file
 * and a face index within it. The lookups use the fonts installed on the machine, so the tests
 * that expect a face need the Noto CJK collections there.
 */
#include "engine/sdl/font_finder.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace engine::sdl;

TEST(FontFinder, EachLanguageHasItsOwnFaceOfTheCollection) {
    EXPECT_EQ(CjkFamily("zh", FaceStyle::Sans), "Noto Sans CJK SC");
    EXPECT_EQ(CjkFamily("hk", FaceStyle::Sans), "Noto Sans CJK TC");
    EXPECT_EQ(CjkFamily("jp", FaceStyle::Serif), "Noto Serif CJK JP");
    // A code without a family of its own gets the same one as zh.
    EXPECT_EQ(CjkFamily("fr", FaceStyle::Sans), "Noto Sans CJK SC");

    // Sets drop duplicates, so their final sizes count the distinct files and faces.
    std::set<int> indices;
    std::set<std::string> files;
    for (const char* lang : {"zh", "hk", "jp"}) {
        std::string error;
        auto face = FindFontFace(CjkFamily(lang, FaceStyle::Sans), false, &error);
        ASSERT_TRUE(face) << error;
        EXPECT_EQ(face->family, CjkFamily(lang, FaceStyle::Sans));
        EXPECT_FALSE(face->bold);
        indices.insert(face->index);
        files.insert(face->file);
    }
    EXPECT_EQ(files.size(), 1u);    // one collection file...
    EXPECT_EQ(indices.size(), 3u);  // ...three different faces in it
}

TEST(FontFinder, BoldComesFromTheBoldFile) {
    auto regular = FindFontFace("Noto Serif CJK SC", false);
    auto bold = FindFontFace("Noto Serif CJK SC", true);
    ASSERT_TRUE(regular && bold);
    EXPECT_TRUE(bold->bold);
    EXPECT_NE(regular->file, bold->file);
}

// The lookup returns nothing rather than a substitute face.
TEST(FontFinder, AMissingFamilyNamesThePackage) {
    std::string error;
    auto face = FindFontFace("Tavrosk Imaginary Brush", false, &error);
    EXPECT_FALSE(face);
    EXPECT_NE(error.find("Tavrosk Imaginary Brush"), std::string::npos) << error;
    EXPECT_NE(error.find("fonts-noto-cjk"), std::string::npos) << error;
}

}  // namespace
