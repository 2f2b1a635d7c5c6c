#pragma once
#include <string>

#include "platform/Storage.h"

namespace tess {

// The desktop's storage: one file per name in a folder (the data folder), made when first written
// to. A write goes to a temporary file beside the real one, is flushed to the disk and then renamed
// over it, so a crash or a full disk mid-write leaves the last good file in place.
class FileStorage : public Storage {
  public:
    explicit FileStorage(std::string dir);

    std::optional<std::string> Read(const std::string& name) override;
    bool Write(const std::string& name, const std::string& bytes) override;
    bool Remove(const std::string& name) override;
    std::vector<std::string> List(const std::string& prefix) override;

    const std::string& Dir() const { return dir_; }

  private:
    std::string PathOf(const std::string& name) const;
    bool Refuse(const std::string& name, const char* what);

    std::string dir_;
};

} // namespace tess
