/*
 * Hands file work to files_ and, after a change, asks the page to persist the folder.
 */
#include "platform/backend/WebStorage.h"

#include <emscripten.h>

namespace tess {
namespace {

// clang-format off
EM_JS(void, SyncDataFolder, (), {
    if (Module["tesseraSync"]) Module["tesseraSync"]();
});
// clang-format on

} // namespace

void WebStorage::Sync() {
    // Does nothing if the page defines no tesseraSync.
    SyncDataFolder();
}

std::optional<std::string> WebStorage::Read(const std::string& name) {
    return files_.Read(name);
}

bool WebStorage::Write(const std::string& name, const std::string& bytes) {
    if (!files_.Write(name, bytes)) return false;
    // Reached only after a successful write; the result doesn't report the sync's outcome.
    Sync();
    return true;
}

bool WebStorage::Remove(const std::string& name) {
    const bool ok = files_.Remove(name);
    // Unlike Write, syncs even when files_ reports failure.
    Sync();
    return ok;
}

} // namespace tess
