#include "data/data_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {
std::mutex folderMutex;
std::string chosenFolder;

std::string DefaultFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/tavrosk";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/tavrosk";
    return "tavrosk-data";
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return ss.str();
}
}  // namespace

std::string DataFolder::Path() {
    std::lock_guard lock(folderMutex);
    if (chosenFolder.empty()) chosenFolder = DefaultFolder();
    std::error_code ec;
    fs::create_directories(chosenFolder, ec);
    return chosenFolder;
}

void DataFolder::SetPath(const std::string& dir) {
    std::lock_guard lock(folderMutex);
    chosenFolder = dir;
}

bool DataFolder::IsPlainName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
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

bool PackagedAssets::CopyTo(const std::string& name, const std::string& destination) {
    auto source = Find(name);
    if (!source) return false;
    auto bytes = ReadWholeFile(*source);
    if (!bytes) return false;
    try {
        WriteFileAtomically(destination, *bytes);
    } catch (const std::exception& e) {
        std::cerr << "tavrosk: " << e.what() << "\n";
        return false;
    }
    return true;
}

void WriteFileAtomically(const std::string& path, const std::string& content) {
    std::string temp = path + ".tmp-XXXXXX";
    int fd = mkstemp(temp.data());
    if (fd < 0) throw std::runtime_error("cannot write " + path + ": " + std::strerror(errno));
    size_t done = 0;
    bool ok = true;
    while (done < content.size()) {
        ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        done += static_cast<size_t>(n);
    }
    int savedErrno = errno;
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        savedErrno = errno;
    }
    ::close(fd);
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        savedErrno = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        throw std::runtime_error("cannot write " + path + ": " + std::strerror(savedErrno));
    }
    // Make the rename itself durable.
    std::string folder = fs::path(path).parent_path().string();
    int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

std::optional<std::string> LoadJson::LoadJsonFromFile(const std::string& FileName) {
    if (!DataFolder::IsPlainName(FileName)) return std::nullopt;
    std::string path = DataFolder::File(FileName);
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        if (PackagedAssets::CopyTo(FileName, path)) std::clog << "Database written\n";
    }
    auto text = ReadWholeFile(path);
    if (!text || text->empty()) return std::nullopt;
    return text;
}

void LoadJson::WriteJsonFromFile(const std::string& FileName, const std::string& jsonData) {
    WriteFileAtomically(DataFolder::File(FileName), jsonData);
}
