// Every name in the scenario files can be drawn by the face of the file's language.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <vector>

#include "db/json_form.h"
#include "texts/font_coverage.h"
#include "texts/utf8.h"

namespace {

using text_check::DecodeUtf8;
using text_check::EncodeUtf8;
using text_check::FaceFamilyFor;
using text_check::FontFace;
using text_check::ReadFile;

// The folder comes from a macro that the build has to define as a path.
const std::filesystem::path kAssets = TAVROSK_TEST_ASSETS;

TEST(Fonts, TheFaceOfEachScenarioVariantDrawsEveryName) {
    struct Variant {
        const char* suffix;
        std::vector<std::string> files;
    };
    // Each language is checked against its own face, because a glyph present in one face says
    // nothing about the others.
    for (const Variant& v :
         {Variant{"zh", {"HeroBAK2.json", "CityBAK.json", "Equip.json"}},
          Variant{"hk", {"HeroBAK_HK2.json", "CityBAK_HK.json", "Equip_HK.json"}},
          Variant{"jp", {"HeroBAK_JP2.json", "CityBAK_JP.json", "Equip_JP.json"}}}) {
        std::string error;
        auto face = FontFace::Find(FaceFamilyFor(v.suffix), &error);
        // An assertion, since the face is dereferenced below; without the font installed the test
        // stops here with a hint.
        ASSERT_TRUE(face) << error << " (Debian package fonts-noto-cjk)";
        for (const std::string& file : v.files) {
            auto content = ReadFile((kAssets / file).string());
            ASSERT_TRUE(content) << file << " is missing";
            auto doc = db::Json::parse(*content);
            for (const auto& record : doc.at("RECORDS")) {
                // A record without a name gives an empty text, which has no characters to check
                // and passes.
                auto name = db::JsonText(record, "name").value_or("");
                auto decoded = DecodeUtf8(name);
                // Text that cannot be decoded ends the test, as there are no code points to go
                // through.
                ASSERT_TRUE(decoded) << file << ": record " << record.value("id", db::Json()).dump()
                                     << ": name is not UTF-8";
                for (char32_t cp : *decoded) {
                    // An expectation rather than an assertion, so one run lists all missing glyphs
                    // with their records.
                    EXPECT_TRUE(face->Covers(cp))
                        << file << ": record " << record.value("id", db::Json()).dump() << " ("
                        << name << "): '" << EncodeUtf8(cp) << "' has no glyph in "
                        << FaceFamilyFor(v.suffix);
                }
            }
        }
    }
}

}  // namespace
