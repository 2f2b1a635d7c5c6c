#pragma once
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

namespace tess {

// The engine log: every line goes to stderr, to an optional file, and is kept for the scene dump.
class Log {
  public:
    // A longer line is cut there (on a character's boundary) and says how much was left out.
    static constexpr size_t kMaxLineBytes = 4096;

    static void Write(const std::string& line);
    static std::string Capped(const std::string& line);
    static const std::vector<std::string>& Lines();
    static bool OpenFile(const std::string& path);
    // false when a line could not be written to the file (that was said on stderr then).
    static bool CloseFile();
    static void SetEcho(bool toStderr);
    static void Clear();
    static bool Contains(const std::string& line);
    // Held while a line is written. The picture loader holds it while it lends stderr to a
    // decoder and back, and names the descriptor where stderr really goes meanwhile (-1: back).
    static std::recursive_mutex& StreamLock();
    static void EchoTo(int descriptor);
    // Lines written on this thread while held are kept back until the main thread writes them
    // with WriteHeld (every frame does), so the log's list only ever changes on the main thread.
    static void HoldBack(bool held);
    static void WriteHeld();
};

} // namespace tess
