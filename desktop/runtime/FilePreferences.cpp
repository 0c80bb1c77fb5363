/*
 * Serves integer preferences from an in-memory map that is filled once, at construction, from a
 * JSON file. Reads touch only the map; each write updates it and then rewrites the whole file,
 * both under the same mutex. The writing uses POSIX calls because it has to flush the file and its
 * folder explicitly, which standard streams do not offer.
 */
#include "desktop/runtime/FilePreferences.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

namespace store::desktop {
namespace {

// Call this straight after the failing system call, before anything else can change errno.
[[noreturn]] void ThrowErrno(const std::string& what, const std::filesystem::path& path) {
    throw std::system_error(errno, std::generic_category(), what + " " + path.string());
}

// Closes the descriptor on every path out.
class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    int Get() const { return fd_; }
    // Hands the descriptor over and leaves -1 behind, so the destructor does not close it a second
    // time.
    int Release() { return std::exchange(fd_, -1); }

  private:
    int fd_;
};

// A write may accept only part of the data. If 60 of 100 bytes are taken, done becomes 60 and the
// next round offers the remaining 40.
void WriteAll(int fd, const std::string& data, const std::filesystem::path& path) {
    std::size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            // A signal interrupted the call before any byte was written, so the same range is
            // tried again.
            if (errno == EINTR) continue;
            ThrowErrno("cannot write", path);
        }
        done += static_cast<std::size_t>(n);
    }
}

// Whole numbers in the 32-bit range only. Numbers of 2^63 and more are stored unsigned and
// would wrap to negative values through a signed read, so each kind is compared as itself.
bool FitsInt(const nlohmann::json& value) {
    if (value.is_number_unsigned()) {
        return value.get<std::uint64_t>() <=
               static_cast<std::uint64_t>(std::numeric_limits<int>::max());
    }
    if (!value.is_number_integer()) return false;
    const auto number = value.get<std::int64_t>();
    return number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max();
}

}  // namespace

FilePreferences::FilePreferences(std::filesystem::path file, ILog& log)
    : file_(std::move(file)), log_(log) {
    // No lock is needed, as no other thread can have the object during construction.
    Load();
}

std::filesystem::path FilePreferences::TempFile() const {
    std::filesystem::path temp = file_;
    // Appending with += extends the file name itself, so prefs.json becomes prefs.json.tmp; /=
    // would add a path component.
    temp += ".tmp";
    return temp;
}

void FilePreferences::Load() {
    std::error_code error;
    // If the existence check itself fails, loading carries on, and a file that then cannot be read
    // is reported by the warning below.
    if (!std::filesystem::exists(file_, error) && !error) return;  // first run: nothing stored
    std::string problem;
    try {
        std::ifstream in(file_, std::ios::binary);
        if (!in) throw std::runtime_error("cannot be opened");
        std::stringstream text;
        text << in.rdbuf();
        if (in.bad()) throw std::runtime_error("cannot be read");
        const std::string bytes = text.str();
        // The JSON reader takes a NUL byte for the end of its input and would silently
        // ignore whatever follows it; no file we write holds one.
        if (bytes.find('\0') != std::string::npos) throw std::runtime_error("holds a NUL byte");
        auto json = nlohmann::json::parse(bytes);
        if (!json.is_object()) throw std::runtime_error("is not an object");
        // Values gather in a local map, so a bad entry halfway through leaves the store empty
        // rather than partly filled.
        std::map<std::string, int> values;
        for (auto& [key, value] : json.items()) {
            if (!FitsInt(value)) {
                throw std::runtime_error("holds a value that is not an int: " + key);
            }
            values[key] = value.get<int>();
        }
        values_ = std::move(values);
        return;
    } catch (const std::exception& e) {
        problem = e.what();
    }
    log_.Write(LogLevel::Warning, "Preferences file " + file_.string() +
                                      " is damaged and is ignored (" + problem + ")");
}

int FilePreferences::GetInt(const std::string& key, int fallback) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

void FilePreferences::SetInt(const std::string& key, int value) {
    // The lock is held through the file write, because concurrent writers would otherwise share
    // one temporary file.
    std::lock_guard lock(mutex_);
    values_[key] = value;
    WriteFile();
}

void FilePreferences::WriteFile() const {
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [key, value] : values_) json[key] = value;
    std::string data = json.dump(2) + "\n";

    std::filesystem::path temp = TempFile();
    {
        // O_TRUNC discards whatever an interrupted earlier write left in the temporary file.
        Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
        if (fd.Get() < 0) ThrowErrno("cannot create", temp);
        WriteAll(fd.Get(), data, temp);
        // The data must be on disk before the rename, or a crash could leave the final name
        // pointing at incomplete contents.
        if (::fsync(fd.Get()) != 0) ThrowErrno("cannot flush", temp);
        // Closed by hand because close can report a write error, which the destructor would drop.
        if (::close(fd.Release()) != 0) ThrowErrno("cannot close", temp);
    }
    // The hook runs with the mutex held when called through SetInt, so it must not call GetInt or
    // SetInt on this object.
    if (beforeRename_) beforeRename_();
    if (::rename(temp.c_str(), file_.c_str()) != 0) ThrowErrno("cannot replace", file_);

    std::filesystem::path folder = file_.parent_path();
    // A bare file name has no parent path; its folder is the current directory.
    if (folder.empty()) folder = ".";
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() < 0) ThrowErrno("cannot open folder", folder);
    // The rename is a change to the folder, so it is durable only after this flush. A failure here
    // throws although the new file is already in place.
    if (::fsync(dir.Get()) != 0) ThrowErrno("cannot flush folder", folder);
}

}  // namespace store::desktop
