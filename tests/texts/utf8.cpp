/*
 * Gives the text checks the engine's own UTF-8 and file routines, so that both judge a text by the
 * same rules, and decodes only after the whole text has proved well formed.
 */
#include "texts/utf8.h"

#include <cstdio>

#include "engine/core/file_io.h"
#include "engine/core/utf8.h"

namespace text_check {

std::optional<std::u32string> DecodeUtf8(std::string_view text, size_t* badOffset) {
    if (!engine::utf8::IsWellFormed(text, badOffset)) return std::nullopt;
    std::u32string out;
    // Next moves i past the code point it reads, so the loop has no step of its own.
    for (size_t i = 0; i < text.size();) out.push_back(engine::utf8::Next(text, i));
    return out;
}

std::string EncodeUtf8(char32_t cp) {
    return engine::utf8::Encode(cp);
}

std::string CodePointName(char32_t cp) {
    char buf[16];
    // Pads to at least four digits; higher code points take more, as in U+2000B.
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
    return buf;
}

std::optional<std::string> ReadFile(const std::string& path) {
    return engine::ReadWholeFile(path);
}

}  // namespace text_check
