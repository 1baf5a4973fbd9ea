#pragma once
// Finding the CJK faces through fontconfig. Chinese and Japanese share code points but draw many
// of them differently, so each display language has its own face of the Noto CJK collection:
// simplified Chinese the SC face, traditional Chinese the TC face, Japanese the JP face. The
// collection is one .ttc file; fontconfig tells which face index inside it is the one asked for.

#include <optional>
#include <string>
#include <string_view>

namespace engine::sdl {

// The Debian package that ships the faces, named in the error when they are missing.
inline constexpr const char* kCjkFontPackage = "fonts-noto-cjk";
// Where the web build's data package puts its faces (no fontconfig there).
inline constexpr const char* kWebFontFolder = "/fonts";

enum class FaceStyle { Sans, Serif };

struct FontFace {
    std::string family;  // as fontconfig reports it
    std::string file;
    int index = 0;      // face within a collection file
    bool bold = false;  // the file is a bold face (no synthetic emboldening needed)
};

// Display language codes of the game: "zh" simplified Chinese, "hk" traditional Chinese, "jp"
// Japanese. Anything else falls back to simplified Chinese.
std::string CjkFamily(std::string_view language, FaceStyle style);

// Asks fontconfig for `family` (bold or regular). Fontconfig always answers with something, so the
// family it returns is checked: when it is not the one asked for, there is no such font and
// `error` says which package to install.
std::optional<FontFace> FindFontFace(const std::string& family, bool bold,
                                     std::string* error = nullptr);

}  // namespace engine::sdl
