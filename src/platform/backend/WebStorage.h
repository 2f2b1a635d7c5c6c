#pragma once
#include <string>

#include "platform/FileStorage.h"

namespace tess {

// The browser's storage: the files of the data folder, which the page mounts over IndexedDB. A
// write lands in the page's memory at once and is then copied into IndexedDB in the background,
// so a reload right after a move still finds it.
class WebStorage : public Storage {
  public:
    explicit WebStorage(std::string dir) : files_(std::move(dir)) {}

    std::optional<std::string> Read(const std::string& name) override;
    bool Write(const std::string& name, const std::string& bytes) override;
    bool Remove(const std::string& name) override;
    std::vector<std::string> List(const std::string& prefix) override {
        return files_.List(prefix);
    }

    // Copies the data folder into IndexedDB (the page's Module.tesseraSync).
    static void Sync();

  private:
    FileStorage files_;
};

} // namespace tess
