// make_images: pictures the build derives from committed art.
//   make_images split SHEET.json OUTDIR       one PNG per frame of a sprite sheet (0.png, 1.png,
//   ...) make_images icons ICON.png OUTDIR SIZE... the icon scaled down to each size
//   (OUTDIR/SIZExSIZE.png)
// The hero portraits are split so that the game decodes only the portraits it shows, not the
// whole atlas; the icon sizes are what desktops look for under share/icons/hicolor.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/sdl/picture.h"

namespace fs = std::filesystem;
using engine::sdl::Picture;

namespace {

// The result is w by h even when the rectangle reaches past the source. Pixels without a source
// stay transparent, so such a frame is padded rather than refused or cut smaller.
Picture Crop(const Picture& from, int x, int y, int w, int h) {
    Picture p;
    p.width = w;
    p.height = h;
    // Widened before multiplying, so that a large picture does not overflow int. The zero fill is
    // what pixels outside the source keep.
    p.rgba.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0);
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) {
            int sx = x + col, sy = y + row;
            if (sx < 0 || sy < 0 || sx >= from.width || sy >= from.height) continue;
            auto px = from.At(sx, sy);
            // Rows follow one another with four bytes per pixel: row 1, column 2 of a picture 10
            // wide starts at (10 + 2) * 4 = 48.
            std::size_t at = (static_cast<std::size_t>(row) * static_cast<std::size_t>(w) +
                              static_cast<std::size_t>(col)) *
                             4;
            for (int c = 0; c < 4; ++c) p.rgba[at + static_cast<std::size_t>(c)] = px[c];
        }
    return p;
}

// Area-averaged scaling (alpha-weighted colour), good for shrinking an icon.
Picture Shrink(const Picture& from, int size) {
    Picture p;
    p.width = p.height = size;
    p.rgba.resize(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
    double kx = static_cast<double>(from.width) / size,
           ky = static_cast<double>(from.height) / size;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // The source area that one target pixel covers, with fractional edges. From 100 to 40
            // pixels kx is 2.5, so x = 1 covers 2.5 to 5 and takes source columns 2, 3 and 4 with
            // weights 0.5, 1 and 1.
            double x0 = x * kx, x1 = (x + 1) * kx, y0 = y * ky, y1 = (y + 1) * ky;
            double sum[4] = {0, 0, 0, 0}, area = 0;
            for (int sy = static_cast<int>(y0); sy < static_cast<int>(std::ceil(y1)); ++sy)
                for (int sx = static_cast<int>(x0); sx < static_cast<int>(std::ceil(x1)); ++sx) {
                    double wx = std::min<double>(sx + 1, x1) - std::max<double>(sx, x0);
                    double wy = std::min<double>(sy + 1, y1) - std::max<double>(sy, y0);
                    double w = wx * wy;
                    if (w <= 0) continue;
                    // Rounding can put the far edge a hair beyond the picture, and ceil then adds
                    // one more column or row; the clamp keeps the read inside.
                    auto px = from.At(std::min(sx, from.width - 1), std::min(sy, from.height - 1));
                    double a = px[3] / 255.0;
                    // Weighting by alpha keeps the hidden colour of transparent pixels from
                    // bleeding into the edges.
                    for (int c = 0; c < 3; ++c) sum[c] += px[c] * a * w;
                    sum[3] += a * w;
                    area += w;
                }
            std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(size) +
                              static_cast<std::size_t>(x)) *
                             4;
            // Dividing by the summed alpha undoes that weighting. An opaque pixel of 200 averaged
            // with an equal area of transparency stays 200, and its alpha becomes 128. A fully
            // transparent area has no colour to recover and gets 0, which also avoids dividing by
            // zero.
            for (int c = 0; c < 3; ++c)
                p.rgba[at + static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(
                    sum[3] > 0 ? std::lround(std::clamp(sum[c] / sum[3], 0.0, 255.0)) : 0);
            p.rgba[at + 3] = static_cast<std::uint8_t>(
                area > 0 ? std::lround(std::clamp(255 * sum[3] / area, 0.0, 255.0)) : 0);
        }
    return p;
}

int Split(const std::string& sheetFile, const fs::path& out) {
    std::ifstream in(sheetFile, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, bad JSON gives a discarded value, which the next line tests
    // together with a file that did not open.
    nlohmann::json sheet = nlohmann::json::parse(text.str(), nullptr, false);
    if (!in || sheet.is_discarded() || !sheet.contains("sheet") || !sheet.contains("frames")) {
        std::cerr << sheetFile << ": not a sprite sheet\n";
        return 1;
    }
    std::string why;
    // The sheet's picture is named relative to the JSON file, not to the working directory.
    fs::path png = fs::path(sheetFile).parent_path() / sheet["sheet"].get<std::string>();
    auto atlas = engine::sdl::LoadPicture(png.string(), &why);
    if (!atlas) {
        std::cerr << png.string() << ": " << why << "\n";
        return 1;
    }
    fs::create_directories(out);
    int n = 0;
    for (const auto& frame : sheet["frames"]) {
        const auto& r = frame.at("rect");
        Picture p = Crop(*atlas, r[0], r[1], r[2], r[3]);
        // Pictures are named by their position among the frames, so changing the order of the
        // frames changes which number a picture gets.
        fs::path file = out / (std::to_string(n) + ".png");
        if (!engine::sdl::SavePicture(p, file.string(), &why)) {
            std::cerr << file.string() << ": " << why << "\n";
            return 1;
        }
        ++n;
    }
    std::cout << out.string() << ": " << n << " pictures\n";
    return 0;
}

// Here argc and argv hold only the sizes. Work stops at the first failure, and the icons already
// written stay.
int Icons(const std::string& iconFile, const fs::path& out, int argc, char** argv) {
    std::string why;
    auto icon = engine::sdl::LoadPicture(iconFile, &why);
    if (!icon) {
        std::cerr << iconFile << ": " << why << "\n";
        return 1;
    }
    fs::create_directories(out);
    for (int i = 0; i < argc; ++i) {
        // atoi gives 0 for text that is not a number, so the range check refuses it too. Sizes
        // above the icon's width are refused because Shrink only scales down.
        int size = std::atoi(argv[i]);
        if (size <= 0 || size > icon->width) {
            std::cerr << "bad icon size " << argv[i] << "\n";
            return 2;
        }
        std::string name = std::to_string(size) + "x" + std::to_string(size) + ".png";
        // At full size the icon is saved as loaded, without resampling.
        if (!engine::sdl::SavePicture(size == icon->width ? *icon : Shrink(*icon, size),
                                      (out / name).string(), &why)) {
            std::cerr << (out / name).string() << ": " << why << "\n";
            return 1;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string what = argc >= 2 ? argv[1] : "";
    if (what == "split" && argc == 4) return Split(argv[2], argv[3]);
    // Passes on only the sizes: "icons a.png out 48 64" has argc 6, which leaves 2 sizes starting
    // at argv[4].
    if (what == "icons" && argc >= 5) return Icons(argv[2], argv[3], argc - 4, argv + 4);
    std::cerr << "usage: " << argv[0] << " split SHEET.json OUTDIR\n"
              << "       " << argv[0] << " icons ICON.png OUTDIR SIZE...\n";
    return 2;
}
