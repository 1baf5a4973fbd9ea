#pragma once
// Helpers of the art tests: where the shipped assets are and how to read them.

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

namespace art_test {

std::filesystem::path Assets();
nlohmann::json ReadJson(const std::filesystem::path& file);
// Width and height from a PNG's header; {0, 0} when the file is not a PNG.
std::pair<std::uint32_t, std::uint32_t> PngSize(const std::filesystem::path& file);
// The first bytes of a file.
std::string Head(const std::filesystem::path& file, std::size_t n);

}  // namespace art_test
