/*
 * Cuts the first character off a UTF-8 text, taking its length from the lead byte.
 */
#include "screens/text_utils.h"

std::string FirstCharacter(const std::string& text) {
    if (text.empty()) return {};
    auto lead = static_cast<unsigned char>(text[0]);
    size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    return text.substr(0, n);
}
