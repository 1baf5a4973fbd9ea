#pragma once
// UTF-8 decoding for the text checks.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace text_check {

// The code points of `text`, or nothing when it is not well-formed UTF-8 (overlong forms,
// surrogates and values above U+10FFFF are refused). `badOffset` receives the byte offset of
// the first fault.
std::optional<std::u32string> DecodeUtf8(std::string_view text, size_t* badOffset = nullptr);

// One code point as UTF-8.
std::string EncodeUtf8(char32_t cp);

// "U+4E2D" style name of a code point.
std::string CodePointName(char32_t cp);

// Reads a whole file; nothing when it cannot be read.
std::optional<std::string> ReadFile(const std::string& path);

}  // namespace text_check
