/*
 * Finds the files the game reads and writes. The data folder is held in a static guarded by a
 * mutex, and packaged assets are looked up in a list of search roots. LoadJson joins the two: it
 * builds a path through DataFolder, has PackagedAssets fill in a file that is missing there, and
 * then reads the copy. SetPath and SetRoots affect only the calls after them, so they belong
 * before the first load.
 */
#include "data/data_folder.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <stdexcept>

#include "engine/core/file_io.h"

namespace fs = std::filesystem;

namespace {
std::mutex folderMutex;
std::string chosenFolder;

// An environment variable that is set but empty counts as unset. The last choice is relative and
// so depends on the working directory.
std::string DefaultFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/tavrosk";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/tavrosk";
    return "tavrosk-data";
}

}  // namespace

std::string DataFolder::Path() {
    std::lock_guard lock(folderMutex);
    // An empty path means not chosen yet, so setting an empty one brings the default back on the
    // next call.
    if (chosenFolder.empty()) chosenFolder = DefaultFolder();
    std::error_code ec;
    // The error code keeps this from throwing; a folder that could not be made shows up when a
    // file in it is opened.
    fs::create_directories(chosenFolder, ec);
    return chosenFolder;
}

void DataFolder::SetPath(const std::string& dir) {
    std::lock_guard lock(folderMutex);
    chosenFolder = dir;
}

bool DataFolder::IsPlainName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    // Refusing both kinds of separator and the zero character keeps the joined path directly
    // inside one folder.
    return name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

std::string DataFolder::File(const std::string& name) {
    if (!IsPlainName(name)) throw std::invalid_argument("not a plain file name: " + name);
    return Path() + "/" + name;
}

namespace {
std::mutex rootsMutex;
std::optional<std::vector<std::string>> chosenRoots;
}  // namespace

void PackagedAssets::SetRoots(std::optional<std::vector<std::string>> roots) {
    std::lock_guard lock(rootsMutex);
    chosenRoots = std::move(roots);
}

std::vector<std::string> PackagedAssets::Roots() {
    {
        // Only the override is shared, so the lock ends before the defaults are gathered.
        std::lock_guard lock(rootsMutex);
        if (chosenRoots) return *chosenRoots;
    }
    std::vector<std::string> roots;
    if (const char* env = std::getenv("TAVROSK_ASSETS"); env && *env) roots.emplace_back(env);
#ifdef TAVROSK_GENERATED_ASSETS
    roots.emplace_back(TAVROSK_GENERATED_ASSETS);
#endif
#ifdef TAVROSK_SOURCE_ASSETS
    roots.emplace_back(TAVROSK_SOURCE_ASSETS);
#endif
    return roots;
}

std::optional<std::string> PackagedAssets::Find(const std::string& name) {
    if (!DataFolder::IsPlainName(name)) return std::nullopt;
    for (const auto& root : Roots()) {
        std::error_code ec;
        std::string path = root + "/" + name;
        if (fs::is_regular_file(path, ec)) return path;
    }
    return std::nullopt;
}

bool PackagedAssets::CopyTo(const std::string& name, const std::string& destination,
                            std::string* error) {
    if (error) error->clear();
    auto source = Find(name);
    if (!source) return false;
    std::string why;
    auto bytes = engine::ReadWholeFile(*source, &why);
    if (!bytes || !engine::WriteFileAtomically(destination, *bytes, &why)) {
        if (error)
            *error = why;
        else
            std::cerr << "tavrosk: " << why << "\n";
        return false;
    }
    return true;
}

std::optional<std::string> LoadJson::LoadJsonFromFile(const std::string& FileName,
                                                      std::size_t maxBytes, std::string* error) {
    std::string ignored;
    // Pointing at a local string lets the code below write a reason without testing for null.
    if (!error) error = &ignored;
    if (!DataFolder::IsPlainName(FileName)) {
        *error = FileName + " is not a file name of the data folder";
        return std::nullopt;
    }
    std::string path = DataFolder::File(FileName);
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link counts as present and is not
    // replaced by a packaged copy.
    if (!fs::exists(fs::symlink_status(path, ec))) {
        if (PackagedAssets::CopyTo(FileName, path)) std::clog << "Database written\n";
    }
    auto text = engine::ReadWholeFile(path, error, maxBytes);
    if (!text) return std::nullopt;
    if (text->empty()) {
        *error = path + " is empty";
        return std::nullopt;
    }
    return text;
}

void LoadJson::WriteJsonFromFile(const std::string& FileName, const std::string& jsonData) {
    std::string error;
    if (!engine::WriteFileAtomically(DataFolder::File(FileName), jsonData, &error))
        throw std::runtime_error(error);
}
