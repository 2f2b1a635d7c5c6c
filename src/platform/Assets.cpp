/*
 * Holds the process-wide asset folder, data folder, picture backend and text rasterizer, and
 * forwards calls to them. The front end has to set these before they are used; until then paths
 * stay relative, pictures fail with a log line and Get returns null.
 */
#include "platform/Assets.h"

#include <cstdlib>

#include "platform/Log.h"
#include "platform/Text.h"

namespace tess {
namespace {
// A static inside a function is built at first use, so it is ready even for callers that run
// during static initialization.
std::string& DirRef() {
    static std::string dir;
    return dir;
}
std::string& DataDirRef() {
    static std::string dir;
    return dir;
}
Assets::PictureBackend g_loader;
std::unique_ptr<TextRasterizer>& Rasterizer() {
    static std::unique_ptr<TextRasterizer> r;
    return r;
}
} // namespace

void Assets::SetDir(const std::string& dir) {
    DirRef() = dir;
}
const std::string& Assets::Dir() {
    return DirRef();
}
std::string Assets::Path(const std::string& relative) {
    // With the folder "assets", "a.png" becomes "assets/a.png"; with none set, the name is
    // returned unchanged and resolves against the working directory.
    return DirRef().empty() ? relative : DirRef() + "/" + relative;
}
void Assets::SetDataDir(const std::string& dir) {
    DataDirRef() = dir;
}
const std::string& Assets::DataDir() {
    return DataDirRef();
}
std::string Assets::DefaultDataDir() {
    // A variable that is set but empty counts as unset.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/tessera";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/tessera";
    return {};
}
void Assets::SetPictureLoader(const PictureBackend& backend) {
    g_loader = backend;
}
bool Assets::HasPictureLoader() {
    return g_loader.load != nullptr;
}
Texture* Assets::LoadPicture(const std::string& path, int coverWidth, int coverHeight,
                             PictureFault* fault) {
    // The path goes to the backend as given; it is not joined to the asset folder here.
    if (!g_loader.load) {
        Log::Write("Picture '" + path + "' not loaded: no picture loader");
        if (fault) *fault = PictureFault::Unreadable;
        return nullptr;
    }
    return g_loader.load(path, coverWidth, coverHeight, fault);
}
bool Assets::ProbePicture(const std::string& path, int& width, int& height, PictureFault* fault) {
    if (!g_loader.probe) {
        Log::Write("Picture '" + path + "' not loaded: no picture loader");
        if (fault) *fault = PictureFault::Unreadable;
        return false;
    }
    return g_loader.probe(path, width, height, fault);
}

void TextRasterizer::Install(std::unique_ptr<TextRasterizer> r) {
    // Replacing the rasterizer destroys the previous one, so a pointer from Get must not be kept
    // across an Install.
    Rasterizer() = std::move(r);
}
TextRasterizer* TextRasterizer::Get() {
    return Rasterizer().get();
}

} // namespace tess
