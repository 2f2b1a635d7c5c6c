#pragma once
#include <string>

#include "platform/Storage.h"

namespace tess {

// The desktop's storage: one file per name in a folder (the data folder), made when claimed or
// first written to. A write goes to a temporary file beside the real one, is flushed to the disk
// and then renamed over it, so a crash or a full disk mid-write leaves the last good file in place.
//
// Only regular files are read (a FIFO, a device or a folder under a name is left alone with one log
// line), and none larger than kMaxFileBytes.
class FileStorage : public Storage {
  public:
    // Far beyond the settings of a player with a record for every picture and piece count.
    static constexpr size_t kMaxFileBytes = size_t(32) << 20;

    static constexpr const char* kLockName = "tessera.lock";

    explicit FileStorage(std::string dir);
    ~FileStorage() override;
    FileStorage(const FileStorage&) = delete;
    FileStorage& operator=(const FileStorage&) = delete;

    // Makes this process the data folder's only writer, for as long as it lives: a lock on
    // kLockName (the system drops it when the process ends, however it ends). When another
    // process holds it, this storage only reads: one log line says so, Trouble() names it, and
    // false comes back. The folder is made here when it is not there yet.
    bool Claim();
    bool ReadOnly() const { return readOnly_; }

    std::optional<std::string> Read(const std::string& name) override;
    bool Write(const std::string& name, const std::string& bytes) override;
    bool Remove(const std::string& name) override;
    std::vector<std::string> List(const std::string& prefix) override;

    const std::string& Dir() const { return dir_; }

  private:
    std::string PathOf(const std::string& name) const;
    bool Refuse(const std::string& name, const char* what);

    // The few words for the player on why a write failed with this errno.
    static std::string CauseOf(int err);

    std::string dir_;
    int lockFd_ = -1;
    bool readOnly_ = false;
};

} // namespace tess
