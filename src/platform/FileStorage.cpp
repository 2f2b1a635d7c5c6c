#include "platform/FileStorage.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Log.h"

namespace tess {
namespace fs = std::filesystem;

namespace {

bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

// Makes the rename itself durable; a folder that cannot be opened or synced still holds the file.
void SyncFolder(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

FileStorage::FileStorage(std::string dir) : dir_(std::move(dir)) {}

std::string FileStorage::PathOf(const std::string& name) const {
    return dir_ + "/" + name;
}

bool FileStorage::Refuse(const std::string& name, const char* what) {
    Log::Write(std::string("Storage: cannot ") + what + " '" + name + "': not a plain file name");
    return false;
}

std::optional<std::string> FileStorage::Read(const std::string& name) {
    if (!IsPlainName(name)) {
        Refuse(name, "read");
        return std::nullopt;
    }
    const std::string path = PathOf(name);
    std::error_code ec;
    if (!fs::exists(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    if (in) bytes << in.rdbuf();
    if (!in || in.bad()) {
        Log::Write("Storage: cannot read '" + path + "': " + std::strerror(errno));
        return std::nullopt;
    }
    return bytes.str();
}

bool FileStorage::Write(const std::string& name, const std::string& bytes) {
    if (!IsPlainName(name)) return Refuse(name, "write");
    std::error_code ec;
    fs::create_directories(dir_, ec);
    if (ec) {
        Log::Write("Storage: cannot make the folder '" + dir_ + "': " + ec.message());
        return false;
    }
    const std::string path = PathOf(name);
    const std::string temp = path + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Write("Storage: cannot write '" + temp + "': " + std::strerror(errno));
        return false;
    }
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    const int err = errno;
    ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(temp.c_str(), path.c_str()) == 0) {
        SyncFolder(dir_);
        return true;
    }
    Log::Write("Storage: cannot write '" + path + "': " + std::strerror(ok ? errno : err));
    ::unlink(temp.c_str());
    return false;
}

bool FileStorage::Remove(const std::string& name) {
    if (!IsPlainName(name)) return Refuse(name, "remove");
    std::error_code ec;
    fs::remove(PathOf(name), ec);
    if (ec) {
        Log::Write("Storage: cannot remove '" + PathOf(name) + "': " + ec.message());
        return false;
    }
    return true;
}

// Only plain names of regular files: a folder, a link or a device under a save's name is nobody's
// save.
std::vector<std::string> FileStorage::List(const std::string& prefix) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code kind;
        if (name.rfind(prefix, 0) == 0 && IsPlainName(name) && it->is_regular_file(kind) &&
            !it->is_symlink(kind))
            names.push_back(name);
    }
    return names;
}

} // namespace tess
