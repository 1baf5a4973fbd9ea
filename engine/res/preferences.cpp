/*
 * Keeps one JSON object in memory and mirrors it to a file. The constructor fills values_ through
 * Read, the getters look only at memory, and each change updates memory and then rewrites the
 * whole file. m_ guards the values and slotMutex the single instance; Write runs with m_ already
 * held, so it must not lock it again.
 */
#include "engine/res/preferences.h"

#include <filesystem>
#include <memory>

#include "engine/core/application.h"
#include "engine/core/file_io.h"
#include "engine/core/log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
// Never freed, so code that runs during static destruction can still reach it.
std::unique_ptr<Preferences>& Slot() {
    static std::unique_ptr<Preferences>* p = new std::unique_ptr<Preferences>();
    return *p;
}
std::mutex slotMutex;

}  // namespace

Preferences& Preferences::Instance() {
    std::lock_guard lock(slotMutex);
    auto& slot = Slot();
    if (!slot)
        slot.reset(
            new Preferences((fs::path(Application::DataPath()) / "preferences.json").string()));
    return *slot;
}

// Destroys the old object, so a reference taken from Instance earlier must not be used afterwards.
void Preferences::Reload() {
    std::lock_guard lock(slotMutex);
    Slot().reset(
        new Preferences((fs::path(Application::DataPath()) / "preferences.json").string()));
}

Preferences::Preferences(std::string file) : file_(std::move(file)) {
    Read();
}

void Preferences::Read() {
    std::error_code ec;
    // The link itself is checked, not its target, so a dangling link counts as present and is
    // reported below instead of passing for a first start.
    if (!fs::exists(fs::symlink_status(file_, ec))) return;  // no preferences yet
    // A few hundred bytes; anything but a small regular file is refused unread.
    std::string error;
    auto text = ReadWholeFile(file_, &error, kMaxFileBytes);
    auto doc = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (text && doc.is_object())
        values_ = std::move(doc);
    else
        LogWarning("preferences file " + file_ + " cannot be read" +
                   (text ? std::string() : " (" + error + ")") + "; starting from the defaults");
}

bool Preferences::Write() {
    std::error_code ec;
    // A failure here is not looked at, since the write below then fails and says why.
    fs::create_directories(fs::path(file_).parent_path(), ec);
    std::string error;
    if (!WriteFileAtomically(file_, values_.dump(2) + "\n", &error)) {
        // Logged once per object, or every later change would repeat it.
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
    // A stored 2.7 comes back as 2; true or "2" is not a number and gives the fallback.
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

void Preferences::SetInt(const std::string& key, int value) {
    std::lock_guard lock(m_);
    // The value holds for this run even if Write fails.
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
    values_ = nlohmann::json::object();
    Write();
}

}  // namespace engine
