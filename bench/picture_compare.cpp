// Compares two folders of screenshots (bench/scene_shots.sh before and after a change), picture
// by picture: the pixels that differ, the largest difference of a channel, and whether the pair
// passes a tolerance (a channel may differ by at most TOLERANCE, default 0: pixel for pixel).
//   build/release/bench/bench_picture_compare BEFORE AFTER [TOLERANCE]
// Prints one line a picture and a summary; the exit status is 1 when a pair fails or is missing.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/sdl/picture.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s BEFORE AFTER [TOLERANCE]\n", argv[0]);
        return 2;
    }
    namespace fs = std::filesystem;
    fs::path before = argv[1], after = argv[2];
    int tolerance = argc > 3 ? std::atoi(argv[3]) : 0;
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(before, ec))
        if (entry.path().extension() == ".png") names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    int failed = 0, same = 0;
    for (const std::string& name : names) {
        std::string error;
        auto a = engine::sdl::LoadPicture((before / name).string(), &error);
        auto b = engine::sdl::LoadPicture((after / name).string(), &error);
        if (!a || !b) {
            std::printf("%-40s missing or unreadable: %s\n", name.c_str(), error.c_str());
            ++failed;
            continue;
        }
        if (a->width != b->width || a->height != b->height) {
            std::printf("%-40s size %dx%d against %dx%d\n", name.c_str(), a->width, a->height,
                        b->width, b->height);
            ++failed;
            continue;
        }
        std::size_t differing = 0;
        int largest = 0;
        int x0 = a->width, y0 = a->height, x1 = -1, y1 = -1;  // where the differences lie
        for (std::size_t i = 0; i < a->rgba.size(); i += 4) {
            int d = 0;
            for (std::size_t c = 0; c < 4; ++c)
                d = std::max(d, std::abs(int{a->rgba[i + c]} - int{b->rgba[i + c]}));
            if (d > 0) {
                ++differing;
                int x = static_cast<int>(i / 4 % static_cast<std::size_t>(a->width));
                int y = static_cast<int>(i / 4 / static_cast<std::size_t>(a->width));
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
            largest = std::max(largest, d);
        }
        bool ok = largest <= tolerance;
        if (differing == 0) ++same;
        if (!ok) ++failed;
        std::printf("%-40s %s  %zu pixels differ, largest channel difference %d", name.c_str(),
                    ok ? "ok  " : "FAIL", differing, largest);
        if (differing) std::printf(", within x %d-%d, y %d-%d", x0, x1, y0, y1);
        std::printf("\n");
    }
    std::printf("%zu pictures: %d identical, %d beyond a tolerance of %d\n", names.size(), same,
                failed, tolerance);
    return failed ? 1 : 0;
}
