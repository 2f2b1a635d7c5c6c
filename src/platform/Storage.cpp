/*
 * Holds the installed storage service and what its implementations share: setting damaged bytes
 * aside, reporting failures and checking names.
 */
#include "platform/Storage.h"

#include "platform/Log.h"

namespace tess {
namespace {
std::unique_ptr<Storage>& Installed() {
    static std::unique_ptr<Storage> storage;
    return storage;
}
} // namespace

Storage* Storage::Get() {
    return Installed().get();
}

void Storage::Install(std::unique_ptr<Storage> storage) {
    Installed() = std::move(storage);
}

bool Storage::SetAside(const std::string& name, const std::string& bytes) {
    const bool kept = Write(name + ".damaged", bytes);
    // Remove stands first so that a failed copy cannot skip it.
    return Remove(name) && kept;
}

void Storage::Failed(const std::string& cause, const std::string& line) {
    // Three failures in a row for one cause log one line and raise serial_ by one.
    if (cause == trouble_) return;
    trouble_ = cause;
    ++serial_;
    Log::Write(line);
}

bool Storage::IsPlainName(const std::string& name) {
    // The leading-dot test also refuses "." and "..".
    if (name.empty() || name.size() > 64 || name.front() == '.') return false;
    for (const char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

} // namespace tess
