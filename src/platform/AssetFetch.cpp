/*
 * Tracks the fetch of each asset by its relative name. Want starts a fetch and records it; the
 * front end then reports through Progressed and Finished, which act only on an entry still in
 * Fetching. Files found on disk without a fetch get no entry and are looked up again at each ask.
 */
#include "platform/AssetFetch.h"

#include <filesystem>
#include <map>

#include "platform/Assets.h"
#include "platform/Log.h"

namespace tess {
namespace {

struct Fetch {
    AssetFetch::State state = AssetFetch::State::Fetching;
    float progress = -1;
};

std::map<std::string, Fetch>& Fetches() {
    // Never deleted, so the map stays valid even for calls made while static objects are being
    // destroyed.
    static auto& fetches = *new std::map<std::string, Fetch>;
    return fetches;
}

AssetFetch::Fetcher g_fetcher = nullptr;

bool Exists(const std::string& relative) {
    std::error_code ec;
    return std::filesystem::is_regular_file(Assets::Path(relative), ec);
}

} // namespace

AssetFetch::State AssetFetch::Want(const std::string& relative) {
    if (auto it = Fetches().find(relative); it != Fetches().end()) {
        // A file fetched once and removed since is fetched no more: the run goes on without it.
        if (it->second.state == State::Here && !Exists(relative)) it->second.state = State::Absent;
        return it->second.state;
    }
    if (Exists(relative)) return State::Here;
    if (!g_fetcher) return State::Absent;
    // The entry has to exist before the fetcher runs, because Finished may be called inside it and
    // ignores names it does not know. The state is then read afresh, as it may already be Here or
    // Absent.
    Fetches()[relative] = Fetch{};
    if (!g_fetcher(relative, Assets::Path(relative))) Fetches()[relative].state = State::Absent;
    return Fetches()[relative].state;
}

float AssetFetch::Progress(const std::string& relative) {
    auto it = Fetches().find(relative);
    if (it == Fetches().end()) return -1;
    return it->second.state == State::Fetching ? it->second.progress : 1.0f;
}

void AssetFetch::SetFetcher(Fetcher fetcher) {
    g_fetcher = fetcher;
}

void AssetFetch::Progressed(const std::string& relative, float fraction) {
    auto it = Fetches().find(relative);
    if (it != Fetches().end() && it->second.state == State::Fetching)
        it->second.progress = fraction < 0 ? -1 : (fraction > 1 ? 1 : fraction);
}

void AssetFetch::Finished(const std::string& relative, bool ok, const std::string& why) {
    auto it = Fetches().find(relative);
    // A late or repeated report, or one arriving after Reset, changes nothing.
    if (it == Fetches().end() || it->second.state != State::Fetching) return;
    // The fetcher's word is not enough: the file must really be at its path, otherwise the fetch
    // counts as failed.
    if (ok && Exists(relative)) {
        it->second.state = State::Here;
        return;
    }
    it->second.state = State::Absent;
    Log::Write("Assets: " + relative + " could not be fetched (" +
               (ok ? std::string("it did not arrive") : why) + "); going on without it");
}

void AssetFetch::Reset() {
    Fetches().clear();
    g_fetcher = nullptr;
}

} // namespace tess
