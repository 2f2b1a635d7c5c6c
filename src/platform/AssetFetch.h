#pragma once
#include <string>

namespace tess {

// Asset files that a build may start without and bring when a game first needs them: the browser's
// first download leaves out the built-in pictures' larger copies. Without a fetcher (the desktop,
// headless) the assets folder holds all there is. Everything here runs on the main thread; the
// fetcher reports between frames.
class AssetFetch {
  public:
    enum class State {
        Here,     // the file is in the assets folder
        Fetching, // on its way: ask again in a later frame
        Absent,   // not there and not to be had (no fetcher, or its fetch failed): go on without
    };
    // Whether the file (relative to the assets folder) is there. When it is not and a fetcher is
    // installed, its fetch starts; a second ask while it is on its way starts none. A failed fetch
    // has logged one line and is not tried again in this run.
    static State Want(const std::string& relative);
    // How much of a fetch under way has come, 0 to 1; negative while its size is not known.
    static float Progress(const std::string& relative);

    // The front end's way of bringing a file: it starts bringing relative to path (Assets::Path of
    // it) and reports with Progressed and Finished later (or with Finished before it returns);
    // false when it has no such file to bring (then nothing is asked for).
    using Fetcher = bool (*)(const std::string& relative, const std::string& path);
    static void SetFetcher(Fetcher fetcher);
    static void Progressed(const std::string& relative, float fraction);
    // ok: the file is at its path now; otherwise why names the failure for the log line.
    static void Finished(const std::string& relative, bool ok, const std::string& why);
    // Forgets every fetch and the fetcher (for tests).
    static void Reset();
};

} // namespace tess
