/*
 * Keeps one writer per owner name, in order of first registration, in a list built on first use.
 */
#include "platform/Statics.h"

namespace tess {
namespace {
std::vector<std::pair<std::string, Statics::Writer>>& List() {
    static std::vector<std::pair<std::string, Statics::Writer>> list;
    return list;
}
} // namespace

void Statics::Register(const std::string& owner, Writer w) {
    for (auto& e : List())
        if (e.first == owner) {
            // A repeated owner keeps its place; only its writer changes.
            e.second = std::move(w);
            return;
        }
    List().emplace_back(owner, std::move(w));
}

const std::vector<std::pair<std::string, Statics::Writer>>& Statics::All() {
    return List();
}

} // namespace tess
