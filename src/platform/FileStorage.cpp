#include "platform/FileStorage.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <optional>

#include "platform/Log.h"

namespace tess {
namespace fs = std::filesystem;

namespace {

// Up to limit + 1 bytes, so that a file that grows while read shows it.
std::optional<std::string> ReadUpTo(int fd, size_t limit) {
    std::string bytes;
    char chunk[65536];
    while (bytes.size() <= limit) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && (errno == EINTR)) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        bytes.append(chunk, size_t(n));
    }
    return bytes;
}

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

FileStorage::~FileStorage() {
    if (lockFd_ >= 0) ::close(lockFd_);
}

std::string FileStorage::CauseOf(int err) {
    switch (err) {
    case ENOSPC:
    case EDQUOT:
        return "the disk is full";
    case EACCES:
    case EPERM:
    case EROFS:
        return "the data folder cannot be written to";
    case ENOTDIR:
    case EEXIST:
    case ENOENT:
    case ELOOP:
        return "the data folder cannot be made";
    default:
        return std::strerror(err);
    }
}

bool FileStorage::Claim() {
    if (lockFd_ >= 0) return true;
    std::error_code ec;
    fs::create_directories(dir_, ec);
    const std::string path = PathOf(kLockName);
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    // A folder that cannot hold the lock cannot hold a save either: the writes will say why.
    if (fd < 0) return true;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        char holder[32] = {};
        const ssize_t n = ::pread(fd, holder, sizeof holder - 1, 0);
        std::string pid(holder, n > 0 ? size_t(n) : 0);
        while (!pid.empty() && (pid.back() < '0' || pid.back() > '9'))
            pid.pop_back();
        ::close(fd);
        readOnly_ = true;
        Failed("another Tessera has the data folder",
               "Storage: the data folder '" + dir_ + "' is in use by another Tessera" +
                   (pid.empty() ? "" : " (process " + pid + ")") +
                   "; this one plays on without saving");
        return false;
    }
    // The holder's process number, for the line another start writes.
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.data(), pid.size(), 0) < 0) {
    }
    lockFd_ = fd;
    return true;
}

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
    // Not blocking: a FIFO under the name would otherwise hold the game at the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // No folder (or a file where it should be) holds nothing to read; a write says why.
        if (errno != ENOENT && errno != ENOTDIR)
            Log::Write("Storage: cannot read '" + path + "': " + std::strerror(errno));
        return std::nullopt;
    }
    struct stat st {};
    std::optional<std::string> bytes;
    if (::fstat(fd, &st) != 0) {
        Log::Write("Storage: cannot read '" + path + "': " + std::strerror(errno));
    } else if (!S_ISREG(st.st_mode)) {
        Log::Write("Storage: '" + path + "' is not a regular file; it is not read");
    } else if (st.st_size > off_t(kMaxFileBytes)) {
        Log::Write("Storage: '" + path + "' has " + std::to_string(st.st_size) +
                   " bytes, more than " + std::to_string(kMaxFileBytes) + "; it is not read");
    } else {
        bytes = ReadUpTo(fd, kMaxFileBytes);
        if (!bytes)
            Log::Write("Storage: cannot read '" + path + "': " + std::strerror(errno));
        else if (bytes->size() > kMaxFileBytes) {
            Log::Write("Storage: '" + path + "' grew past " + std::to_string(kMaxFileBytes) +
                       " bytes while read; it is not read");
            bytes.reset();
        }
    }
    ::close(fd);
    return bytes;
}

bool FileStorage::Write(const std::string& name, const std::string& bytes) {
    if (!IsPlainName(name)) return Refuse(name, "write");
    if (readOnly_) return false;
    std::error_code ec;
    fs::create_directories(dir_, ec);
    if (ec) {
        Failed(CauseOf(ec.value()), "Storage: cannot make the folder '" + dir_ + "': " +
                                        ec.message() + "; nothing is saved until it can be");
        return false;
    }
    if (bytes.size() > kMaxFileBytes) {
        Log::Write("Storage: '" + name + "' is not written: " + std::to_string(bytes.size()) +
                   " bytes, more than " + std::to_string(kMaxFileBytes));
        return false;
    }
    const std::string path = PathOf(name);
    const std::string temp = path + ".tmp";
    // Always a new file: whatever already has the temporary name (a symlink to another file, a
    // FIFO, a torn write) is removed, never written through.
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::open(temp.c_str(), flags, 0644);
    if (fd < 0 && errno == EEXIST && ::unlink(temp.c_str()) == 0)
        fd = ::open(temp.c_str(), flags, 0644);
    if (fd < 0) {
        const int err = errno;
        Failed(CauseOf(err), "Storage: cannot write '" + temp + "': " + std::strerror(err));
        return false;
    }
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    const int err = errno;
    ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(temp.c_str(), path.c_str()) == 0) {
        SyncFolder(dir_);
        Succeeded();
        return true;
    }
    const int cause = ok ? errno : err;
    ::unlink(temp.c_str());
    Failed(CauseOf(cause), "Storage: cannot write '" + path + "': " + std::strerror(cause));
    return false;
}

bool FileStorage::Remove(const std::string& name) {
    if (!IsPlainName(name)) return Refuse(name, "remove");
    if (readOnly_) return false;
    std::error_code ec;
    fs::remove(PathOf(name), ec);
    // Under a file where the folder should be, nothing is left either.
    if (ec && ec != std::errc::not_a_directory) {
        Failed(CauseOf(ec.value()),
               "Storage: cannot remove '" + PathOf(name) + "': " + ec.message());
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
