/*
 * Turns resource paths into files under a list of root folders and loads what they hold: text,
 * JSON, layouts, sprites and audio. A request checks the path, tries the roots in order with the
 * known extensions, and for layouts, sprites, sheets and audio keeps the result in a shared cache.
 * The cache and the roots live in one State behind a recursive mutex, because loaders call each
 * other and Roots while holding it. SetRoots and ClearCache empty the cache, which ends the life
 * of the SpriteInfo pointers handed out before.
 */
#include "engine/res/resources.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>

#include "engine/core/file_io.h"
#include "engine/core/log.h"
#include "engine/thread/main_thread.h"

namespace engine {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Tried in this order within a root, so an exact name wins, and "ui/logo" finds logo.json before
// logo.png.
const char* const kExtensions[] = {"", ".json", ".txt", ".png", ".svg", ".ogg", ".wav"};

struct Sheet {
    std::string file;
    struct Frame {
        std::string name;
        Rect rect;
    };
    std::vector<Frame> frames;
};

struct State {
    std::recursive_mutex m;
    std::vector<fs::path> roots;
    bool rootsSet = false;
    std::map<std::string, std::shared_ptr<const Template>, std::less<>> templates;
    std::map<std::string, std::unique_ptr<SpriteInfo>, std::less<>> sprites;  // null: missing
    // Null here means the path was looked at and is no sheet, so it is not parsed again.
    std::map<std::string, std::shared_ptr<const Sheet>, std::less<>> sheets;
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> audio;
};

// Created on first use and never destroyed, so loads from other static objects work at start and
// at exit.
State& S() {
    static State* s = new State();
    return *s;
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool IsImageExt(const std::string& ext) {
    return ext == ".png" || ext == ".svg";
}
bool IsAudioExt(const std::string& ext) {
    return ext == ".ogg" || ext == ".wav";
}

std::optional<std::string> ReadFile(const fs::path& p) {
    return ReadWholeFile(p.string());
}

// Reads either a "frames" list or a regular grid. A sheet with neither is returned without frames,
// not as null, so it stays known as a sheet.
std::shared_ptr<const Sheet> LoadSheet(const std::string& path, const fs::path& file,
                                       const json& doc) {
    auto sheet = std::make_shared<Sheet>();
    std::string image = doc.value("sheet", std::string());
    fs::path imageFile = file.parent_path() / image;
    sheet->file = imageFile.string();
    if (doc.contains("frames") && doc["frames"].is_array()) {
        int i = 0;
        for (const auto& f : doc["frames"]) {
            Sheet::Frame fr;
            fr.name = f.value("name", std::to_string(i));
            if (f.contains("rect") && f["rect"].is_array() && f["rect"].size() == 4)
                fr.rect = {f["rect"][0].get<float>(), f["rect"][1].get<float>(),
                           f["rect"][2].get<float>(), f["rect"][3].get<float>()};
            sheet->frames.push_back(fr);
            ++i;
        }
    } else {
        float tw = doc.value("tileWidth", 0.0f), th = doc.value("tileHeight", 0.0f);
        int columns = doc.value("columns", 0), count = doc.value("count", 0);
        float margin = doc.value("margin", 0.0f), spacing = doc.value("spacing", 0.0f);
        if (tw <= 0 || th <= 0 || columns <= 0) {
            LogWarning("sprite sheet " + path +
                       ": needs frames, or tileWidth, tileHeight and columns");
            return sheet;
        }
        for (int i = 0; i < count; ++i) {
            // Row by row: with 4 columns, 16 by 16 tiles, margin 2 and spacing 1, frame 5 is
            // column 1, row 1 and starts at 2 + 1 * 17 = 19 on both axes.
            int cx = i % columns, cy = i / columns;
            sheet->frames.push_back(
                {std::to_string(i),
                 {margin + cx * (tw + spacing), margin + cy * (th + spacing), tw, th}});
        }
    }
    return sheet;
}

// Loads and caches the JSON of `path` when it is a sprite sheet.
std::shared_ptr<const Sheet> SheetAt(const std::string& path) {
    // Takes no lock itself: callers must hold s.m.
    State& s = S();
    if (auto it = s.sheets.find(path); it != s.sheets.end()) return it->second;
    std::shared_ptr<const Sheet> sheet;
    if (auto file = Resources::ResolveFile(path);
        file && Lower(file->extension().string()) == ".json") {
        if (auto text = ReadFile(*file)) {
            json doc = json::parse(*text, nullptr, false);
            if (doc.is_object() && doc.contains("sheet")) sheet = LoadSheet(path, *file, doc);
        }
    }
    s.sheets[path] = sheet;
    return sheet;
}

}  // namespace

// Looks beside the program first, then in the share folder next to its own: /usr/bin/x gives
// /usr/bin/assets, else /usr/share/tavrosk/assets. lexically_normal removes the "bin/.." from the
// result.
std::optional<fs::path> Resources::ProgramAssetRoot(const fs::path& program) {
    std::error_code ec;
    fs::path dir = program.parent_path();
    for (const fs::path& candidate : {dir / "assets", dir / ".." / "share" / "tavrosk" / "assets"})
        if (fs::is_directory(candidate, ec)) return candidate.lexically_normal();
    return std::nullopt;
}

std::vector<fs::path> Resources::DefaultRoots() {
    std::vector<fs::path> roots;
    // When set and not empty, the variable replaces all other roots. "a::b" gives a and b, since
    // empty parts are dropped.
    if (const char* env = std::getenv("TAVROSK_ASSETS"); env && *env) {
        std::string list = env;
        size_t start = 0;
        while (start <= list.size()) {
            size_t colon = list.find(':', start);
            std::string part =
                list.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
            if (!part.empty()) roots.emplace_back(part);
            if (colon == std::string::npos) break;
            start = colon + 1;
        }
        return roots;
    }
    std::error_code ec;
    // This link exists on Linux; where it cannot be read, the paths built in at compile time below
    // are used.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec)
        if (auto own = ProgramAssetRoot(exe)) {
            roots.push_back(*own);
            return roots;
        }
#ifdef TAVROSK_SOURCE_ASSETS
    roots.emplace_back(TAVROSK_SOURCE_ASSETS);
#endif
#ifdef TAVROSK_GENERATED_ASSETS
    roots.emplace_back(TAVROSK_GENERATED_ASSETS);
#endif
    return roots;
}

// The defaults are worked out on first use and kept. Returns a copy, so callers can walk it
// without the lock.
std::vector<fs::path> Resources::Roots() {
    State& s = S();
    std::lock_guard lock(s.m);
    if (!s.rootsSet) {
        s.roots = DefaultRoots();
        s.rootsSet = true;
    }
    return s.roots;
}

void Resources::SetRoots(std::vector<fs::path> roots) {
    State& s = S();
    std::lock_guard lock(s.m);
    // An empty list means back to the defaults, which Roots works out again at the next call.
    s.rootsSet = !roots.empty();
    s.roots = roots.empty() ? std::vector<fs::path>{} : std::move(roots);
    // Cached entries, missing ones included, came from the old roots.
    s.templates.clear();
    s.sprites.clear();
    s.sheets.clear();
    s.audio.clear();
}

void Resources::ClearCache() {
    State& s = S();
    std::lock_guard lock(s.m);
    s.templates.clear();
    s.sprites.clear();
    s.sheets.clear();
    s.audio.clear();
}

// Accepts relative paths with forward slashes and no ".." part, as the path is later joined to a
// root and ".." would climb out of it. Only a whole part counts, so "a..b/c" passes.
bool Resources::IsSafePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos)
        return false;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view part = path.substr(
            start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

std::optional<fs::path> Resources::ResolveFile(std::string_view path) {
    if (!IsSafePath(path)) return std::nullopt;
    std::error_code ec;
    // Roots outrank extensions: any match in an earlier root beats an exact name in a later one.
    for (const fs::path& root : Roots())
        for (const char* ext : kExtensions) {
            fs::path p = root / (std::string(path) + ext);
            if (fs::is_regular_file(p, ec)) return p;
        }
    return std::nullopt;
}

std::optional<fs::path> Resources::ResolveFolder(std::string_view path) {
    if (!IsSafePath(path)) return std::nullopt;
    std::error_code ec;
    for (const fs::path& root : Roots()) {
        fs::path p = root / std::string(path);
        if (fs::is_directory(p, ec)) return p;
    }
    return std::nullopt;
}

// A missing file gives nullopt without a message, which is left to the caller; a file that is
// there but cannot be read, or is over the limit, is logged.
std::optional<std::string> Resources::LoadText(std::string_view path) {
    auto file = ResolveFile(path);
    if (!file) return std::nullopt;
    // The texts of a language and the long texts beside them are a few kilobytes each: a far
    // larger one is no text of the game, and laying it out would stall the screen.
    bool language = path.rfind("Language/", 0) == 0;
    std::string error;
    auto text =
        ReadWholeFile(file->string(), &error, language ? kMaxLanguageTextBytes : kMaxReadBytes);
    if (!text) LogWarning(error);
    return text;
}

std::optional<json> Resources::LoadJson(std::string_view path) {
    auto text = LoadText(path);
    if (!text) {
        LogWarning("JSON resource not found: " + std::string(path));
        return std::nullopt;
    }
    json doc = json::parse(*text, nullptr, false);
    if (doc.is_discarded()) {
        LogWarning("resource " + std::string(path) + " is not valid JSON");
        return std::nullopt;
    }
    return doc;
}

// Needs an object with a "root" object in it. The returned pointer shares ownership, so a template
// stays usable after the cache is cleared.
std::shared_ptr<const Template> Resources::LoadTemplate(std::string_view path) {
    State& s = S();
    std::lock_guard lock(s.m);
    if (auto it = s.templates.find(path); it != s.templates.end()) return it->second;
    std::shared_ptr<const Template> t;
    auto file = ResolveFile(path);
    if (!file) {
        LogWarning("layout not found: " + std::string(path));
    } else if (auto text = ReadFile(*file)) {
        json doc = json::parse(*text, nullptr, false);
        if (doc.is_discarded())
            LogWarning("layout " + std::string(path) + " (" + file->string() +
                       ") is not valid JSON");
        else if (!doc.is_object() || !doc.contains("root") || !doc["root"].is_object())
            LogWarning("layout " + std::string(path) + " has no \"root\" object");
        else
            t = std::make_shared<Template>(std::string(path), std::move(doc));
    }
    // Failures are not cached, so a layout that was missing or broken is tried again at the next
    // request.
    if (t) s.templates.emplace(std::string(path), t);
    return t;
}

std::vector<std::string> Resources::ImageStems(const std::string& path) {
    std::vector<std::string> stems;
    if (!IsSafePath(path)) return stems;
    std::set<std::string> seen;
    std::error_code ec;
    for (const fs::path& root : Roots()) {
        fs::path dir = root / path;
        if (!fs::is_directory(dir, ec)) continue;
        for (const auto& entry : fs::directory_iterator(dir, ec)) {
            if (!entry.is_regular_file()) continue;
            if (!IsImageExt(Lower(entry.path().extension().string()))) continue;
            std::string stem = entry.path().stem().string();
            // logo.png and logo.svg, or the same name in two roots, count once; LoadSprite later
            // picks the file by ResolveFile's order.
            if (seen.insert(stem).second) stems.push_back(stem);
        }
    }
    // Directory order is unspecified, and "folder#n" counts positions in this list, so the sort is
    // what makes them stable.
    std::sort(stems.begin(), stems.end(), NaturalLess);
    return stems;
}

// A reference is "path" for a picture or "path#frame" for a part of a sheet, by name or number.
// The cache owns the result. Misses are cached as null, so a missing sprite is searched for and
// logged once until the cache is emptied.
const SpriteInfo* Resources::LoadSprite(std::string_view refView) {
    State& s = S();
    std::lock_guard lock(s.m);
    if (auto it = s.sprites.find(refView); it != s.sprites.end()) return it->second.get();
    std::string ref(refView);
    std::unique_ptr<SpriteInfo> info;
    size_t hash = ref.find('#');
    std::string path = ref.substr(0, hash);
    std::string frame = hash == std::string::npos ? std::string() : ref.substr(hash + 1);
    if (auto file = ResolveFile(path)) {
        std::string ext = Lower(file->extension().string());
        if (IsImageExt(ext) && frame.empty()) {
            info = std::make_unique<SpriteInfo>();
            info->ref = ref;
            info->file = file->string();
            info->size = ReadImageSize(*file);
        } else if (ext == ".json") {
            if (auto sheet = SheetAt(path)) {
                const Sheet::Frame* found = nullptr;
                for (const auto& f : sheet->frames)
                    if (f.name == frame) found = &f;
                // A name wins over a position: "#3" is the frame called "3" if there is one, else
                // the fourth frame.
                if (!found && !frame.empty() &&
                    std::all_of(frame.begin(), frame.end(), ::isdigit)) {
                    size_t i = std::stoul(frame);
                    if (i < sheet->frames.size()) found = &sheet->frames[i];
                }
                if (found) {
                    info = std::make_unique<SpriteInfo>();
                    info->ref = ref;
                    info->file = sheet->file;
                    info->hasSource = true;
                    info->source = found->rect;
                    info->size = found->rect.Size();
                }
            }
        }
    }
    if (!info && !frame.empty() && std::all_of(frame.begin(), frame.end(), ::isdigit)) {
        // "folder#n" where the sheet was split one file each (the web build ships the portraits
        // so): the folder's n-th picture in natural order, as LoadAllSprites lists them.
        std::vector<std::string> stems = ImageStems(path);
        // stoul sees at most 8 digits here; longer numbers become stems.size(), which the next
        // test rejects.
        size_t i = frame.size() < 9 ? std::stoul(frame) : stems.size();
        if (i < stems.size())
            if (const SpriteInfo* split = LoadSprite(path + "/" + stems[i])) {
                // A copy under the asked reference; the picture keeps its own cache entry too.
                info = std::make_unique<SpriteInfo>(*split);
                info->ref = ref;
            }
    }
    if (!info) LogWarning("sprite not found: " + ref);
    const SpriteInfo* out = info.get();
    s.sprites.emplace(ref, std::move(info));
    return out;
}

// Tries a folder of pictures, then a sheet, then a single picture, and stops at the first kind
// that fits. An unknown path gives an empty list.
std::vector<const SpriteInfo*> Resources::LoadAllSprites(std::string_view pathView) {
    std::string path(pathView);
    std::vector<const SpriteInfo*> out;
    if (!IsSafePath(path)) return out;
    std::vector<std::string> stems = ImageStems(path);
    if (!stems.empty()) {
        for (const auto& stem : stems)
            if (const SpriteInfo* sp = LoadSprite(path + "/" + stem)) out.push_back(sp);
        return out;
    }
    std::shared_ptr<const Sheet> sheet;
    {
        std::lock_guard lock(S().m);
        sheet = SheetAt(path);
    }
    if (sheet) {
        for (size_t i = 0; i < sheet->frames.size(); ++i)
            if (const SpriteInfo* sp = LoadSprite(path + "#" + std::to_string(i)))
                out.push_back(sp);
        return out;
    }
    if (auto file = ResolveFile(path); file && IsImageExt(Lower(file->extension().string())))
        if (const SpriteInfo* sp = LoadSprite(path)) out.push_back(sp);
    return out;
}

std::shared_ptr<const AudioClip> Resources::LoadAudio(std::string_view path) {
    State& s = S();
    std::lock_guard lock(s.m);
    if (auto it = s.audio.find(path); it != s.audio.end()) return it->second;
    std::shared_ptr<const AudioClip> clip;
    if (auto file = ResolveFile(path)) {
        auto c = std::make_shared<AudioClip>();
        c->path = std::string(path);
        c->file = file->string();
        c->length = ReadAudioLength(c->file);
        clip = c;
    } else {
        LogWarning("audio not found: " + std::string(path));
    }
    // Misses are stored as null, so a missing clip is logged once until the cache is emptied.
    s.audio.emplace(std::string(path), clip);
    return clip;
}

// Chooses the loader by the extension of the file found, not of the request, so "ui/logo" works
// without one. On failure the kind keeps its default.
Asset Resources::Load(std::string_view path) {
    Asset a;
    a.path = std::string(path);
    auto file = ResolveFile(path);
    if (!file) return a;
    std::string ext = Lower(file->extension().string());
    if (IsImageExt(ext)) {
        if ((a.sprite = LoadSprite(path))) a.kind = AssetKind::Sprite;
        return a;
    }
    if (IsAudioExt(ext)) {
        if ((a.audio = LoadAudio(path))) a.kind = AssetKind::Audio;
        return a;
    }
    auto text = ReadFile(*file);
    if (!text) return a;
    if (ext == ".json") {
        json doc = json::parse(*text, nullptr, false);
        // A JSON file is told apart by its keys: "root" is a layout, "sheet" a sprite sheet.
        // Others, and invalid JSON, fall through to plain text.
        if (doc.is_object() && doc.contains("root")) {
            if ((a.tmpl = LoadTemplate(path))) a.kind = AssetKind::Template;
            return a;
        }
        if (doc.is_object() && doc.contains("sheet")) {
            // The sheet is represented by its first frame; LoadAllSprites gives the rest.
            if ((a.sprite = LoadSprite(std::string(path) + "#0"))) a.kind = AssetKind::Sprite;
            return a;
        }
    }
    a.kind = AssetKind::Text;
    a.text = std::make_shared<TextAsset>(TextAsset{std::string(path), std::move(*text)});
    return a;
}

void Resources::LoadAsync(std::string path, std::function<void(const Asset&)> done) {
    // Nothing loads on another thread: the whole load runs in the posted call on the main thread,
    // and `done` right after it.
    MainThread::Post([path = std::move(path), done = std::move(done)] {
        Asset a = Load(path);
        if (done) done(a);
    });
}

GameObject* Resources::Instantiate(std::string_view path, GameObject* parent) {
    auto t = LoadTemplate(path);
    return t ? t->Instantiate(parent) : nullptr;
}

// Orders numbers inside names by value: "p2" comes before "p10". Digit runs are compared as text
// once leading zeros are dropped, the longer run being the larger, so no number is too long for
// it.
bool NaturalLess(const std::string& a, const std::string& b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (std::isdigit(static_cast<unsigned char>(a[i])) &&
            std::isdigit(static_cast<unsigned char>(b[j]))) {
            size_t i2 = i, j2 = j;
            while (i2 < a.size() && std::isdigit(static_cast<unsigned char>(a[i2]))) ++i2;
            while (j2 < b.size() && std::isdigit(static_cast<unsigned char>(b[j2]))) ++j2;
            // The loops below leave at least one digit, so "0" and "00" both become "0".
            std::string_view na(a.data() + i, i2 - i), nb(b.data() + j, j2 - j);
            while (na.size() > 1 && na.front() == '0') na.remove_prefix(1);
            while (nb.size() > 1 && nb.front() == '0') nb.remove_prefix(1);
            if (na.size() != nb.size()) return na.size() < nb.size();
            if (na != nb) return na < nb;
            i = i2;
            j = j2;
        } else {
            if (a[i] != b[j]) return a[i] < b[j];
            ++i;
            ++j;
        }
    }
    if (a.size() - i != b.size() - j) return a.size() - i < b.size() - j;
    // Reached when names differ only in leading zeros, or not at all; "p02" and "p2" still get a
    // fixed order, which keeps the sort result definite.
    return a < b;
}

namespace {
float SvgLength(const std::string& head, const std::string& attr) {
    // The leading space keeps "width" from matching inside "stroke-width".
    std::string key = " " + attr + "=\"";
    size_t p = head.find(key);
    if (p == std::string::npos) return 0;
    // strtof stops at the first character that is not part of a number, so "24px" gives 24.
    return std::strtof(head.c_str() + p + key.size(), nullptr);
}
}  // namespace

// Decides by content, not extension, from the first 4096 bytes. A file that is neither PNG nor SVG
// gives an empty Vec2.
Vec2 ReadImageSize(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    std::string head(4096, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(in.gcount()));
    // The signature takes 8 bytes and the header chunk's length and type 8 more, so the width sits
    // at 16 and the height at 20, each 4 bytes with the high one first: 00 00 01 00 is 256.
    if (head.size() >= 24 && head.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0) {
        auto be = [&](size_t o) {
            return (static_cast<unsigned>(static_cast<unsigned char>(head[o])) << 24) |
                   (static_cast<unsigned>(static_cast<unsigned char>(head[o + 1])) << 16) |
                   (static_cast<unsigned>(static_cast<unsigned char>(head[o + 2])) << 8) |
                   static_cast<unsigned>(static_cast<unsigned char>(head[o + 3]));
        };
        return {static_cast<float>(be(16)), static_cast<float>(be(20))};
    }
    size_t svg = head.find("<svg");
    if (svg == std::string::npos) return {};
    size_t end = head.find('>', svg);
    // Only the opening tag is searched, or the width of a shape inside could be taken.
    std::string tag = head.substr(svg, end == std::string::npos ? std::string::npos : end - svg);
    // An attribute on a new line must match the keys too, which start with a space.
    for (char& c : tag)
        if (c == '\n' || c == '\t' || c == '\r') c = ' ';
    float w = SvgLength(tag, "width"), h = SvgLength(tag, "height");
    if (w > 0 && h > 0) return {w, h};
    // With width or height missing or not positive, the viewBox gives the size: "0 0 64 32" is 64
    // by 32.
    std::string key = " viewBox=\"";
    size_t p = tag.find(key);
    if (p == std::string::npos) return {};
    float v[4] = {0, 0, 0, 0};
    const char* c = tag.c_str() + p + key.size();
    for (float& x : v) {
        char* next = nullptr;
        x = std::strtof(c, &next);
        if (next == c) return {};
        c = next;
        while (*c == ' ' || *c == ',') ++c;
    }
    return {v[2], v[3]};
}

}  // namespace engine
