#include "art_files.h"

#include <fstream>
#include <stdexcept>

namespace art_test {

std::filesystem::path Assets() {
    return TAVROSK_TEST_ASSETS;
}

nlohmann::json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot open " + file.string());
    return nlohmann::json::parse(in);
}

std::string Head(const std::filesystem::path& file, std::size_t n) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes(n, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(n));
    // Cuts the buffer to what was read: a short file gives fewer bytes, a missing one none.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

std::pair<std::uint32_t, std::uint32_t> PngSize(const std::filesystem::path& file) {
    const std::string h = Head(file, 24);
    if (h.size() < 24 || h.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || h.compare(12, 4, "IHDR") != 0)
        return {0, 0};
    auto be32 = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(h[at + i]);
        return v;
    };
    return {be32(16), be32(20)};
}

}  // namespace art_test
