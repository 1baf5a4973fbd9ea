/*
 * Turns numbers into text by handing NumberTextWith a std::to_chars wrapper, which it uses for
 * fractions, non-finite values and magnitudes from 1e18 up.
 */
#include "engine/core/number_text.h"

namespace engine {

namespace {
template <class F>
std::to_chars_result StandardToChars(char* first, char* last, F value) {
    return std::to_chars(first, last, value);
}
}  // namespace

std::string NumberText(float value) {
    return NumberTextWith(value, StandardToChars<float>);
}

std::string NumberText(double value) {
    return NumberTextWith(value, StandardToChars<double>);
}

}  // namespace engine
