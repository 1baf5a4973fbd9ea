/*
 * Collects the text keys used by source files and layout files, with the place of each use.
 * Sources are read as plain text and matched line by line with two regular expressions, while
 * layouts are parsed as JSON and walked recursively. Both scans take their files from FilesUnder
 * and append to one output vector without merging, so a key used twice is listed twice.
 */
#include "texts/key_scan.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>

#include "texts/utf8.h"

namespace fs = std::filesystem;

namespace text_check {

const std::vector<std::string>& CodeFolders() {
    static const std::vector<std::string> folders = {"campaign", "commands",  "battle",
                                                     "screens",  "month_end", "framework",
                                                     "data",     "host",      "app"};
    return folders;
}

namespace {

std::vector<fs::path> FilesUnder(const fs::path& dir, const std::vector<std::string>& extensions) {
    std::vector<fs::path> files;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return files;
    // An error ends the walk but keeps the files found so far; a folder that does not exist gives
    // an empty list.
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        std::string ext = it->path().extension().string();
        for (const auto& e : extensions) {
            if (ext == e) files.push_back(it->path());
        }
    }
    // Directory iteration has no fixed order, so sorting keeps the results the same from run to
    // run.
    std::sort(files.begin(), files.end());
    return files;
}

void ScanCodeFile(const fs::path& file, const fs::path& root, std::vector<KeyUse>& out) {
    static const std::regex numbered("\"(str[0-9]+)\"");
    // The first argument of the lookups when it is a whole literal (not the start of a key built
    // at run time): GetValue, Text and Format of the text table and the short wrappers the
    // sources define around them.
    static const std::regex named(
        "\\b(?:GetValue|Text|Txt|T|Format|Fmt|F|Line|RefusedKey|PageText)"
        "\\s*\\(\\s*\"([A-Za-z][A-Za-z0-9_]*)\"\\s*[,)]");
    std::ifstream in(file);
    std::string text;
    int line = 0;
    std::string rel = fs::relative(file, root).generic_string();
    while (std::getline(in, text)) {
        ++line;
        // A call such as T("str12") fits both patterns and is therefore listed twice for its line.
        for (const auto* re : {&numbered, &named}) {
            for (auto it = std::sregex_iterator(text.begin(), text.end(), *re);
                 it != std::sregex_iterator(); ++it) {
                out.push_back({(*it)[1].str(), rel, line});
            }
        }
    }
}

bool NamesLocalizationText(const nlohmann::json& obj) {
    for (const auto& [name, value] : obj.items()) {
        // The name of the member does not matter, only its value.
        if (value.is_string() && value.get<std::string>() == "LocalizationText") return true;
    }
    return false;
}

const nlohmann::json* FindKey(const nlohmann::json& obj) {
    auto it = obj.find("key");
    if (it != obj.end() && it->is_string()) return &*it;
    // Without a key of its own, the object's direct child objects are tried, one level deep:
    // {"type": "LocalizationText", "data": {"key": "str5"}} gives str5.
    for (const auto& [name, value] : obj.items()) {
        if (!value.is_object()) continue;
        auto inner = value.find("key");
        if (inner != value.end() && inner->is_string()) return &*inner;
    }
    return nullptr;
}

void Walk(const nlohmann::json& node, const std::string& rel, std::vector<KeyUse>& out) {
    if (node.is_object()) {
        if (NamesLocalizationText(node)) {
            if (const auto* key = FindKey(node)) out.push_back({key->get<std::string>(), rel, 0});
        }
        // The other accepted form uses the name as a member: {"LocalizationText": {"key":
        // "str5"}}.
        auto direct = node.find("LocalizationText");
        if (direct != node.end() && direct->is_object()) {
            if (const auto* key = FindKey(*direct))
                out.push_back({key->get<std::string>(), rel, 0});
        }
        for (const auto& [name, value] : node.items()) {
            // This object was dealt with above; its siblings are still walked.
            if (name == "LocalizationText" && value.is_object()) continue;
            Walk(value, rel, out);
        }
    } else if (node.is_array()) {
        for (const auto& value : node) Walk(value, rel, out);
    }
}

}  // namespace

std::vector<KeyUse> ScanCodeKeys(const fs::path& root) {
    std::vector<KeyUse> out;
    for (const auto& folder : CodeFolders()) {
        for (const auto& file : FilesUnder(root / folder, {".cpp", ".h"})) {
            ScanCodeFile(file, root, out);
        }
    }
    return out;
}

std::vector<KeyUse> ScanLayoutKeys(const fs::path& assets, std::vector<std::string>* unreadable) {
    std::vector<KeyUse> out;
    for (const char* folder : {"Panels", "Prefabs"}) {
        for (const auto& file : FilesUnder(assets / folder, {".json"})) {
            std::string rel = fs::relative(file, assets).generic_string();
            auto content = ReadFile(file.string());
            nlohmann::json doc;
            // With exceptions turned off, bad JSON comes back as a discarded value, so one broken
            // layout is reported and the scan goes on.
            if (content) doc = nlohmann::json::parse(*content, nullptr, false);
            if (!content || doc.is_discarded()) {
                if (unreadable) unreadable->push_back(rel);
                continue;
            }
            Walk(doc, rel, out);
        }
    }
    return out;
}

}  // namespace text_check
