/*
 * Builds a fixed page of labels and coloured boxes under one stretched root object. Three language
 * sections are stacked 450 units apart, followed by a serif heading and a narrow wrapped box. The
 * rectangles of the three comparison rows go back to the caller, which can find them in a
 * screenshot. Both callers install the backend in the engine first, build the scene, then run the
 * frame loop.
 */
#include "text_scene.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace sdl_testing {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Rect;

// The window test counts a pixel as ink when its red byte is below 128. This colour gives 41 and
// the page 242, while kRed gives 158 and would not count.
const Color kInk{0.16f, 0.10f, 0.06f, 1};
const Color kRed{0.62f, 0.11f, 0.12f, 1};
const Color kMuted{0.42f, 0.34f, 0.24f, 1};

// An object at a canvas rectangle (top-left anchored).
GameObject* At(const char* name, GameObject* parent, Rect r) {
    GameObject* o = GameObject::Create(name, parent);
    // With both anchors on one point nothing stretches, so sizeDelta is the full size, and the
    // zero pivot makes anchoredPosition the corner.
    auto& rt = o->Rect();
    rt.anchorMin = rt.anchorMax = {0, 0};
    rt.pivot = {0, 0};
    rt.anchoredPosition = {r.x, r.y};
    rt.sizeDelta = {r.w, r.h};
    return o;
}

engine::Text* Label(GameObject* parent, Rect r, const std::string& text, float size,
                    const char* font, Color color = kInk, bool bold = false) {
    auto* t = At("Text", parent, r)->AddComponent<engine::Text>();
    t->SetText(text);
    t->fontSize = size;
    t->font = font;
    t->color = color;
    t->bold = bold;
    t->wrap = true;
    return t;
}

void Box(GameObject* parent, Rect r, Color c) {
    At("Box", parent, r)->AddComponent<engine::Image>()->color = c;
}

// The family serves the section's title, paragraph and comparison row alike.
struct Section {
    const char* title;
    const char* family;
    const char* paragraph;
};

}  // namespace

TextSceneLayout BuildTextScene() {
    TextSceneLayout layout;
    GameObject* root = GameObject::Create("TextScene");
    root->Rect().Stretch();
    root->AddComponent<engine::Image>()->color = {0.95f, 0.91f, 0.82f, 1};

    Label(root, {60, 40, 960, 90}, "CJK text: one face per language", 52, "serif", kRed, true);
    Label(root, {60, 120, 960, 60},
          "Same code points, different forms: 骨 直 角 令 述 (SC / TC / JP rows)", 30, "", kMuted);

    const Section sections[] = {
        {"简体中文 · Noto Sans CJK SC", "Noto Sans CJK SC",
         "滚滚长江东逝水，浪花淘尽英雄。是非成败转头空：青山依旧在，几度夕阳红。白发渔樵江渚上，惯"
         "看秋月春风。"},
        {"繁體中文 · Noto Sans CJK TC", "Noto Sans CJK TC",
         "滾滾長江東逝水，浪花淘盡英雄。是非成敗轉頭空：青山依舊在，幾度夕陽紅。白髮漁樵江渚上，慣"
         "看秋月春風。"},
        {"日本語 · Noto Sans CJK JP", "Noto Sans CJK JP",
         "祇園精舎の鐘の声、諸行無常の響きあり。「三国志」の英雄たちは、いまどこにいるのだろうか？"
         "ちょっと待って！"},
    };
    // Sections start at 210, 660 and 1110, which leaves y at 1560 for the serif part below the
    // loop.
    float y = 210;
    for (int i = 0; i < 3; ++i) {
        const Section& s = sections[i];
        Box(root, {60, y, 960, 4}, kRed);
        Label(root, {60, y + 16, 960, 56}, s.title, 36, s.family, kRed, true);
        Label(root, {60, y + 80, 960, 190}, s.paragraph, 44, s.family);
        // The stored rectangle is the one the label is drawn in, so the two cannot drift apart.
        // Rows start at 490, 940 and 1390, and each ends 20 units above the next section's bar.
        layout.glyphRows[static_cast<size_t>(i)] = {60, y + 280, 960, 150};
        // Five characters at size 120 take about 600 of the 960 units, so the row stays on one
        // line.
        Label(root, layout.glyphRows[static_cast<size_t>(i)], "骨直角令述", 120, s.family);
        y += 450;
    }

    // The serif face, and a narrow box whose lines must not start with "，" "。" or "」".
    Box(root, {60, y, 960, 4}, kRed);
    Label(root, {60, y + 20, 580, 140}, "三国 · 天下三分", 70, "serif", kRed, true);
    Box(root, {660, y + 20, 360, 300}, {0.88f, 0.82f, 0.70f, 1});
    // The text sits 20 units in from the panel's sides. At size 52 about six characters fit in 320
    // units, so the 17 characters have to wrap.
    Label(root, {680, y + 30, 320, 280}, "「天下大势，分久必合，合久必分。」", 52,
          "Noto Sans CJK SC");
    Label(root, {60, y + 170, 560, 150},
          "Line breaks keep closing punctuation off the start of a line and opening brackets off "
          "its end.",
          30, "", kMuted);
    return layout;
}

}  // namespace sdl_testing
