/*
 * Holds each file as a name and its bytes in one ordered map, public so that a test can inspect or
 * plant entries directly.
 */
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Storage.h"

namespace tess {

// Storage in memory, so that a test sees exactly what the game kept.
class MemoryStorage : public Storage {
  public:
    std::map<std::string, std::string> files;
    std::optional<std::string> Read(const std::string& name) override {
        auto it = files.find(name);
        if (it == files.end()) return std::nullopt;
        return it->second;
    }
    bool Write(const std::string& name, const std::string& bytes) override {
        files[name] = bytes;
        return true;
    }
    bool Remove(const std::string& name) override {
        // Erasing an absent name does nothing and still reports success.
        files.erase(name);
        return true;
    }
    std::vector<std::string> List(const std::string& prefix) override {
        std::vector<std::string> names;
        // Map order makes the result sorted by name; an empty prefix matches every entry.
        for (const auto& [name, bytes] : files)
            if (name.rfind(prefix, 0) == 0) names.push_back(name);
        return names;
    }
};

} // namespace tess
