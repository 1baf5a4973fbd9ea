/*
 * Counts and cuts UTF-8 text by character. Split, Count and First all step through it with
 * SequenceLength, which returns at least 1 and stays within the text, so their loops end.
 */
#include "screens/start/characters.h"

namespace characters {

namespace {
// Length of the UTF-8 sequence starting at `i`, or 1 for a byte that starts none.
size_t SequenceLength(std::string_view s, size_t i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The high bits of the first byte give the length: 0xE5 >> 4 is 0xE, so 3 bytes, while a stray
    // 0x80 matches no pattern and counts as 1.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    if (i + n > s.size()) return 1;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
    return n;
}
}  // namespace

std::vector<std::string> Split(std::string_view text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        size_t n = SequenceLength(text, i);
        out.emplace_back(text.substr(i, n));
        i += n;
    }
    return out;
}

size_t Count(std::string_view text) {
    size_t count = 0;
    for (size_t i = 0; i < text.size(); i += SequenceLength(text, i)) ++count;
    return count;
}

std::string First(std::string_view text, size_t n) {
    size_t i = 0;
    for (size_t k = 0; k < n && i < text.size(); ++k) i += SequenceLength(text, i);
    return std::string(text.substr(0, i));
}

std::string DropLast(std::string_view text) {
    size_t count = Count(text);
    // The count is unsigned, so subtracting 1 from zero would wrap to a huge number.
    return count == 0 ? std::string() : First(text, count - 1);
}

}  // namespace characters
