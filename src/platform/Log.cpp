#include "platform/Log.h"

#include <algorithm>
#include <cstdio>

namespace tess {
namespace {
std::vector<std::string>& Store() {
    static std::vector<std::string> lines;
    return lines;
}
FILE* g_file = nullptr;
bool g_echo = true;
} // namespace

std::recursive_mutex& Log::StreamLock() {
    static std::recursive_mutex lock;
    return lock;
}

void Log::Write(const std::string& line) {
    std::lock_guard<std::recursive_mutex> hold(StreamLock());
    Store().push_back(line);
    if (g_echo) std::fprintf(stderr, "%s\n", line.c_str());
    if (g_file) {
        std::fprintf(g_file, "%s\n", line.c_str());
        std::fflush(g_file);
    }
}

const std::vector<std::string>& Log::Lines() {
    return Store();
}

bool Log::OpenFile(const std::string& path) {
    CloseFile();
    g_file = std::fopen(path.c_str(), "w");
    return g_file != nullptr;
}

void Log::CloseFile() {
    if (g_file) std::fclose(g_file);
    g_file = nullptr;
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
