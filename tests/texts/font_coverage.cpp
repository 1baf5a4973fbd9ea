/*
 * Answers whether a font can draw a character, in two stages. FindRegular asks fontconfig for the
 * faces of a family and picks a file and face index; FontFace::Find then opens that face with
 * FreeType and selects its Unicode map. Covers relies on that map, so a FontFace is handed out
 * only after every step has succeeded.
 */
#include "texts/font_coverage.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdlib>
#include <cstring>

namespace text_check {

// Either handle may still be null when Find gives up halfway. The face goes before the library,
// because FT_Done_FreeType also destroys the faces that belong to it.
struct FontFace::Handles {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~Handles() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

namespace {

struct Candidate {
    std::string file;
    int index = 0;
    // Starts above any real distance, so the first usable face is accepted.
    int weightDistance = 1 << 30;
};

// Among the faces fontconfig lists for the family, the one closest to regular weight and not
// slanted.
bool FindRegular(const std::string& family, Candidate* best) {
    if (!FcInit()) return false;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_WEIGHT, FC_SLANT, nullptr);
    FcFontSet* set = FcFontList(nullptr, pattern, objects);
    bool found = false;
    for (int i = 0; set && i < set->nfont; ++i) {
        FcPattern* font = set->fonts[i];
        FcChar8* file = nullptr;
        // These defaults stay when a face does not report the property, so it then counts as
        // regular or upright.
        int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
        if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) continue;
        FcPatternGetInteger(font, FC_INDEX, 0, &index);
        FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(font, FC_SLANT, 0, &slant);
        // The 1000 outweighs any difference in weight: an upright bold face (200 against 80) has
        // distance 120 and beats a regular italic at 1000. On a tie the face listed first stays.
        int distance = std::abs(weight - FC_WEIGHT_REGULAR) + (slant != FC_SLANT_ROMAN ? 1000 : 0);
        if (distance < best->weightDistance) {
            // The text belongs to the font set, so it is copied before the set is destroyed below.
            best->file = reinterpret_cast<const char*>(file);
            best->index = index;
            best->weightDistance = distance;
            found = true;
        }
    }
    if (set) FcFontSetDestroy(set);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return found;
}

}  // namespace

std::unique_ptr<FontFace> FontFace::Find(const std::string& family, std::string* error) {
    Candidate best;
    if (!FindRegular(family, &best)) {
        if (error) *error = "fontconfig knows no font family \"" + family + "\"";
        return nullptr;
    }
    // The constructor is private, which std::make_unique cannot reach. From here on an early
    // return frees whatever is already open.
    std::unique_ptr<FontFace> face(new FontFace);
    face->handles_ = std::make_unique<Handles>();
    face->file_ = best.file;
    face->index_ = best.index;
    if (FT_Init_FreeType(&face->handles_->library) != 0) {
        if (error) *error = "FreeType cannot start";
        return nullptr;
    }
    if (FT_New_Face(face->handles_->library, best.file.c_str(), best.index,
                    &face->handles_->face) != 0) {
        if (error)
            *error = "FreeType cannot open " + best.file + " face " + std::to_string(best.index);
        return nullptr;
    }
    if (FT_Select_Charmap(face->handles_->face, FT_ENCODING_UNICODE) != 0) {
        if (error)
            *error = best.file + " face " + std::to_string(best.index) + " has no Unicode map";
        return nullptr;
    }
    return face;
}

// Defined here because unique_ptr needs the complete Handles type to delete it.
FontFace::~FontFace() = default;

bool FontFace::Covers(char32_t cp) const {
    // FreeType returns glyph index 0 for a character the map does not contain.
    return FT_Get_Char_Index(handles_->face, static_cast<FT_ULong>(cp)) != 0;
}

std::string FaceFamilyFor(const std::string& languageSuffix) {
    if (languageSuffix == "zh") return "Noto Sans CJK SC";
    if (languageSuffix == "hk") return "Noto Sans CJK TC";
    if (languageSuffix == "jp") return "Noto Sans CJK JP";
    return {};
}

}  // namespace text_check
