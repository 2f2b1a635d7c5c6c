#include "platform/backend/WebAssetFetch.h"

#include <emscripten.h>
#include <emscripten/wget.h>

#include <fstream>
#include <set>
#include <string>

#include "platform/AssetFetch.h"
#include "platform/Assets.h"

namespace tess {
namespace {

// clang-format off
// The file at url into path, the call waiting for it: 1 when it came, else minus the server's
// status (0: no answer). A waiting request takes its bytes as text of one byte a character.
// A waiting request passes the offline worker by, so without a network it is not made at all.
EM_JS(int, FetchNow, (const char* url, const char* path), {
    if (!navigator.onLine) return 0;
    var request = new XMLHttpRequest();
    request.open("GET", UTF8ToString(url), false);
    request.overrideMimeType("text/plain; charset=x-user-defined");
    try { request.send(null); } catch (e) { return 0; }
    if (request.status < 200 || request.status >= 300) return -request.status;
    var text = request.responseText, bytes = new Uint8Array(text.length);
    for (var i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i) & 0xff;
    var file = UTF8ToString(path);
    FS.mkdirTree(file.substring(0, file.lastIndexOf("/")));
    FS.writeFile(file, bytes);
    return 1;
});
// clang-format on

bool g_atOnce = false;

// The request's own copy of the asset's name, freed when it ends.
std::string* Named(void* arg) {
    return static_cast<std::string*>(arg);
}

void Loaded(unsigned, void* arg, const char*) {
    std::string* relative = Named(arg);
    AssetFetch::Finished(*relative, true, {});
    delete relative;
}

// Status 0: no answer at all (offline, refused); else the server's own status.
std::string Why(int status) {
    return status == 0 ? std::string("no network")
                       : "the server answered " + std::to_string(status);
}

void Failed(unsigned, void* arg, int status) {
    std::string* relative = Named(arg);
    AssetFetch::Finished(*relative, false, Why(status));
    delete relative;
}

void Progress(unsigned, void* arg, int percent) {
    AssetFetch::Progressed(*Named(arg), float(percent) / 100.0f);
}

// The files served beside the page, as the build listed them in the packed assets.
const std::set<std::string>& Served() {
    static const std::set<std::string> served = [] {
        std::set<std::string> names;
        std::ifstream list(Assets::Path("fetchable.txt"));
        for (std::string line; std::getline(list, line);)
            if (!line.empty()) names.insert(line);
        return names;
    }();
    return served;
}

bool Fetch(const std::string& relative, const std::string& path) {
    if (!Served().count(relative)) return false;
    // Relative to the page: the page's folder serves assets/ beside it.
    const std::string url = "assets/" + relative;
    if (g_atOnce) {
        const int got = FetchNow(url.c_str(), path.c_str());
        AssetFetch::Finished(relative, got == 1, Why(-got));
        return true;
    }
    emscripten_async_wget2(url.c_str(), path.c_str(), "GET", "", new std::string(relative), Loaded,
                           Failed, Progress);
    return true;
}

} // namespace

void InstallWebAssetFetch() {
    AssetFetch::SetFetcher(Fetch);
}

void WebAssetFetchAtOnce(bool atOnce) {
    g_atOnce = atOnce;
}

} // namespace tess
