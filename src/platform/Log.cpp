/*
 * Sends each log line to an in-memory list, an echo on stderr or a lent descriptor, and an
 * optional file. A thread that has called HoldBack(true) only queues its lines; WriteHeld later
 * passes them through Write again, which does the real output. The stream lock covers the output
 * and the queue has a mutex of its own.
 */
#include "platform/Log.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#if defined(__unix__) || defined(__APPLE__) || defined(__EMSCRIPTEN__)
#include <unistd.h>
#endif
#include <cstring>

namespace tess {
namespace {
std::vector<std::string>& Store() {
    static std::vector<std::string> lines;
    return lines;
}
FILE* g_file = nullptr;
std::string g_path;
bool g_fileFailed = false;
bool g_echo = true;
int g_echoFd = -1;
// Per thread, so holding one thread back leaves the others writing directly.
thread_local bool t_held = false;
std::mutex g_heldMutex;
std::vector<std::string> g_heldLines;
} // namespace

// Recursive, so a thread that already holds it can still call Write or EchoTo.
std::recursive_mutex& Log::StreamLock() {
    static std::recursive_mutex lock;
    return lock;
}

void Log::EchoTo(int descriptor) {
    std::lock_guard<std::recursive_mutex> hold(StreamLock());
    g_echoFd = descriptor;
}

void Log::HoldBack(bool held) {
    t_held = held;
}

void Log::WriteHeld() {
    std::vector<std::string> lines;
    {
        std::lock_guard<std::mutex> lock(g_heldMutex);
        if (g_heldLines.empty()) return;
        // Takes the whole queue and lets go of the mutex before writing: Write locks the same
        // mutex when the calling thread is itself held back, and it is not recursive.
        lines.swap(g_heldLines);
    }
    for (const std::string& line : lines)
        Write(line);
}

std::string Log::Capped(const std::string& line) {
    if (line.size() <= kMaxLineBytes) return line;
    size_t cut = kMaxLineBytes;
    // Steps back over UTF-8 continuation bytes. If a three-byte character starts at byte 4095 of a
    // 5000-byte line, the cut moves from 4096 to 4095 and the note says 905 more bytes.
    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80)
        --cut; // not inside a character
    return line.substr(0, cut) + "... (" + std::to_string(line.size() - cut) + " more bytes)";
}

void Log::Write(const std::string& whole) {
    // Whatever a line quotes (a name from a file, say), it stays a line.
    const std::string capped = whole.size() > kMaxLineBytes ? Capped(whole) : std::string();
    const std::string& line = capped.empty() ? whole : capped;
    // Already capped here, so a queued line takes bounded room.
    if (t_held) {
        std::lock_guard<std::mutex> lock(g_heldMutex);
        g_heldLines.push_back(line);
        return;
    }
    std::lock_guard<std::recursive_mutex> hold(StreamLock());
    Store().push_back(line);
    if (g_echo) {
#if defined(__unix__) || defined(__APPLE__) || defined(__EMSCRIPTEN__)
        if (g_echoFd >= 0) {
            const std::string out = line + "\n";
            if (::write(g_echoFd, out.data(), out.size()) < 0) {
            }
        } else
#endif
            std::fprintf(stderr, "%s\n", line.c_str());
    }
    if (g_file) {
        const bool written = std::fprintf(g_file, "%s\n", line.c_str()) >= 0;
        // Flushed after every line, so a failure shows at the line that met it and not at the
        // close.
        if (std::fflush(g_file) != 0 || !written) {
            // Said once; the lines still reach stderr and the dump.
            std::fprintf(stderr, "tessera: cannot write the log file '%s': %s\n", g_path.c_str(),
                         std::strerror(errno));
            std::fclose(g_file);
            // Later lines skip the file, while the flag keeps the failure for CloseFile to report.
            g_file = nullptr;
            g_fileFailed = true;
        }
    }
}

const std::vector<std::string>& Log::Lines() {
    return Store();
}

bool Log::OpenFile(const std::string& path) {
    CloseFile();
    g_file = std::fopen(path.c_str(), "w");
    g_path = path;
    g_fileFailed = false;
    return g_file != nullptr;
}

bool Log::CloseFile() {
    // A failed close counts as well, since buffered data may be lost there.
    if (g_file && std::fclose(g_file) != 0) g_fileFailed = true;
    g_file = nullptr;
    return !g_fileFailed;
}

void Log::SetEcho(bool toStderr) {
    g_echo = toStderr;
}
void Log::Clear() {
    Store().clear();
}
bool Log::Contains(const std::string& line) {
    return std::find(Store().begin(), Store().end(), line) != Store().end();
}

} // namespace tess
