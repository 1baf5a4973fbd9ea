// The shipped art, sound and animation data: atlases match their pictures, every named state
// exists with the timing the screens count on, every frame a state shows is shipped, the
// campaign map has one marker per city inside the picture and 39 distinct flag colours.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "art_files.h"

namespace {

namespace fs = std::filesystem;
using art_test::Assets;
using art_test::ReadJson;
using nlohmann::json;

// A sprite sheet in the engine's form: "sheet" names the picture, each frame has a rect.
void ExpectAtlasFits(const std::string& name, int count, int frameW, int frameH) {
    SCOPED_TRACE(name);
    const json atlas = ReadJson(Assets() / "Images" / (name + ".json"));
    const auto [w, h] =
        art_test::PngSize(Assets() / "Images" / atlas.at("sheet").get<std::string>());
    ASSERT_GT(w, 0u);
    EXPECT_EQ(atlas.at("width"), w);
    EXPECT_EQ(atlas.at("height"), h);
    const auto& frames = atlas.at("frames");
    ASSERT_EQ(frames.size(), static_cast<size_t>(count));
    std::set<std::pair<int, int>> corners;
    for (size_t i = 0; i < frames.size(); ++i) {
        const auto& r = frames[i].at("rect");
        const int x = r[0], y = r[1];
        EXPECT_EQ(r[2], frameW);
        EXPECT_EQ(r[3], frameH);
        EXPECT_TRUE(x >= 0 && y >= 0 && x + frameW <= static_cast<int>(w) &&
                    y + frameH <= static_cast<int>(h))
            << i;
        EXPECT_TRUE(corners.insert({x, y}).second) << "frame " << i << " overlaps another";
        // frames are found by index ("Images/colored#17"), so no name may look like an index
        if (frames[i].contains("name")) {
            const std::string n = frames[i].at("name");
            EXPECT_FALSE(!n.empty() && std::all_of(n.begin(), n.end(), ::isdigit)) << n;
        }
    }
}

TEST(ArtAssets, AtlasesDescribeTheirPictures) {
    ExpectAtlasFits("heroimgs", 296, 128, 160);  // portrait numbers 0 to 295
    const json tiles = ReadJson(Assets() / "Images/colored.json");
    // The count comes from the atlas itself, so the call below tests the rects and the picture
    // size, while the limit of 1024 is what bounds the number of tiles.
    const int count = static_cast<int>(tiles.at("frames").size());
    EXPECT_LE(count, 1024);  // ids above 1024 without flags show nothing
    ExpectAtlasFits("colored", count, 100, 100);
}

bool Shipped(const std::string& resource) {
    // Resource names carry no extension, so any one of these file types is enough.
    for (const char* ext : {".png", ".svg", ".json", ".ogg", ".wav", ".txt"})
        if (fs::exists(Assets() / (resource + ext))) return true;
    return false;
}

json State(const std::string& file, const std::string& name) {
    const json doc = ReadJson(Assets() / "Animations" / (file + ".json"));
    // An unknown state gives a null value, which lets the caller fail on is_object() with the
    // state's name in the trace. A missing "states" object throws instead.
    return doc.at("states").contains(name) ? doc.at("states").at(name) : json();
}

TEST(ArtAssets, NamedAnimationStatesExist) {
    struct Case {
        const char* file;
        const char* state;
        bool loop;
    };
    std::vector<Case> cases = {{"Dialog", "DialogOpen", false}, {"Dialog", "DialogClose", false},
                               {"FadOut", "Fadout", false},     {"Toast", "Toast", false},
                               {"City", "City", false},  // pulses, then holds the highlight
                               {"City", "Nomal", false},        {"Point", "Point", false},
                               {"Point", "Nomal", false},       {"AttackAnim", "AttackAnim", false},
                               {"BombAnim", "BombAnim", false}, {"NextDay", "NextDay", false}};
    std::vector<std::string> pieces;
    for (int arm = 1; arm <= 6; ++arm)
        for (int side = 1; side <= 2; ++side)
            pieces.push_back("Piece_" + std::to_string(arm) + "_" + std::to_string(side));
    for (const auto& p : pieces) cases.push_back({"Piece", p.c_str(), true});
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + "/" + c.state);
        const json s = State(c.file, c.state);
        ASSERT_TRUE(s.is_object());
        EXPECT_EQ(s.at("loop").get<bool>(), c.loop);
        const double duration = s.at("duration");
        for (const auto& track : s.at("tracks")) {
            double last = -1;
            for (const auto& k : track.at("keys")) {
                const double t = k.at("t");
                EXPECT_GE(t, last);
                EXPECT_LE(t, duration + 1e-9);
                last = t;
                if (track.at("property") == "sprite" && !k.at("v").get<std::string>().empty()) {
                    EXPECT_TRUE(Shipped(k.at("v").get<std::string>())) << k.at("v");
                }
            }
        }
    }
}

TEST(ArtAssets, TimingsTheScreensCountOn) {
    EXPECT_DOUBLE_EQ(State("Toast", "Toast").at("duration").get<double>(), 2.0);
    const json fade = State("FadOut", "Fadout");
    // The state may last longer than its event, which must sit at exactly 0.6 s.
    EXPECT_GE(fade.at("duration").get<double>(), 0.6);
    // Stops here when there are no events, since the next line reads the first one.
    ASSERT_TRUE(fade.contains("events"));
    EXPECT_DOUBLE_EQ(fade.at("events")[0].at("t").get<double>(), 0.6);
    // at 0.6 s the fade covers the screen fully
    const auto& keys = fade.at("tracks")[0].at("keys");
    // The first track must end at the moment of the event. If its last key came later, the event
    // would fire before the screen is covered.
    EXPECT_DOUBLE_EQ(keys.back().at("t").get<double>(), 0.6);
    EXPECT_DOUBLE_EQ(keys.back().at("v").get<double>(), 1.0);
}

TEST(ArtAssets, PiecesEffectsAndOverlaysAreShipped) {
    for (int arm = 1; arm <= 6; ++arm)
        for (int side = 1; side <= 2; ++side) {
            const std::string base =
                "Images/Pieces/piece_" + std::to_string(arm) + "_" + std::to_string(side);
            EXPECT_TRUE(Shipped(base + "_idle")) << base;
        }
    for (const char* r :
         {"Images/Weather/rain", "Images/Weather/snow", "Images/campaign_map", "Images/icon",
          "Images/UI/panel", "Images/UI/button", "Images/UI/slider_knob", "Images/UI/toggle_on",
          "Images/UI/row", "Images/UI/icon_zoom_in", "Images/UI/icon_zoom_out",
          "Images/UI/icon_chronicle", "Images/UI/icon_strategy", "Images/UI/icon_settings",
          "Images/UI/icon_end_month", "Images/UI/icon_back", "Images/UI/flag"})
        EXPECT_TRUE(Shipped(r)) << r;
    const json skin = ReadJson(Assets() / "Images/UI/skin.json");
    for (const auto& [name, s] : skin.at("nineSlice").items()) {
        const auto [w, h] = art_test::PngSize(Assets() / "Images/UI" / (name + ".png"));
        EXPECT_EQ(s.at("width"), w) << name;
        const auto& b = s.at("border");
        EXPECT_LT(b[0].get<int>() + b[2].get<int>(), static_cast<int>(w)) << name;
        EXPECT_LT(b[1].get<int>() + b[3].get<int>(), static_cast<int>(h)) << name;
    }
}

TEST(ArtAssets, SoundsAreOggVorbis) {
    for (const char* f : {"Music/BK/bg.ogg", "Music/Sound/click.ogg"}) {
        // 64 bytes are enough to hold the first page's mark and the codec name in the packet
        // behind it. A missing file gives an empty string, which fails both checks without
        // throwing.
        const std::string head = art_test::Head(Assets() / f, 64);
        EXPECT_EQ(head.substr(0, 4), "OggS") << f;
        EXPECT_NE(head.find("vorbis"), std::string::npos) << f;
    }
}

TEST(ArtAssets, OneMarkerPerCityInsideTheMapAndDistinctFlags) {
    const json m = ReadJson(Assets() / "Images/campaign_map.markers.json");
    const auto [w, h] = art_test::PngSize(Assets() / (m.at("image").get<std::string>() + ".png"));
    EXPECT_EQ(m.at("width"), w);
    EXPECT_EQ(m.at("height"), h);
    const json cities = ReadJson(Assets() / "CityBAK.json").at("RECORDS");
    const auto& markers = m.at("markers");
    ASSERT_EQ(markers.size(), cities.size());
    for (size_t i = 0; i < markers.size(); ++i) {
        // marker i belongs to the i-th city in store order
        EXPECT_EQ(markers[i].at("id"), cities[i].at("id"));
        EXPECT_EQ(markers[i].at("name"), cities[i].at("name"));
        const int x = markers[i].at("x"), y = markers[i].at("y");
        EXPECT_TRUE(x > 0 && y > 0 && x < static_cast<int>(w) && y < static_cast<int>(h)) << i;
        for (size_t k = 0; k < i; ++k) {
            const double d =
                std::hypot(x - markers[k].at("x").get<int>(), y - markers[k].at("y").get<int>());
            EXPECT_GE(d, 40.0) << "markers " << k << " and " << i << " overlap";
        }
    }
    std::set<std::vector<int>> colours;
    for (const auto& c : m.at("flagColours")) colours.insert(c.get<std::vector<int>>());
    EXPECT_EQ(m.at("flagColours").size(), 39u);
    EXPECT_EQ(colours.size(), 39u);
}

}  // namespace
