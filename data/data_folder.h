#pragma once
// Where the program keeps what it writes (the campaign database, the copied scenario files, the
// save-slot snapshots) and where it finds the assets it ships with.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

class DataFolder {
  public:
    // The data folder: the one set with SetPath (--data-dir), else $XDG_DATA_HOME/tavrosk, else
    // ~/.local/share/tavrosk. Created on first use.
    static std::string Path();
    static void SetPath(const std::string& dir);
    // Path() + "/" + name; throws std::invalid_argument for a name that is not a plain file name.
    static std::string File(const std::string& name);
    // True for a non-empty name without separators that is not "." or "..".
    static bool IsPlainName(const std::string& name);
};

// The shipped assets: the folder the game was built or installed with. Searched in order:
// $TAVROSK_ASSETS, the assets made by the build, the source assets.
class PackagedAssets {
  public:
    static std::vector<std::string> Roots();
    // Replaces the search list (tests: a package of their own); nothing restores the default.
    static void SetRoots(std::optional<std::vector<std::string>> roots);
    // Full path of the packaged asset `name`, if some root holds it.
    static std::optional<std::string> Find(const std::string& name);
    // Copies the packaged asset to `destination` (through a temporary file renamed into place, so a
    // crash never leaves half a file). False when no root holds the asset or the copy failed;
    // `error`, when given, then says which (empty when no root holds it).
    static bool CopyTo(const std::string& name, const std::string& destination,
                       std::string* error = nullptr);
};

// Text files of the data folder.
class LoadJson {
  public:
    // The whole text of the data folder's file `FileName`, copying the packaged asset of that name
    // there first when the folder has none. Nothing when there is still no file, when it cannot be
    // read, or when it is empty. Only a regular file of at most `maxBytes` is read; `error`, when
    // given, says why there is nothing.
    static std::optional<std::string> LoadJsonFromFile(const std::string& FileName,
                                                       std::size_t maxBytes = kMaxScenarioBytes,
                                                       std::string* error = nullptr);
    // A scenario file is well under a megabyte.
    static constexpr std::size_t kMaxScenarioBytes = std::size_t{16} * 1024 * 1024;
    // Replaces the data folder's file with `jsonData` (temporary file, flushed, renamed over the
    // old one). Throws std::runtime_error naming the file when it cannot be written.
    static void WriteJsonFromFile(const std::string& FileName, const std::string& jsonData);
};
