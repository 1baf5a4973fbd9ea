#pragma once
// Resources by path under the asset roots. A path such as "Panels/GamePanel" or
// "Language/chinese_zh" names a file under a root with one of the extensions tried in order:
// none, .json, .txt, .png, .svg, .ogg, .wav. The roots, in order:
//   - $TAVROSK_ASSETS (several folders separated by ':'), when set;
//   - else the program's own folder: "assets" next to it, or "../share/tavrosk/assets" from
//     it (a game installed with cmake --install), when one exists;
//   - else the source tree's assets and the build's generated assets.
// Paths are relative, with '/' separators; ".." and absolute paths are refused.
//
// Kinds: a JSON file with "root" is a template (layout file); a JSON file with "sheet" is a
// sprite sheet; .png and .svg are images; .ogg and .wav are audio; anything else is text.

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/core/math.h"

namespace engine {

class GameObject;

struct TextAsset {
    std::string path;
    std::string text;
};

// An image, or one frame of a sprite sheet.
struct SpriteInfo {
    std::string ref;   // the path it is known by ("Images/colored#17")
    std::string file;  // the image file
    bool hasSource = false;
    Rect source;  // the frame within the file, in pixels
    Vec2 size;    // pixel size (0 when unknown)
};

// A layout file, parsed once; each Instantiate builds a new, independent tree.
class Template {
  public:
    Template(std::string path, nlohmann::json doc) : path_(std::move(path)), doc_(std::move(doc)) {}
    const std::string& Path() const { return path_; }
    const nlohmann::json& Doc() const { return doc_; }
    const nlohmann::json& Root() const { return doc_.at("root"); }
    // Builds the tree under `parent` (null: top level) and returns its root object.
    GameObject* Instantiate(GameObject* parent = nullptr) const;

  private:
    std::string path_;
    nlohmann::json doc_;
};

enum class AssetKind { Missing, Text, Template, Sprite, Audio };

struct Asset {
    AssetKind kind = AssetKind::Missing;
    std::string path;
    std::shared_ptr<const TextAsset> text;
    std::shared_ptr<const Template> tmpl;
    const SpriteInfo* sprite = nullptr;
    std::shared_ptr<const AudioClip> audio;
    explicit operator bool() const { return kind != AssetKind::Missing; }
};

class Resources {
  public:
    static std::vector<std::filesystem::path> Roots();
    // Replaces the roots (empty: back to the default ones); drops the caches.
    static void SetRoots(std::vector<std::filesystem::path> roots);
    static std::vector<std::filesystem::path> DefaultRoots();
    // The asset folder of a program at `program`: "assets" beside it, else the installed
    // layout's "../share/tavrosk/assets"; nothing when neither exists.
    static std::optional<std::filesystem::path> ProgramAssetRoot(
        const std::filesystem::path& program);

    static bool IsSafePath(std::string_view path);
    static std::optional<std::filesystem::path> ResolveFile(std::string_view path);
    static std::optional<std::filesystem::path> ResolveFolder(std::string_view path);
    static bool Exists(std::string_view path) { return ResolveFile(path).has_value(); }

    // Synchronous loads. Missing resources give nothing (and a warning for templates, sprites and
    // audio, which the game expects to exist).
    static Asset Load(std::string_view path);
    // A text resource; a file that is not a regular file, or larger than its kind allows
    // (kMaxLanguageTextBytes for the texts under "Language/", else kMaxReadBytes), is refused
    // with a warning naming it, like one that cannot be read.
    static std::optional<std::string> LoadText(std::string_view path);
    static constexpr std::size_t kMaxLanguageTextBytes = std::size_t{256} * 1024;
    // A JSON document (battle maps, data files); nothing, with a warning, when it is missing or
    // not valid JSON.
    static std::optional<nlohmann::json> LoadJson(std::string_view path);
    static std::shared_ptr<const Template> LoadTemplate(std::string_view path);
    // "path" or "path#frame" (frame index or name within a sprite sheet; with no sheet, "path#n"
    // is the n-th picture of the folder `path`, in LoadAllSprites' order).
    static const SpriteInfo* LoadSprite(std::string_view ref);
    // Every image of a folder (file names in natural order: "2" before "10") or every frame of a
    // sprite sheet, in order.
    static std::vector<const SpriteInfo*> LoadAllSprites(std::string_view path);
    // The names (without extension) of the pictures in the folder `path`, in natural order.
    static std::vector<std::string> ImageStems(const std::string& path);
    static std::shared_ptr<const AudioClip> LoadAudio(std::string_view path);

    // Loads on a later frame, on the main thread (the frame loop's dispatcher phase), and calls
    // `done` with the result (Missing when there is none).
    static void LoadAsync(std::string path, std::function<void(const Asset&)> done);

    // Instantiates the template at `path` under `parent`; null (with a warning) when missing.
    static GameObject* Instantiate(std::string_view path, GameObject* parent = nullptr);

    static void ClearCache();
};

// Natural order of names: digit runs compare by value ("2" < "10").
bool NaturalLess(const std::string& a, const std::string& b);

// Pixel size of a PNG (from its header) or an SVG (width/height, else viewBox); 0,0 unknown.
Vec2 ReadImageSize(const std::filesystem::path& file);

}  // namespace engine
