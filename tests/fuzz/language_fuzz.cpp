// A language resource: one key, '=' and the text per line, with backslash escapes in the texts.
#include <cstdint>
#include <string>

#include "framework/localization_manager.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    auto table = LocalizationManager::Parse(text);
    for (const auto& [key, value] : table) {
        FUZZ_CHECK(key.find('\n') == std::string::npos);
        FUZZ_CHECK(value.find('\n') == std::string::npos);
        FUZZ_CHECK(value.find('=') == std::string::npos);
        std::string shown = LocalizationManager::Unescape(value);
        FUZZ_CHECK(shown.size() <= 4 * value.size() + 4);
    }
    LocalizationManager::Unescape(text);
    return 0;
}
