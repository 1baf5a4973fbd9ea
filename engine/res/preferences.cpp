/*
 * Keeps settings as one JSON object in memory and rewrites the whole file on every change. Getters
 * answer from memory and fall back when a key is missing or has the wrong type. Setters change
 * memory first and then store, under the same lock, so writes of one instance cannot overlap. The
 * file is replaced by a rename, so a reader sees the old contents or the new, not a mixture.
 */
#include "engine/res/preferences.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "engine/core/application.h"
#include "engine/core/log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
// Allocated and not freed, so it remains usable while other static objects are destroyed at exit.
// No final save is needed, since changes are stored as they are made.
std::unique_ptr<Preferences>& Slot() {
    static std::unique_ptr<Preferences>* p = new std::unique_ptr<Preferences>();
    return *p;
}
std::mutex slotMutex;

// write() may accept part of the data: if it takes 6 of 10 bytes, the next round sends the last 4
// from offset 6. An interrupted call is repeated.
bool WriteAll(int fd, const std::string& s) {
    size_t done = 0;
    while (done < s.size()) {
        ssize_t n = ::write(fd, s.data() + done, s.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}
}  // namespace

bool WriteFileAtomically(const std::string& path, const std::string& contents, std::string* error) {
    fs::path target(path);
    fs::path dir = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    // Placed beside the target because a rename is atomic only within one file system. The process
    // id keeps two processes apart: preferences.json becomes .preferences.json.tmp42 for process
    // 42.
    std::string tmp =
        (dir / ("." + target.filename().string() + ".tmp" + std::to_string(::getpid()))).string();
    auto fail = [&](const char* what) {
        // The message is built before unlink, which may change errno.
        if (error) *error = std::string(what) + " " + tmp + ": " + std::strerror(errno);
        ::unlink(tmp.c_str());
        return false;
    };
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("cannot create");
    // Synced before the rename, so that a crash cannot leave the final name on data that never
    // reached the disk.
    if (!WriteAll(fd, contents) || ::fsync(fd) != 0) {
        ::close(fd);
        return fail("cannot write");
    }
    if (::close(fd) != 0) return fail("cannot close");
    if (::rename(tmp.c_str(), path.c_str()) != 0) return fail("cannot rename");
    // Makes the rename itself durable. Failure here is ignored because the new file is already in
    // place.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

Preferences& Preferences::Instance() {
    std::lock_guard lock(slotMutex);
    auto& slot = Slot();
    if (!slot)
        slot.reset(
            new Preferences((fs::path(Application::DataPath()) / "preferences.json").string()));
    return *slot;
}

void Preferences::Reload() {
    std::lock_guard lock(slotMutex);
    Slot().reset(
        new Preferences((fs::path(Application::DataPath()) / "preferences.json").string()));
}

Preferences::Preferences(std::string file) : file_(std::move(file)) {
    Read();
}

void Preferences::Read() {
    std::ifstream in(file_, std::ios::binary);
    if (!in) return;  // no preferences yet
    std::ostringstream ss;
    ss << in.rdbuf();
    // With exceptions off, malformed text yields a discarded value, which is not an object; it
    // takes the warning branch just as a top-level list would.
    auto doc = nlohmann::json::parse(ss.str(), nullptr, false);
    if (doc.is_object())
        values_ = std::move(doc);
    else
        LogWarning("preferences file " + file_ + " cannot be read; starting from the defaults");
}

// Expects the caller to hold the lock. A directory error is ignored here because the write that
// follows then fails and reports it. The warning is given once per instance, not on each failed
// change.
bool Preferences::Write() {
    std::error_code ec;
    fs::create_directories(fs::path(file_).parent_path(), ec);
    std::string error;
    if (!WriteFileAtomically(file_, values_.dump(2) + "\n", &error)) {
        if (!warned_) LogWarning("cannot store preferences: " + error);
        warned_ = true;
        return false;
    }
    return true;
}

bool Preferences::HasKey(const std::string& key) const {
    std::lock_guard lock(m_);
    return values_.contains(key);
}

int Preferences::GetInt(const std::string& key, int fallback) const {
    std::lock_guard lock(m_);
    auto it = values_.find(key);
    if (it == values_.end() || !it->is_number()) return fallback;
    // A stored fraction is cut toward zero: 2.7 reads as 2.
    return it->get<int>();
}

float Preferences::GetFloat(const std::string& key, float fallback) const {
    std::lock_guard lock(m_);
    auto it = values_.find(key);
    if (it == values_.end() || !it->is_number()) return fallback;
    return it->get<float>();
}

std::string Preferences::GetString(const std::string& key, const std::string& fallback) const {
    std::lock_guard lock(m_);
    auto it = values_.find(key);
    if (it == values_.end() || !it->is_string()) return fallback;
    return it->get<std::string>();
}

// Replaces an earlier value of any type. If storing fails, the new value still holds in memory.
void Preferences::SetInt(const std::string& key, int value) {
    std::lock_guard lock(m_);
    values_[key] = value;
    Write();
}

void Preferences::SetFloat(const std::string& key, float value) {
    std::lock_guard lock(m_);
    values_[key] = value;
    Write();
}

void Preferences::SetString(const std::string& key, const std::string& value) {
    std::lock_guard lock(m_);
    values_[key] = value;
    Write();
}

void Preferences::DeleteKey(const std::string& key) {
    std::lock_guard lock(m_);
    values_.erase(key);
    Write();
}

void Preferences::DeleteAll() {
    std::lock_guard lock(m_);
    // An empty object rather than null, because Read accepts nothing but an object.
    values_ = nlohmann::json::object();
    Write();
}

}  // namespace engine
