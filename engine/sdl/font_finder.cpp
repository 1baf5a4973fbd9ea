/*
 * Turns a display language and style into a Noto CJK family name, and resolves a family name to a
 * font file, face index and weight through fontconfig. The two steps are separate: CjkFamily only
 * builds a string, while FindFontFace checks a name against the installed fonts. Lookups run one
 * at a time under a shared mutex, and a failure comes back as an empty optional, with a message
 * when the caller asks for one.
 */
#include "engine/sdl/font_finder.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <mutex>

namespace engine::sdl {

namespace {

// Compares byte by byte, ignoring case. The cast to unsigned char is needed because std::tolower
// is undefined for negative values, which the bytes of a UTF-8 name can give.
bool SameFamily(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::mutex& FcMutex() {
    static std::mutex m;
    return m;
}

}  // namespace

std::string CjkFamily(std::string_view language, FaceStyle style) {
    const char* region = language == "hk" ? "TC" : language == "jp" ? "JP" : "SC";
    return std::string(style == FaceStyle::Serif ? "Noto Serif CJK " : "Noto Sans CJK ") + region;
}

std::optional<FontFace> FindFontFace(const std::string& family, bool bold, std::string* error) {
    std::lock_guard lock(FcMutex());
    auto fail = [&](const std::string& why) -> std::optional<FontFace> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (!FcInit()) return fail("fontconfig could not be initialised");

    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    // Both substitutions must come before FcFontMatch: they apply the configured rules and fill in
    // the properties left unset.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);

    std::optional<FontFace> face;
    std::string found;
    if (match) {
        // A face may carry several family names (one per language); any of them counts.
        FcChar8* name = nullptr;
        bool same = false;
        for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
            if (i == 0) found = reinterpret_cast<const char*>(name);
            if (SameFamily(reinterpret_cast<const char*>(name), family)) {
                same = true;
                found = reinterpret_cast<const char*>(name);
                break;
            }
        }
        FcChar8* file = nullptr;
        int index = 0, weight = FC_WEIGHT_REGULAR;
        if (same && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            FcPatternGetInteger(match, FC_INDEX, 0, &index);
            FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
            // The strings belong to match, so they are copied before it is destroyed. The weight
            // is the one found, not the one requested: a bold request answered with a regular face
            // gives bold = false.
            face = FontFace{found, reinterpret_cast<const char*>(file), index,
                            weight >= FC_WEIGHT_DEMIBOLD};
        }
        FcPatternDestroy(match);
    }
    if (!face) {
        std::string why = "no font '" + family + "' found";
        if (!found.empty()) why += " (fontconfig offered '" + found + "' instead)";
        why += "; install the Debian package ";
        why += kCjkFontPackage;
        return fail(why);
    }
    return face;
}

}  // namespace engine::sdl
