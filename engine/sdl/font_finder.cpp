/*
 * Turns a display language and face style into a family name, and a family name into a font file.
 * The web build probes fixed paths and accepts a substitute weight or the sans face. Elsewhere
 * fontconfig is asked under one shared lock, and its answer counts only if it carries the
 * requested family name. Both versions return an empty optional on failure and write a reason if
 * the caller passed `error`.
 */
#include "engine/sdl/font_finder.h"

#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <mutex>

namespace engine::sdl {

namespace {

// Compares byte by byte, ignoring case. The size check comes first so that std::equal cannot read
// past the end of `b`, and the casts are needed because std::tolower is undefined for negative
// char values.
[[maybe_unused]] bool SameFamily(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

[[maybe_unused]] std::mutex& FcMutex() {
    static std::mutex m;
    return m;
}

}  // namespace

std::string CjkFamily(std::string_view language, FaceStyle style) {
    const char* region = language == "hk" ? "TC" : language == "jp" ? "JP" : "SC";
    // The region stays last in the name: WebFontFile lowers the case of the final two letters to
    // form the file name.
    return std::string(style == FaceStyle::Serif ? "Noto Serif CJK " : "Noto Sans CJK ") + region;
}

#ifdef __EMSCRIPTEN__

static std::string WebFontFile(const std::string& family, bool bold) {
    // "Noto Sans CJK SC" -> "/fonts/NotoSansCJKsc-Bold.otf", as scripts/web packages them.
    std::string file;
    for (char c : family)
        if (c != ' ') file += c;
    // Without this check, size() - 2 would wrap around for a name shorter than two characters.
    if (file.size() >= 2) {
        file[file.size() - 2] = static_cast<char>(std::tolower(file[file.size() - 2]));
        file[file.size() - 1] = static_cast<char>(std::tolower(file[file.size() - 1]));
    }
    return std::string(kWebFontFolder) + "/" + file + (bold ? "-Bold.otf" : "-Regular.otf");
}

// The page carries a few faces cut to the game's characters, at fixed paths: the face asked for,
// else the other weight of the same family (bold is then drawn by the text renderer), else the
// sans face of the same language.
std::optional<FontFace> FindFontFace(const std::string& family, bool bold, std::string* error) {
    std::string sans = family;
    if (auto at = sans.find("Serif"); at != std::string::npos) sans.replace(at, 5, "Sans");
    // For "Noto Serif CJK JP" in bold the order is serif bold, serif regular, sans bold, sans
    // regular. A family without "Serif" in it just repeats its first two tries.
    const std::pair<std::string, bool> tries[] = {
        {family, bold}, {family, !bold}, {sans, bold}, {sans, !bold}};
    for (const auto& [name, weightBold] : tries) {
        std::string file = WebFontFile(name, weightBold);
        std::error_code ec;
        // The error_code overload reports a missing file as false instead of throwing. The face
        // carries the name and weight actually found, so the caller can tell a substitute from
        // what it asked for.
        if (std::filesystem::is_regular_file(file, ec)) return FontFace{name, file, 0, weightBold};
    }
    if (error) *error = "no font for '" + family + "' in " + kWebFontFolder;
    return std::nullopt;
}

#else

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
    // FcFontMatch needs both substitutions done first: the configuration's rules, then defaults
    // for whatever the pattern leaves unset.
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
            // The first name is kept for the error message, in case none of them matches.
            if (i == 0) found = reinterpret_cast<const char*>(name);
            if (SameFamily(reinterpret_cast<const char*>(name), family)) {
                same = true;
                found = reinterpret_cast<const char*>(name);
                break;
            }
        }
        FcChar8* file = nullptr;
        // These values stand if the match does not state an index or a weight.
        int index = 0, weight = FC_WEIGHT_REGULAR;
        if (same && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            FcPatternGetInteger(match, FC_INDEX, 0, &index);
            FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
            // The strings belong to `match`, so they are copied into the face before the pattern
            // is destroyed. The weight comes from the match, not the request: a bold request
            // answered by a regular file gives bold = false.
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

#endif

}  // namespace engine::sdl
