#pragma once
#include <mutex>
#include <string>
#include <vector>

namespace tess {

// The engine log: every line goes to stderr, to an optional file, and is kept for the scene dump.
class Log {
  public:
    static void Write(const std::string& line);
    static const std::vector<std::string>& Lines();
    static bool OpenFile(const std::string& path);
    // false when a line could not be written to the file (that was said on stderr then).
    static bool CloseFile();
    static void SetEcho(bool toStderr);
    static void Clear();
    static bool Contains(const std::string& line);
    // Held while a line is written; pictures decoded on other threads write from there too, and
    // the picture loader holds it while it borrows stderr from a decoder.
    static std::recursive_mutex& StreamLock();
};

} // namespace tess
