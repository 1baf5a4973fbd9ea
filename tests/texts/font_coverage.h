#pragma once
// Whether a font face has a glyph for a character. The face is found by family name through
// fontconfig (one .ttc file holds several faces; fontconfig says which index is which) and
// opened with FreeType.

#include <memory>
#include <string>

namespace text_check {

class FontFace {
  public:
    // The regular face of `family` (for example "Noto Sans CJK SC"), or nothing with the
    // reason in `error` when fontconfig knows no such family or FreeType cannot open it.
    static std::unique_ptr<FontFace> Find(const std::string& family, std::string* error);

    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    bool Covers(char32_t cp) const;
    const std::string& File() const { return file_; }
    int Index() const { return index_; }

  private:
    FontFace() = default;
    struct Handles;
    std::unique_ptr<Handles> handles_;
    std::string file_;
    int index_ = 0;
};

// The face that shows each language variant: "zh" simplified Chinese, "hk" traditional
// Chinese, "jp" Japanese. Empty for any other suffix.
std::string FaceFamilyFor(const std::string& languageSuffix);

}  // namespace text_check
