/*
 * Reads files whole and replaces them by rename, using POSIX calls directly. Reading opens the
 * file first and makes its checks on the open descriptor; writing fills and flushes a temporary
 * file, renames it and then flushes the folder. Failures with a system error pass through one
 * helper that turns the errno value into the message.
 */
#include "engine/core/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace engine {

namespace {
// Takes the error number as a value because cleanup before the call may change errno. Returns
// false so that a caller can report and return in one statement.
bool Fail(std::string* error, const char* what, const std::string& path, int err) {
    if (error) *error = std::string(what) + " " + path + ": " + std::strerror(err);
    return false;
}

// Makes a rename in `folder` durable.
void SyncFolder(const std::string& folder) {
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

bool WriteAll(int fd, std::string_view s) {
    // A write may take only part: if 4 of 10 bytes go out, the next call starts at offset 4 with 6
    // left. A signal just repeats the call.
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

std::optional<std::string> ReadWholeFile(const std::string& path, std::string* error,
                                         std::size_t maxBytes) {
    // Not blocking: opening a pipe with no writer would wait for one.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        Fail(error, "cannot open", path, errno);
        return std::nullopt;
    }
    auto refuse = [&](const char* why) -> std::optional<std::string> {
        ::close(fd);
        if (error) *error = "cannot read " + path + ": " + why;
        return std::nullopt;
    };
    struct stat st {};
    // Asking the descriptor, not the path, means the file checked is the file read, even if the
    // path is replaced in between.
    if (::fstat(fd, &st) != 0) {
        int err = errno;
        ::close(fd);
        Fail(error, "cannot read", path, err);
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) return refuse("not a regular file");
    if (static_cast<unsigned long long>(st.st_size) > maxBytes)
        return refuse("the file is too large");
    std::string out;
    // The size was checked above, so this reserves at most maxBytes.
    out.reserve(static_cast<size_t>(st.st_size));
    char buffer[1 << 16];
    for (;;) {
        // Reads to the end, not to st_size, since the file can change size. With maxBytes 100, a
        // file that was 90 bytes and grew to 150 is refused after the append.
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int err = errno;
            ::close(fd);
            Fail(error, "cannot read", path, err);
            return std::nullopt;
        }
        if (n == 0) break;
        out.append(buffer, static_cast<size_t>(n));
        if (out.size() > maxBytes) return refuse("the file is too large");  // grew meanwhile
    }
    ::close(fd);
    return out;
}

bool WriteFileAtomically(const std::string& path, std::string_view contents, std::string* error) {
    std::filesystem::path target(path);
    std::string folder = target.parent_path().empty() ? "." : target.parent_path().string();
    // The same folder keeps both names on one filesystem, which rename needs: "/a/b.json" gives
    // "/a/.b.json.tmp-XXXXXX", and a bare "b.json" uses ".".
    std::string temp = folder + "/." + target.filename().string() + ".tmp-XXXXXX";
    // Fills in the X's in place, so temp then holds the real name. The file starts readable by its
    // owner alone, hence the fchmod below.
    int fd = ::mkstemp(temp.data());
    if (fd < 0) return Fail(error, "cannot create a file in", folder, errno);
    auto undo = [&](const char* what, const std::string& name) {
        int err = errno;
        ::unlink(temp.c_str());
        return Fail(error, what, name, err);
    };
    // The data must reach the disk before the rename, or a crash could leave the new name on an
    // incomplete file.
    if (!WriteAll(fd, contents) || ::fsync(fd) != 0) {
        ::close(fd);
        return undo("cannot write", path);
    }
    if (::fchmod(fd, 0644) != 0 || ::close(fd) != 0) return undo("cannot write", path);
    if (::rename(temp.c_str(), path.c_str()) != 0) return undo("cannot replace", path);
    SyncFolder(folder);
    return true;
}

bool RenameDurably(const std::string& from, const std::string& to, std::string* error) {
    if (::rename(from.c_str(), to.c_str()) != 0) return Fail(error, "cannot replace", to, errno);
    std::filesystem::path target(to);
    SyncFolder(target.parent_path().empty() ? "." : target.parent_path().string());
    return true;
}

}  // namespace engine
