#pragma once
// Stored preferences: key to integer or text, kept in "preferences.json" in the data folder.
// Every change is written at once, to a temporary file that is flushed and renamed over the old
// one, so a crash never leaves a half-written file.

#include <cstddef>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace engine {

class Preferences {
  public:
    // A larger preferences file is refused unread (it holds a few keys).
    static constexpr std::size_t kMaxFileBytes = std::size_t{1024} * 1024;
    // The preferences of the current data folder, read on first use.
    static Preferences& Instance();
    // Reads them again from the current data folder (after it changed).
    static void Reload();

    bool HasKey(const std::string& key) const;
    int GetInt(const std::string& key, int fallback = 0) const;
    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    float GetFloat(const std::string& key, float fallback = 0) const;
    void SetInt(const std::string& key, int value);
    void SetString(const std::string& key, const std::string& value);
    void SetFloat(const std::string& key, float value);
    void DeleteKey(const std::string& key);
    void DeleteAll();

    const std::string& FilePath() const { return file_; }

  private:
    explicit Preferences(std::string file);
    void Read();
    bool Write();

    mutable std::mutex m_;
    std::string file_;
    nlohmann::json values_ = nlohmann::json::object();
    bool warned_ = false;
};

}  // namespace engine
