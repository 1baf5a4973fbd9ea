#include "app/title_scene.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/audio/audio_source.h"  // MusicMgr holds references to players
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/res/resources.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/music_mgr.h"

namespace app {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

// A child placed by its centre relative to the parent's centre.
GameObject* Place(const char* name, GameObject* parent, Vec2 centre, Vec2 size) {
    GameObject* o = GameObject::Create(name, parent);
    auto& rt = o->Rect();
    rt.anchorMin = rt.anchorMax = {0.5f, 0.5f};
    rt.anchoredPosition = centre;
    rt.sizeDelta = size;
    return o;
}

// Nine-slice borders of the UI skin, as the art tool wrote them.
void SkinBorder(engine::Image* img, const char* name) {
    auto text = engine::Resources::LoadText("Images/UI/skin.json");
    if (!text) return;
    auto doc = nlohmann::json::parse(*text, nullptr, false);
    if (!doc.is_object() || !doc.contains("nineSlice") || !doc["nineSlice"].contains(name)) return;
    const auto& b = doc["nineSlice"][name]["border"];
    if (!b.is_array() || b.size() != 4) return;
    img->type = engine::ImageType::Sliced;
    for (int i = 0; i < 4; ++i) img->border[i] = b[static_cast<size_t>(i)].get<float>();
}

engine::Text* Label(GameObject* o, const std::string& text, float size, Color color,
                    const char* font, bool bold) {
    auto* t = o->AddComponent<engine::Text>();
    t->SetText(text);
    t->fontSize = size;
    t->color = color;
    t->font = font;
    t->bold = bold;
    t->wrap = false;
    t->hAlign = engine::HAlign::Center;
    t->vAlign = engine::VAlign::Middle;
    return t;
}

}  // namespace

bool BuildTitleScene(std::string* missing) {
    const char* const needed[] = {"Images/campaign_map", "Images/UI/panel", "Images/UI/title",
                                  "Images/icon"};
    for (const char* path : needed)
        if (!engine::Resources::Exists(path)) {
            if (missing) *missing = path;
            return false;
        }

    GameObject* root = GameObject::Create("TitleScene");
    root->Rect().Stretch();

    // The map of the realm fills the screen (cropped at the sides), a little dimmed.
    GameObject* bg = GameObject::Create("Background", root);
    bg->Rect().anchorMin = bg->Rect().anchorMax = {0.5f, 0.5f};
    engine::Vec2 canvas = engine::Engine::Get().CanvasSize();
    float side = std::max(canvas.x, canvas.y);  // the square map covers any canvas shape
    bg->Rect().sizeDelta = {side, side};
    auto* bgImage = bg->AddComponent<engine::Image>();
    bgImage->SetSprite(std::string("Images/campaign_map"));
    bgImage->preserveAspect = false;
    bgImage->color = {0.78f, 0.74f, 0.68f, 1};
    // A light shade over it all, so the name stands out.
    GameObject* shade = GameObject::Create("Shade", root);
    shade->Rect().Stretch();
    shade->AddComponent<engine::Image>()->color = {0.08f, 0.05f, 0.04f, 0.35f};

    // Centre of the name's box relative to the canvas centre.
    Vec2 titleCentre{kTitleTextBox.x + kTitleTextBox.w / 2 - 540,
                     kTitleTextBox.y + kTitleTextBox.h / 2 - 960};

    GameObject* emblem = Place("Emblem", root, {0, titleCentre.y - 420}, {220, 220});
    emblem->AddComponent<engine::Image>()->SetSprite(std::string("Images/icon"));

    GameObject* panel = Place("Panel", root, {0, titleCentre.y + 90}, {900, 720});
    auto* panelImage = panel->AddComponent<engine::Image>();
    panelImage->SetSprite(std::string("Images/UI/panel"));
    SkinBorder(panelImage, "panel");
    panelImage->borderScale = 1.5f;

    // The name: a soft shadow under deep red ink, in the serif face of the display language.
    GameObject* shadow =
        Place("TitleShadow", root, titleCentre + Vec2{8, 10}, {kTitleTextBox.w, kTitleTextBox.h});
    Label(shadow, "三国", 300, {0.36f, 0.25f, 0.12f, 0.45f}, "serif", true);
    GameObject* title = Place("TitleText", root, titleCentre, {kTitleTextBox.w, kTitleTextBox.h});
    Label(title, "三国", 300, kTitleInk, "serif", true);

    GameObject* ribbon = Place("Ribbon", root, {0, titleCentre.y + 290}, {760, 150});
    auto* ribbonImage = ribbon->AddComponent<engine::Image>();
    ribbonImage->SetSprite(std::string("Images/UI/title"));
    SkinBorder(ribbonImage, "title");
    ribbonImage->borderScale = 1.6f;
    GameObject* latin = Place("SubtitleText", ribbon, {0, -4}, {700, 130});
    Label(latin, "TAVROSK", 80, {0.97f, 0.86f, 0.55f, 1}, "serif", true);

    GameObject* version = GameObject::Create("VersionText", root);
    version->Rect().anchorMin = {0, 1};
    version->Rect().anchorMax = {1, 1};
    version->Rect().pivot = {0.5f, 1};
    version->Rect().anchoredPosition = {0, -40};
    version->Rect().sizeDelta = {0, 60};
    Label(version, std::string("v") + TAVROSK_VERSION, 34, {0.95f, 0.90f, 0.80f, 0.8f}, "", false);

    // The start scene's music: volume 0.3, then "bg" (silent when the player switched music off).
    MusicMgr::GetInstance().ChangeBKValue(0.3f);
    MusicMgr::GetInstance().PlayBkMusic("bg");
    return true;
}

}  // namespace app
