#include "ScenarioFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tess {
namespace {

// Closes the descriptor on every way out.
struct FileDescriptor {
    int fd;
    ~FileDescriptor() {
        if (fd >= 0) ::close(fd);
    }
};

} // namespace

bool ReadScenarioFile(const std::string& path, std::string& text, std::string& error) {
    const std::string quoted = "the scenario '" + path + "'";
    // Not blocking: a named pipe without a writer must not hang the start.
    FileDescriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (file.fd < 0) {
        error = "cannot open " + quoted + ": " + std::strerror(errno);
        return false;
    }
    struct stat info {};
    if (::fstat(file.fd, &info) != 0) {
        error = "cannot read " + quoted + ": " + std::strerror(errno);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        error = quoted + " is not a regular file";
        return false;
    }
    const std::string tooBig =
        quoted + " is larger than " + std::to_string(kMaxScenarioBytes >> 20) + " MB";
    if (static_cast<unsigned long long>(info.st_size) > kMaxScenarioBytes) {
        error = tooBig;
        return false;
    }
    // Files under /proc say they are empty and still produce bytes: the limit holds for what is
    // read, not for what the file claims.
    text.clear();
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(file.fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            error = "cannot read " + quoted + ": " + std::strerror(errno);
            return false;
        }
        if (got == 0) break;
        if (text.size() + static_cast<size_t>(got) > kMaxScenarioBytes) {
            error = tooBig;
            return false;
        }
        text.append(buffer, static_cast<size_t>(got));
    }
    return true;
}

} // namespace tess
